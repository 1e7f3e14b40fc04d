#pragma once
// The user object: the logged-in user and the installation's settings, carried through the whole run.

#include <QString>
#include <optional>

namespace kalvera {

struct globale;
class nutzer;

// The login form. anwendung::Init runs it through nutzer::anmelden; it fills the user object and sets
// `angemeldet` when the log-on succeeded.
class anmeldung {
  public:
    virtual ~anmeldung() = default;
    virtual void ausfuehren(globale& g, nutzer& n) = 0;
};

class nutzer {
  public:
    // Runs the login form; true when the user is logged in afterwards.
    bool anmelden(globale& g, anmeldung& form);
    // The log-off bookkeeping is notabmeld's; this does nothing.
    void abmelden() {}

    QString kennzeichen;  // user mark, key of the user's row in table nutzer
    QString rechte;       // a non-blank character at position n grants right n
    bool angemeldet = false;
    std::optional<QString> apldatei = QString();  // start file; none when the command line gave none
    std::optional<QString> AplSprache;            // language of the company record's flags
    bool neustart = false;

    // the last run-time error
    int aplfehler = -1;
    QString aplprogramm;
    int aplzeile = -1;

    QString aplpfad;  // the program folder
    int msglen = 3;   // characters of a message's key shown before ": "

    bool pv_deu = false, pv_eng = false, pv_fra = false, pv_ita = false, pv_spa = false;
    // second-language flags: texts add the second language in parentheses
    bool pv_deu2 = false, pv_eng2 = false, pv_fra2 = false, pv_ita2 = false, pv_spa2 = false;
};

}  // namespace kalvera
