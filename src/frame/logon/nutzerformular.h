#pragma once
// The users form `nutzer`: user marks, passwords, rights, short names and the local drive, and who is logged
// in since when. Every field is open to entry by the rights of nutzerregeln, and the same rules decide again
// at the save and the delete. Passwords are set as hashes: the password field never shows a stored value,
// and neither the hash nor the older plain field reaches the data sheet, the overview or a condition.
// `_neu`: the small input dialog that asks for one value.

#include <QString>
#include <functional>
#include <optional>

#include "frame/forms/formparameter.h"
#include "frame/forms/formzrk.h"
#include "frame/logon/kennwort.h"

class QLabel;
class QLineEdit;

namespace kalvera {

class checkboxzrk;
class commandbuttonzrk;
class gridzrk;
class pageframezrk;
class textboxzrk;
class tabellenmodell;

class _neu : public formparameter {
    Q_OBJECT
  public:
    // prompt, value, title ("Neuer Datensatz" when empty), password character, input mask, format.
    _neu(globale& g, const QString& prompt = {}, const QString& wert = {}, const QString& titel = {},
         const QString& kennwortzeichen = {}, const QString& maske = {}, const QString& format = {},
         QWidget* parent = nullptr);
    // The answer: the field's value when confirmed, none when cancelled.
    std::optional<QString> Rückgabewert;
    QString format;

    QLabel* Eingabetext;
    textboxzrk* Ordnungsbegriff;
    commandbuttonzrk* Commandbuttonzrk1;
    commandbuttonzrk* Commandbuttonzrk2;

    // Opens the dialog and waits for its answer.
    static std::optional<QString> fragen(globale& g, const QString& prompt, const QString& wert,
                                         const QString& titel = {});
};

class nutzerformular : public formzrk {
    Q_OBJECT
  public:
    nutzerformular(globale& g, QWidget* parent = nullptr);

    bool Init() override;
    bool satzspeichern() override;
    bool satzlöschen() override;
    std::optional<bool> satzneu(const QVariant& wert) override;
    void satzbearbeitungende() override;
    void satzposende() override;
    bool eigeneänderungen() const override { return kennwortgeaendert_; }

    // Asks for the mark of a new user; _neu unless a test sets another.
    std::function<std::optional<QString>(const QString& prompt, const QString& wert)> eingabe;
    kennwortkosten kosten = kennwortkosten::interaktiv();

    QLineEdit* Text1;
    QLineEdit* NUTZER1;
    pageframezrk* seiten;
    QLineEdit* KENNWORT1;
    QLineEdit* Kennwort2;
    QLineEdit* Rechte1;
    checkboxzrk* Angemeldet1;
    QLineEdit* KURZ1;
    QLineEdit* an_ab_zeit;
    QLineEdit* an_ab_plat;
    QLineEdit* txtTemplw;
    QLineEdit* abmeldzeit;
    gridzrk* uebersicht;

  private:
    tables::Cursor* zeile() const;
    QString zeilenmarke() const;
    void rechteschreiben(const QString& text);
    void laufwerkverlassen();
    void eingaben();
    void melden(const QString& text);

    bool kennwortgeaendert_ = false;
    bool uebersichtfolgt_ = false;
    tabellenmodell* modell_ = nullptr;
};

}  // namespace kalvera
