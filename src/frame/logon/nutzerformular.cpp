/*
 * Lists the users of table nutzer, edits one row at a time, and asks for single values through a
 * small modal dialog. Simple fields are bound to their controls, while the password and the rights
 * are written by hand. A change of row ends in satzposende, which refills those unbound controls,
 * sets what may be entered and lets the overview follow. A save collects the changed fields from
 * the cursor's field state, puts them to speichernpruefen and writes a new password as a hash.
 * Init has to open the cursor first, because the other methods look it up by its alias.
 */
#include "frame/logon/nutzerformular.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "frame/forms/basissteuerelemente.h"
#include "frame/forms/commandbuttonzrk.h"
#include "frame/forms/gridzrk.h"
#include "frame/forms/pageframezrk.h"
#include "frame/forms/tabellenmodell.h"
#include "frame/logon/nutzerregeln.h"
#include "frame/services/indexeindeutig.h"
#include "frame/services/nutzerlisten.h"
#include "frame/services/tabellenwerte.h"
#include "frame/texts/meldungstitel.h"
#include "frame/texts/texte.h"
#include "platform/os/paths.h"
#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/ui/formregistry.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

// --- _neu

_neu::_neu(globale& g, const QString& prompt, const QString& wert, const QString& titel,
           const QString& kennwortzeichen, const QString& maske, const QString& format_, QWidget* parent)
    : formparameter(g, QStringLiteral("_neu"), parent, false),
      format(format_.isEmpty() ? QStringLiteral("K") : format_) {
    setModal(true);
    setCaption(titel.isEmpty() ? QStringLiteral("Neuer Datensatz") : titel);
    resize(320, 110);
    Eingabetext = new QLabel(prompt, this);
    Eingabetext->setObjectName(QStringLiteral("Eingabetext"));
    Eingabetext->setGeometry(10, 10, 300, 20);
    Ordnungsbegriff = new textboxzrk(this);
    Ordnungsbegriff->setObjectName(QStringLiteral("Ordnungsbegriff"));
    Ordnungsbegriff->setAccessibleName(prompt.isEmpty() ? QStringLiteral("Ordnungsbegriff") : prompt);
    Ordnungsbegriff->setGeometry(10, 35, 300, 24);
    // The mask comes before the value, so that setText fits the value into it.
    if (!maske.isEmpty()) Ordnungsbegriff->setInputMask(maske);
    Ordnungsbegriff->setText(wert);
    if (!kennwortzeichen.isEmpty()) Ordnungsbegriff->setEchoMode(QLineEdit::Password);
    Commandbuttonzrk1 =
        new commandbuttonzrk(QStringLiteral("Commandbuttonzrk1"), ct(g, QStringLiteral("182")), this);
    Commandbuttonzrk1->setGeometry(10, 70, 140, 28);
    Commandbuttonzrk2 =
        new commandbuttonzrk(QStringLiteral("Commandbuttonzrk2"), ct(g, QStringLiteral("010")), this);
    Commandbuttonzrk2->setGeometry(170, 70, 140, 28);
    connect(Commandbuttonzrk1, &QPushButton::clicked, this, [this] {
        // The answer is stored before freigeben, because fragen copies Rückgabewert when the
        // dialog reports that it has closed.
        Rückgabewert = Ordnungsbegriff->text();
        freigeben();
    });
    connect(Commandbuttonzrk2, &QPushButton::clicked, this, [this] {
        // Cancelling leaves no value, which keeps it apart from a confirmed empty text. satzneu
        // treats both as giving up.
        Rückgabewert.reset();
        freigeben();
    });
    Init();
}

std::optional<QString> _neu::fragen(globale& g, const QString& prompt, const QString& wert,
                                    const QString& titel) {
    auto* d = new _neu(g, prompt, wert, titel);
    std::optional<QString> antwort;
    connect(d, &ui::Form::closed, d, [&antwort, d] { antwort = d->Rückgabewert; });
    if (g.formulare)
        g.formulare->runModal(d);
    else
        d->show();
    return antwort;
}

// --- users form

