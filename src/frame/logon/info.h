#pragma once
// The system information form `info`: the operating system, the program file's date, the database, the word
// processor, the computer name and the display language, which its flag buttons switch for everything the
// program shows afterwards. "Details" opens a window of our own with the machine's facts.

#include <QString>
#include <functional>
#include <optional>

#include "frame/forms/formparameter.h"
#include "platform/result.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kalvera {

class commandbuttonzrk;
class optiongroupzrk;

// What the form shows of the machine; the program fills it from the operating system and the document layer,
// a test sets it.
struct systemangaben {
    QString betriebssystem;                   // name and release
    QString version;                          // the system's version text
    int betriebsart = 1;                      // 1 workstation, 2 domain controller, 3 server
    QString programmdatei;                    // the running program's file
    std::optional<QString> textverarbeitung;  // the word processor's version text; none when not installed
    QString rechnername;
    QStringList details;  // "name: value" lines of the details window
};
systemangaben systemangabenLesen(const QString& programmdatei,
                                 const std::optional<QString>& textverarbeitung);

// "Einzelplatz", "Domaincontroller", "Server", or ">" + value + "<".
QString betriebsart(int typ);

// Opens the file with the program the desktop registered for its type (xdg-open with the file as its one
// argument); the caller goes on.
Status mitprogrammoeffnen(const QString& datei);

class info : public formparameter {
    Q_OBJECT
  public:
    info(globale& g, systemangaben angaben, QWidget* parent = nullptr);
    bool Init() override;

    // Switches the display language: "deu", "eng" ("fra", "spa", "ita" alike).
    void sprachewaehlen(const QString& sprache);
    // The help loaders: read <aplpfad>/Hilfe/<language>/<hilfedateinamen>.UTF into the property.
    void hilfe_laden();
    void hilfe_deu();
    void hilfe_eng();
    void hilfe_fra();
    void hilfe_spa();
    void hilfe_ita();

    QString hilfedateinamen = QStringLiteral("info");
    QString hctext, hctext_deu, hctext_eng, hctext_fra, hctext_ita, hctext_spa;
    // Opens a file with its registered program; mitprogrammoeffnen unless a test sets another.
    std::function<Status(const QString&)> oeffnen = mitprogrammoeffnen;

    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text7, *Text8;
    QLabel* Label10;
    optiongroupzrk* Optiongroup1;
    QRadioButton* marker[5];
    QPushButton *sel_deu, *sel_eng, *sel_fra, *sel_spa, *sel_ita;
    commandbuttonzrk* Command1;
    commandbuttonzrk* beenden;
    commandbuttonzrk* cmdShell;
    QWidget* detailsfenster = nullptr;

    // The details window (Command1).
    void details();
    // The local help index (cmdShell).
    void hilfeindex();

  private:
    QString hilfelesen(const QString& sprache) const;
    void markieren(const QString& sprache);
    systemangaben angaben_;
};

}  // namespace kalvera
