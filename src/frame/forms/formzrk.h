#pragma once
// Data-entry form: a record editor over one table, driven by the navigation toolbar. It moves through
// the records, adds, saves, undoes and deletes, searches and filters by a condition, switches the index
// order and its direction, seeks the nearest index value, shows a read-only data sheet and turns the
// pages of its page frame. While the current record has unsaved changes it refuses every move, search,
// filter, data sheet and close.

#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

#include "frame/forms/datenblattfenster.h"
#include "frame/forms/formaktion.h"
#include "platform/result.h"
#include "platform/uicore/dialogs.h"

class QTextEdit;

namespace kalvera::tables {
class Cursor;
struct FieldDef;
}  // namespace kalvera::tables

namespace kalvera {

struct fehlerfall;
class ausdrucksgenerator;
class commandbuttonzrk;
class datenblattfenster;
class pageframezrk;

class formzrk : public formaktion {
    Q_OBJECT
  public:
    formzrk(globale& g, const QString& name, QWidget* parent = nullptr);
    ~formzrk() override;

    QString alias;  // the table the form edits; taken in Init from the selected alias
    bool positionierenmöglich = false;
    bool neumöglich = false;
    bool löschenmöglich = false;
    bool korrigierenmöglich = false;
    bool neuaufnahme = false;
    QStringList indexliste{QString()};  // tag names in their order; one empty entry when none
    QString aktuellerindex;
    bool indexaufsteigend = false;
    QString suchbedingung;
    QPointer<formzrk> masterformular;
    bool mastervorhanden = false;
    QVariant masterwert;
    bool masterneuaufnahme = false;
    QChar masterübergabe = u'f';  // "j" hand over, "n" do not, "f" ask
    QPointer<formzrk> slaveformular;
    QString slavestatus;  // "a" open, "w" closed with hand-over, "e" closed without
    QString menüname;
    int maxitopoffset = 0;
    int maxileftoffset = 0;
    std::optional<double> topfaktor;
    std::optional<double> leftfaktor;
    bool maximiert = false;

    // Fields that neither the data sheet shows nor a search or filter condition may name.
    QStringList verborgenefelder;

    commandbuttonzrk* Sp;                   // hidden save button
    pageframezrk* pageframezrk1 = nullptr;  // the page frame that blättern turns, set by the derived form

    // The expression builder of search and filter; the Qt dialog unless a test sets another.
    void setAusdrucksgenerator(ausdrucksgenerator* a) { generator_ = a; }
    ausdrucksgenerator& generator();

    // Binds an entry control to a field of `alias`: it shows the current record's value and writes its
    // value into the record buffer when it is left (and before every save guard).
    void binden(QWidget* steuerelement, const QString& feld);
    // The form's refresh: bound controls show the current record.
    virtual void auffrischen();

    bool Init() override;
    bool Init(formzrk* Master, const QString& Index = {}, const QVariant& Wert = {},
              bool Neuaufnehmen = false, const QString& Filter = {});

    bool speichern();
    bool datengeändert();
    bool erster();
    bool letzter();
    bool nächster();
    bool voriger();
    void rückgängig();
    bool neu(const QVariant& wert = {});
    bool satzgespeichert();
    bool suchen(bool weitersuchen);
    void index(const QString& indexname);
    bool filter(const QString& variante);
    bool indexsuche(const QVariant& indexwert);
    bool datenblatt();
    bool löschen();
    bool satzjetztlöschen();
    bool satzjetztspeichern();
    void blättern(const QString& position);
    bool pufferschreiben();
    void window_maximieren();
    void window_minimieren();
    void window_zentrieren();
    void window_anpassen();
    void blank183all(QTextEdit* olex);
    void blank32all();
    // A failure in one of the form's methods; `quelle` tells what failed and why.
    void Error(int nError, const QString& cMethod, int nLine, const QString& quelle = {});
    void nachdemdrucken() override;
    bool QueryUnload() override;

    // Hooks a derived form may replace.
    virtual bool satzspeichern() { return satzjetztspeichern(); }
    virtual bool satzlöschen() { return satzjetztlöschen(); }
    virtual void satzbearbeitungende() { auffrischen(); }
    virtual void satzposende() { auffrischen(); }
    // Adds the new record and answers whether it did; a form without it leaves `neuaufnahme` as it is.
    virtual std::optional<bool> satzneu(const QVariant&) { return std::nullopt; }
    // Changes a derived form holds outside the record buffer (a new password before it is hashed); they
    // count as unsaved changes.
    virtual bool eigeneänderungen() const { return false; }
    virtual void masterrückgabe() {}
    virtual void slaveauswertung() {}

    // The open data sheet, if any.
    datenblattfenster* datenblattoffen() const { return datenblatt_; }

  protected:
    void Activate() override;
    void Deactivate() override;
    void Destroy() override;

  private:
    struct bindung {
        QPointer<QWidget> steuerelement;
        QString feld;
    };
    tables::Cursor* tabelle() const;
    std::vector<tables::FieldDef> sichtbarefelder(const tables::Cursor& c) const;
    // A typed condition that names a hidden field is refused before the engine sees it.
    bool bedingungerlaubt(const tables::Cursor& c, const QString& bedingung);
    void aliaswaehlen();
    void bindungschreiben(const bindung& b);
    void leisteauffrischen();
    void meldung(const QString& text, ui::Icon icon, ui::Buttons knoepfe = ui::Buttons::Ok, int vorgabe = 1);
    void hinweis(const QString& text);
    // A failed engine operation goes to the error handler; answers whether it failed.
    bool fehler(const Status& s, const QString& methode, int zeile, const QString& quelle = {});
    // A failed commit goes to the error handler with the engine's number and text.
    bool speicherfehler(const Status& s, const QString& methode, int zeile);
    void melden(const fehlerfall& f);

    std::vector<bindung> bindungen_;
    ausdrucksgenerator* generator_ = nullptr;
    std::unique_ptr<ausdrucksgenerator> eigenergenerator_;
    QPointer<datenblattfenster> datenblatt_;
    ui::Answer letzteantwort_ = ui::Answer::Cancel;
};

}  // namespace kalvera