namespace {
// Overloads the feld that reads a field of a cursor; the first argument tells the two apart. A
// laenge of 0 sets no limit, as for the time and platform fields, which are only displayed.
QLineEdit* feld(QWidget* seite, const char* name, int x, int y, int breite, int laenge,
                const QString& tipp = {}) {
    auto* e = new QLineEdit(seite);
    e->setObjectName(QString::fromLatin1(name));
    e->setAccessibleName(QString::fromLatin1(name));
    e->setGeometry(x, y, breite, 24);
    if (laenge > 0) e->setMaxLength(laenge);
    if (!tipp.isEmpty()) e->setToolTip(tipp);
    return e;
}
QLabel* beschriftung(QWidget* seite, const QString& text, int x, int y) {
    auto* l = new QLabel(text, seite);
    l->setGeometry(x, y, 120, 24);
    return l;
}

// The overview's six columns; the password fields are never read into it.
class nutzeruebersicht : public tabellenmodell {
  public:
    // The base class gets the names of the fields to leave out. This list and the headings passed
    // by Init belong together: headings are matched by position, so a column added to or removed
    // from the table needs a change in one of the two.
    nutzeruebersicht(tables::Cursor& c, QObject* parent, QStringList titel)
        : tabellenmodell(c, parent, {"kennwort", "kwhash", "rechte", "an_ab_plat", "templw"}),
          titel_(std::move(titel)) {}
    // section is the logical column, which stays the same when the header shows the columns in
    // another order. The tooltip on 2 therefore stays with the logged-in flag. Columns beyond the
    // given headings fall back to the base class.
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section < titel_.size())
            return titel_.at(section);
        if (o == Qt::Horizontal && role == Qt::ToolTipRole && section == 2)
            return QStringLiteral("T- angemeldet  F-abgemeldet");
        return tabellenmodell::headerData(section, o, role);
    }

  private:
    QStringList titel_;
};
}  // namespace

nutzerformular::nutzerformular(globale& g, QWidget* parent) : formzrk(g, QStringLiteral("nutzer"), parent) {
    setDosname(QStringLiteral("nutzer"));
    // These flags are set without looking at the user. Who may add, save or delete is decided in
    // satzneu, satzspeichern and satzlöschen.
    dateivorhanden = positionierenmöglich = neumöglich = löschenmöglich = korrigierenmöglich = true;
    blätternmöglich = true;
    verborgenefelder = {QStringLiteral("kennwort"), QStringLiteral("kwhash")};
    resize(560, 420);
    // The lambda keeps a reference to g, so g has to outlive the form. Another function can be set
    // here before satzneu asks for a mark.
    eingabe = [&g](const QString& prompt, const QString& wert) { return _neu::fragen(g, prompt, wert); };

    beschriftung(this, QStringLiteral("Sie sind Nutzer:"), 10, 10)->setObjectName(QStringLiteral("Label1"));
    Text1 = feld(this, "Text1", 130, 10, 80, 5, QStringLiteral("Ihr Kennzeichen(You are user)"));
    Text1->setReadOnly(true);
    NUTZER1 = feld(this, "NUTZER1", 230, 10, 80, 5, T(g, QStringLiteral("TT0474")));
    NUTZER1->setReadOnly(true);
    binden(NUTZER1, QStringLiteral("nutzer"));

    seiten = new pageframezrk(this);
    seiten->setObjectName(QStringLiteral("pageframezrk1"));
    seiten->setGeometry(10, 45, 540, 365);
    pageframezrk1 = seiten;
    auto* datensatz = new QWidget;
    auto* liste = new QWidget;
    seiten->addTab(datensatz, QStringLiteral("Datensatz"));
    seiten->addTab(liste, QStringLiteral("Übersicht"));

    beschriftung(datensatz, ct(g, QStringLiteral("152")), 10, 10)
        ->setObjectName(QStringLiteral("LBLKENNWORT1"));
    // Not bound to a field, unlike KURZ1: the typed text stays in the control until satzspeichern
    // turns it into a hash. Binding it would put the plain password into the row.
    KENNWORT1 = feld(datensatz, "KENNWORT1", 140, 10, 120, 10, T(g, QStringLiteral("TT0468")));
    KENNWORT1->setEchoMode(QLineEdit::Password);
    Kennwort2 = feld(datensatz, "Kennwort2", 280, 10, 120, 10, T(g, QStringLiteral("TT0469")));
    Kennwort2->setEchoMode(QLineEdit::Password);
    Kennwort2->setEnabled(false);
    beschriftung(datensatz, ct(g, QStringLiteral("196")), 10, 40)
        ->setObjectName(QStringLiteral("LBLRechte1"));
    // Not bound either, because the control holds one character while the field can hold more.
    // rechteschreiben merges the character into the stored string.
    Rechte1 = feld(datensatz, "Rechte1", 140, 40, 40, 1, QStringLiteral("A for administrators"));
    Angemeldet1 = new checkboxzrk(datensatz);
    Angemeldet1->setObjectName(QStringLiteral("Angemeldet1"));
    Angemeldet1->setText(ct(g, QStringLiteral("244")));
    Angemeldet1->setAccessibleName(Angemeldet1->text());
    Angemeldet1->setToolTip(T(g, QStringLiteral("TT0471")));
    Angemeldet1->setGeometry(280, 40, 200, 24);
    binden(Angemeldet1, QStringLiteral("angemeldet"));
    beschriftung(datensatz, ct(g, QStringLiteral("181")), 10, 70)->setObjectName(QStringLiteral("LBLNAME1"));
    KURZ1 = feld(datensatz, "KURZ1", 140, 70, 200, 15, T(g, QStringLiteral("TT0472")));
    binden(KURZ1, QStringLiteral("kurz"));
    an_ab_zeit = feld(datensatz, "an_ab_zeit", 140, 100, 200, 0, T(g, QStringLiteral("TT0473")));
    an_ab_plat = feld(datensatz, "an_ab_plat", 140, 130, 200, 0, T(g, QStringLiteral("TT0473")));
    beschriftung(datensatz, QStringLiteral("Abmeldezeit"), 10, 160);
    abmeldzeit = feld(datensatz, "abmeldzeit", 140, 160, 200, 0, T(g, QStringLiteral("TT0473")));
    for (QLineEdit* e : {an_ab_zeit, an_ab_plat, abmeldzeit}) e->setReadOnly(true);
    binden(an_ab_zeit, QStringLiteral("an_ab_zeit"));
    binden(an_ab_plat, QStringLiteral("an_ab_plat"));
    binden(abmeldzeit, QStringLiteral("abmeldzeit"));
    beschriftung(datensatz, QStringLiteral("lok. Laufwerk"), 10, 190);
    txtTemplw = feld(datensatz, "txtTemplw", 140, 190, 40, 1, QStringLiteral("C | D | E  ....|Z"));
    binden(txtTemplw, QStringLiteral("templw"));

    uebersicht = new gridzrk(liste);
    uebersicht->setObjectName(QStringLiteral("Grid1"));
    uebersicht->setAccessibleName(QStringLiteral("Grid1"));
    uebersicht->setGeometry(5, 5, 525, 325);

    // Every change of the password asks for its repeat anew.
    connect(KENNWORT1, &QLineEdit::textEdited, this, [this] {
        // textEdited comes from typing only, not from clear or setText. The clearing in
        // satzposende therefore does not count as a password change.
        kennwortgeaendert_ = true;
        Kennwort2->setEnabled(true);
        Kennwort2->clear();
    });
    // Here too the signal must be textEdited: satzposende fills Rechte1 with setText, and moving
    // to another row must not write to that row.
    connect(Rechte1, &QLineEdit::textEdited, this, [this](const QString& t) { rechteschreiben(t); });
    connect(txtTemplw, &QLineEdit::editingFinished, this, [this] { laufwerkverlassen(); });
}

bool nutzerformular::Init() {
    globale& g = kontext();
    tables::Workspace* ws = arbeitsbereich();
    if (!ws || !g.datenbank) return false;
    tables::UseOptions o;
    o.alias = "nutzer";
    auto c = ws->use(g.datenbank, "nutzer", o);
    if (!c) return false;
    // Without this order the form does not open. It is set before the base class starts, so the
    // base class finds the cursor already open and sorted by mark.
    if (Status s = (*c)->setOrder("nutzer"); !s) return false;
    if (!formzrk::Init()) return false;
    const QString marke = g.nutzer ? g.nutzer->kennzeichen.trimmed() : QString();
    Text1->setText(marke);
    setCaption(cm(g, ct(g, QStringLiteral("287"))));
    // Six headings for the six columns the model leaves visible, in table order. The pid is number
    // 4 here and is only displayed ahead of number 3 by the header move below.
    modell_ = new nutzeruebersicht(
        **c, this,
        {QStringLiteral("Nutzer"), ct(g, QStringLiteral("160")), QStringLiteral("angemeldet"),
         QStringLiteral("Anmeldzeit"), QStringLiteral("pid"), QStringLiteral("Abmeldzeit")});
    uebersicht->setModel(modell_);
    // the pid before the log-on time
    uebersicht->horizontalHeader()->moveSection(4, 3);
    seiten->setCurrentIndex(1);
    // Called by hand for the first row, and only now, because it reloads the overview through
    // modell_.
    satzposende();
    return true;
}

// Looked up on each call instead of being kept, so no pointer to a closed cursor stays behind.
// Callers have to expect null.
tables::Cursor* nutzerformular::zeile() const {
    tables::Workspace* ws = arbeitsbereich();
    return ws ? ws->cursor("nutzer") : nullptr;
}

// Empty without a cursor or at the end of the table. The field's padding blanks are cut, so that
// marks can be compared directly.
QString nutzerformular::zeilenmarke() const {
    tables::Cursor* c = zeile();
    return c && !c->eof() ? textvon(*c, "nutzer").trimmed() : QString();
}

void nutzerformular::melden(const QString& text) {
    if (!kontext().dialoge) return;
    ui::Message m;
    m.text = text;
    m.title = mb_titel;
    m.explains = true;
    kontext().dialoge->messageBox(m);
}

void nutzerformular::eingaben() {
    // Runs again for each row, because the right to the password depends on whose row it is: a
    // user without right 1 may enter it in his own row only. Without a logged-in user all four
    // controls are closed. The drive is missing here because every user may enter it.
    const nutzer* wer = kontext().nutzer.get();
    const QString marke = zeilenmarke();
    auto darf = [&](const char* f) { return wer && nutzerfeldeingabe(*wer, QString::fromLatin1(f), marke); };
    KENNWORT1->setReadOnly(!darf("kennwort"));
    Rechte1->setReadOnly(!darf("rechte"));
    Angemeldet1->setEnabled(darf("angemeldet"));
    KURZ1->setReadOnly(!darf("kurz"));
}

void nutzerformular::rechteschreiben(const QString& text) {
    tables::Cursor* c = zeile();
    if (!c || c->eof()) return;
    // only the first position of the rights is typed here; the others stay
    QString rechte = textvon(*c, "rechte");
    // Position 0 must exist before it is overwritten. With "BXY" stored, typing "A" gives "AXY",
    // and emptying the control gives " XY", so the later positions keep their places.
    if (rechte.isEmpty()) rechte = QStringLiteral(" ");
    rechte[0] = text.isEmpty() ? QChar(u' ') : text.at(0);
    if (Status s = c->replace("rechte", wert(rechte)); !s)
        Error(s.number, QStringLiteral("Rechte1"), __LINE__);
}

void nutzerformular::laufwerkverlassen() {
    // Accepts one letter from C to Z in either case: "d" becomes "D", while "A", "5" or an empty
    // text become "C". The result is written through the binding, so the control has to be
    // corrected first.
    const QString t = txtTemplw->text().toUpper();
    const bool gueltig = t.size() == 1 && t.at(0) >= u'C' && t.at(0) <= u'Z';
    txtTemplw->setText(gueltig ? t : QStringLiteral("C"));
    pufferschreiben();
}

void nutzerformular::satzposende() {
    formzrk::satzposende();
    tables::Cursor* c = zeile();
    // the password field never shows what is stored
    KENNWORT1->clear();
    // Shows the first position only, and a blank there as an empty control, matching what
    // rechteschreiben writes.
    Rechte1->setText(c && !c->eof() ? textvon(*c, "rechte").left(1).trimmed() : QString());
    eingaben();
    // the overview follows the current row; choosing a row there comes back here
    if (modell_ && !uebersichtfolgt_ && !datengeändert()) {
        // The flag stops the recursion that selecting the row would start. The condition above
        // also holds the reload back while the row has unsaved changes.
        uebersichtfolgt_ = true;
        modell_->neuladen();
        if (c && !c->eof()) uebersicht->selectRow(modell_->zeilevon(c->recno()));
        uebersichtfolgt_ = false;
    }
}

void nutzerformular::satzbearbeitungende() {
    // Reset before the base class runs, so that eigeneänderungen already answers false if it is
    // asked there.
    kennwortgeaendert_ = false;
    KENNWORT1->clear();
    Kennwort2->clear();
    Kennwort2->setEnabled(false);
    formzrk::satzbearbeitungende();
}

bool nutzerformular::satzspeichern() {
    globale& g = kontext();
    tables::Cursor* c = zeile();
    if (!c || c->eof() || !g.nutzer) return false;
    // Pressing save may come before the drive field has lost the focus, so its value is corrected
    // here, ahead of reading the field state. The correction cannot cause a refusal, since templw
    // is open to everyone.
    laufwerkverlassen();
    nutzerspeichern s;
    s.zeilenmarke = zeilenmarke();
    s.angemeldet = feld(*c, "angemeldet").asLogical();
    // One character per field, after a leading one that belongs to the row itself. If the state
    // cannot be read, the string is empty, and the row counts as stored and unchanged.
    const std::string zustand = c->fieldState().value_or(std::string());
    s.neu = zustand.find_first_of("34") != std::string::npos;
    const auto& felder = c->fields();
    // The character for field i is at i + 1. For "3431" the row is new, field 0 has '4' and counts
    // as changed, and fields 1 and 2 with '3' and '1' do not.
    for (std::size_t i = 0; i < felder.size() && i + 1 < zustand.size(); ++i)
        if (zustand[i + 1] == '2' || zustand[i + 1] == '4')
            s.geaendert << QString::fromStdString(felder[i].name);
    // The password is not in the cursor yet, so its change is added by hand under the name the
    // rules expect. The name may already be in the list, hence the removal of duplicates.
    if (kennwortgeaendert_) {
        s.geaendert << QStringLiteral("kennwort");
        s.kennwort = KENNWORT1->text();
        s.wiederholung = Kennwort2->text();
    }
    s.geaendert.removeDuplicates();
    const nutzerfehler f = speichernpruefen(*g.nutzer, s);
    if (f != nutzerfehler::keiner) {
        melden(speichernmeldung(g, f));
        // Both errors are put right in the password fields, which are on the first page, while
        // Init opens the form on the overview.
        if (f == nutzerfehler::wiederholung || f == nutzerfehler::ohnekennwort) {
            seiten->setCurrentIndex(0);
            KENNWORT1->setFocus();
        }
        return false;
    }
    if (kennwortgeaendert_) {
        // Hashed only after the rules have agreed, because nutzerfeldeingabe refuses kwhash as a
        // changed field. Blanks around the password are cut, so " ab " is stored as the hash of
        // "ab".
        const QString hash = kennwort_hash(s.kennwort.trimmed(), kosten);
        if (hash.isEmpty()) {
            melden(QStringLiteral("Das Kennwort konnte nicht gespeichert werden!"));
            return false;
        }
        // Both fields go into one replace, so that the older plain value is emptied together with
        // the setting of the new hash.
        if (Status r = c->replace({{"kwhash", wert(hash)}, {"kennwort", wert(QString())}}); !r) {
            Error(r.number, QStringLiteral("satzspeichern"), __LINE__);
            return false;
        }
    }
    return satzjetztspeichern();
}

bool nutzerformular::satzlöschen() {
    globale& g = kontext();
    tables::Cursor* c = zeile();
    if (!c || c->eof() || !g.nutzer) return false;
    const nutzerfehler f = loeschenpruefen(*g.nutzer, zeilenmarke(), feld(*c, "angemeldet").asLogical());
    if (f != nutzerfehler::keiner) {
        melden(loeschenmeldung(f));
        // No delete follows, so the row is released for others at once.
        c->unlock();
        return false;
    }
    return satzjetztlöschen();
}

std::optional<bool> nutzerformular::satzneu(const QVariant& wert_) {
    globale& g = kontext();
    tables::Cursor* c = zeile();
    if (!c || !g.nutzer) return false;
    if (!g.nutzer->autorisiert(1)) {
        melden(QStringLiteral("Sie haben keine Rechte für diese Funktion!"));
        return false;
    }
    index(QStringLiteral("nutzer"));
    QString vorschlag = wert_.isValid() ? wert_.toString() : QString();
    // Asks until a mark is accepted or the user gives up. A refused mark leads back to the prompt;
    // a failing table operation ends the method.
    for (;;) {
        const std::optional<QString> antwort =
            eingabe ? eingabe(QStringLiteral("Nutzerkennzeichen"), vorschlag) : std::nullopt;
        if (!antwort || antwort->trimmed().isEmpty()) return false;
        // the field keeps five characters: the mark that is checked is the one that is stored
        const QString marke = antwort->trimmed().left(5).trimmed();
        // The next prompt offers the text as it was typed, not the shortened mark. The second trim
        // above is for a cut that ends on a blank: "abcd efg" becomes "abcd " and then "abcd".
        vorschlag = *antwort;
        if (!os::checkName(marke.toStdString())) {
            melden(QStringLiteral("Das Nutzerkennzeichen ") + marke + QStringLiteral(" ist nicht zulässig!"));
            continue;
        }
        if (!IndexEindeutig(g, *c, wert(marke))) continue;
        if (Status s = c->appendBlank(); !s) {
            Error(s.number, QStringLiteral("satzneu"), __LINE__);
            return false;
        }
        // The mark is written straight away, since the rights and the save go by it. Drive C is
        // also what laufwerkverlassen falls back to. If this fails, revert takes the appended row
        // back.
        if (Status s = c->replace({{"nutzer", wert(marke)}, {"templw", wert(QStringLiteral("C"))}}); !s) {
            c->revert();
            Error(s.number, QStringLiteral("satzneu"), __LINE__);
            return false;
        }
        auffrischen();
        // The controls still follow the previous row, so the rights are worked out again for the
        // new mark. The row cannot be saved until a password has been entered.
        eingaben();
        NUTZER1->setFocus();
        return true;
    }
}

}  // namespace kalvera
