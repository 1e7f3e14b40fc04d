/*
 * Edits the records of one table: bound controls show the current row, their input goes into the
 * cursor's buffer, and a commit or revert settles it. Moving, searching and filtering first pass
 * satzgespeichert, which writes the controls to the buffer and refuses while changes are unsaved;
 * afterwards satzposende is called. speichern and löschen hand over to satzspeichern and
 * satzlöschen, while satzjetztspeichern and satzjetztlöschen do the storing. Init has to run
 * first, because it adopts the selected table as alias. Two forms can be linked as master and
 * slave, with slavestatus steering Activate and QueryUnload.
 */
#include "frame/forms/formzrk.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTextEdit>

#include "frame/context/programmsteuerung.h"
#include "frame/forms/ausdrucksgenerator.h"
#include "frame/forms/commandbuttonzrk.h"
#include "frame/forms/datenblattfenster.h"
#include "frame/forms/datumcont.h"
#include "frame/forms/groessenanpassung.h"
#include "frame/forms/pageframezrk.h"
#include "frame/forms/toolbarzrk.h"
#include "frame/services/eingabewert.h"
#include "frame/texts/fehlerbehandlung.h"
#include "frame/texts/meldungstitel.h"
#include "frame/texts/texte.h"
#include "platform/tables/cursor.h"
#include "platform/tables/workspace.h"
#include "platform/text/germanformat.h"
#include "platform/ui/accessible.h"
#include "platform/uicore/clock.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// A value typed or handed over, as the table engine takes it for a key of type `typ`.
tables::Value schluesselwert(const QVariant& v, tables::ExprType typ) {
    // Dates and logicals keep their own type whatever `typ` says; only other values depend on it.
    if (v.typeId() == QMetaType::QDate) {
        const QDate d = v.toDate();
        return tables::Value::date(tables::Date{d.year(), d.month(), d.day()});
    }
    if (v.typeId() == QMetaType::Bool) return tables::Value::logical(v.toBool());
    if (typ == tables::ExprType::Number) {
        bool ok = false;
        // A decimal comma is accepted: "2,3" becomes 2.3. With a thousands point, "1.234,5" turns
        // into "1.234.5", which is no number, and the value goes on as text.
        const double d = QString(v.toString()).replace(u',', u'.').trimmed().toDouble(&ok);
        if (ok) return tables::Value::number(d);
    }
    // Only trailing blanks go; leading ones belong to the key, so " ab  " is sought as " ab".
    QString t = v.toString();
    while (!t.isEmpty() && t.back() == u' ') t.chop(1);
    return tables::Value::text(t.toStdString());
}

}  // namespace

formzrk::formzrk(globale& g, const QString& name, QWidget* parent) : formaktion(g, name, parent) {
    Sp = new commandbuttonzrk(QStringLiteral("Sp"), QString(), this);
    Sp->setStatusTip(QStringLiteral("Änderungen speichern"));
    Sp->setToolTip(T(kontext(), QStringLiteral("TT0020")));
    // With both off, Enter typed in a field does not press the save button.
    Sp->setAutoDefault(false);
    Sp->setDefault(false);
    Sp->setVisible(false);
    connect(Sp, &QPushButton::clicked, this, [this] { speichern(); });
}

formzrk::~formzrk() = default;

// A generator set in generator_ takes precedence; otherwise the form creates its own at the first
// request and keeps it for later ones.
ausdrucksgenerator& formzrk::generator() {
    if (generator_) return *generator_;
    if (!eigenergenerator_) eigenergenerator_ = std::make_unique<qtausdrucksgenerator>(this);
    return *eigenergenerator_;
}

// The cursor is looked up on each call instead of being stored. It is null without a workspace or
// while alias is empty, so callers test it.
tables::Cursor* formzrk::tabelle() const {
    tables::Workspace* ws = arbeitsbereich();
    if (!ws || alias.isEmpty()) return nullptr;
    return ws->cursor(alias.toStdString());
}

// Makes the form's table the selected one again. datengeändert and satzjetztspeichern work on the
// workspace's selection, not on tabelle(), so it has to be right before they use it.
void formzrk::aliaswaehlen() {
    if (tables::Workspace* ws = arbeitsbereich(); ws && !alias.isEmpty())
        proceedDespite(ws->select(alias.toStdString()), "an alias closed meanwhile leaves no selection");
}

void formzrk::leisteauffrischen() {
    if (auto* l = toolbarzrk::von(kontext())) l->aktualisieren();
}

void formzrk::meldung(const QString& text, ui::Icon icon, ui::Buttons knoepfe, int vorgabe) {
    ui::Message m;
    m.text = text;
    m.title = mb_titel;
    m.icon = icon;
    m.buttons = knoepfe;
    m.defaultButton = vorgabe;
    m.explains = knoepfe == ui::Buttons::Ok;
    // Without a dialog service the answer is Cancel, so no question passes as agreed: löschen
    // deletes nothing and QueryUnload keeps a slave form open.
    letzteantwort_ = kontext().dialoge ? kontext().dialoge->messageBox(m) : ui::Answer::Cancel;
}

void formzrk::hinweis(const QString& text) {
    if (kontext().dialoge) kontext().dialoge->showWaitWindow(text);
}

// True means failure, already reported, so callers can write "if (fehler(...)) return false". The
// optional source is put before the reason, as in "DELETE: " and the message.
bool formzrk::fehler(const Status& s, const QString& methode, int zeile, const QString& quelle) {
    if (s.isOk()) return false;
    const QString grund = qs(s.message);
    Error(s.number, methode, zeile, quelle.isEmpty() ? grund : quelle + QStringLiteral(": ") + grund);
    return true;
}

// Same answer as fehler, but the engine's own text becomes the message and the form's name
// precedes the method. Error instead sends a fixed message and puts the reason into the source
// line.
bool formzrk::speicherfehler(const Status& s, const QString& methode, int zeile) {
    if (s.isOk()) return false;
    fehlerfall f;
    f.nummer = s.number;
    f.meldung = qs(s.message);
    f.quellzeile = QStringLiteral("TABLEUPDATE(.T.)");
    f.programm = name() + QStringLiteral(".") + methode;
    f.zeile = zeile;
    melden(f);
    return true;
}

void formzrk::melden(const fehlerfall& f) {
    globale& g = kontext();
    // A handler set in the context replaces the standard one.
    if (g.fehlerbehandlung)
        g.fehlerbehandlung(g, f);
    else
        Fehlerbehandlung(g, f);
}

void formzrk::Error(int nError, const QString& cMethod, int nLine, const QString& quelle) {
    fehlerfall f;
    f.nummer = nError;
    f.meldung = QStringLiteral("-Klassenfehler..");
    f.quellzeile = quelle.isEmpty() ? QStringLiteral(" ") : quelle;
    f.programm = cMethod;
    f.zeile = nLine;
    melden(f);
}

// --- bound controls

void formzrk::binden(QWidget* steuerelement, const QString& feld) {
    bindungen_.push_back({steuerelement, feld});
    // The lambdas capture a copy, because a reference into the vector would dangle once later
    // bindings make it grow.
    const bindung b = bindungen_.back();
    // editingFinished and clicked come from user action; setText and setChecked in auffrischen do
    // not raise them, so showing a row does not write it back.
    if (auto* e = qobject_cast<QLineEdit*>(steuerelement))
        connect(e, &QLineEdit::editingFinished, this, [this, b] { bindungschreiben(b); });
    else if (auto* c = qobject_cast<QCheckBox*>(steuerelement))
        connect(c, &QCheckBox::clicked, this, [this, b] { bindungschreiben(b); });
    else if (auto* d = qobject_cast<datumcont*>(steuerelement))
        connect(d->cdatum(), &QLineEdit::editingFinished, this, [this, b] { bindungschreiben(b); });
}

namespace {
// Gives the text a control shows for a value. bindungschreiben compares against the same text to
// detect input, so display and comparison have to share this function.
QString anzeige(const tables::Value& v) {
    if (v.type() == tables::ValueType::Date && v.asDate().empty()) return {};
    if (v.type() == tables::ValueType::Date) {
        const auto d = v.asDate();
        return datumstext(QDate(d.year, d.month, d.day));
    }
    if (v.isText()) {
        QString t = qs(v.asText());
        while (!t.isEmpty() && t.back() == u' ') t.chop(1);
        return t;
    }
    return qs(v.display());
}
}  // namespace

// Moves one control's content into the buffer, but only if it differs from the stored value. An
// unneeded replace would mark the field as changed and make satzgespeichert block the next move.
void formzrk::bindungschreiben(const bindung& b) {
    tables::Cursor* c = tabelle();
    // Nothing is written when the control has been deleted, the table is missing or the cursor
    // stands behind the last row.
    if (!b.steuerelement || !c || c->eof()) return;
    const auto alt = c->value(b.feld.toStdString());
    if (!alt) return;
    tables::Value neu;
    if (auto* cb = qobject_cast<QCheckBox*>(b.steuerelement.data())) {
        if (alt->asLogical() == cb->isChecked()) return;
        neu = tables::Value::logical(cb->isChecked());
    } else {
        QString text;
        if (auto* e = qobject_cast<QLineEdit*>(b.steuerelement.data())) text = e->text();
        if (auto* d = qobject_cast<datumcont*>(b.steuerelement.data())) text = d->cdatum()->text();
        // Text equal to the displayed one means the user changed nothing. Leaving before the
        // parsing also protects values whose display is shorter than what is stored.
        if (text == anzeige(*alt)) return;
        switch (alt->type()) {
            case tables::ValueType::Date:
            case tables::ValueType::Number:
            case tables::ValueType::Integer: {
                // a date or number that cannot be read is stored empty
                const int jahr = kontext().uhr ? kontext().uhr->today().year() : 2000;
                const auto v = eingabewert(alt->type(), text, c->workspace().settings().formats, jahr);
                // When the parser gives no value, a date field gets the empty date and a numeric
                // field 0, so the old value does not survive behind the user's input.
                neu = v ? *v
                        : (alt->type() == tables::ValueType::Date      ? tables::Value::date(tables::Date{})
                           : alt->type() == tables::ValueType::Integer ? tables::Value::integer(0)
                                                                       : tables::Value::number(0));
                break;
            }
            default:
                neu = tables::Value::text(text.toStdString());
        }
    }
    if (neu == *alt) return;  // "120,50" for 120.5: the same value, not a change
    fehler(c->replace(b.feld.toStdString(), neu), QStringLiteral("pufferschreiben"), __LINE__);
}

void formzrk::auffrischen() {
    tables::Cursor* c = tabelle();
    for (const auto& b : bindungen_) {
        if (!b.steuerelement) continue;
        // Without a current row, v keeps its default value, so the controls do not go on showing
        // the previous record.
        tables::Value v;
        if (c && !c->eof()) {
            if (auto r = c->value(b.feld.toStdString())) v = *r;
        }
        if (auto* e = qobject_cast<QLineEdit*>(b.steuerelement.data()))
            e->setText(anzeige(v));
        else if (auto* cb = qobject_cast<QCheckBox*>(b.steuerelement.data()))
            cb->setChecked(v.asLogical());
        else if (auto* d = qobject_cast<datumcont*>(b.steuerelement.data()))
            d->setValue(anzeige(v));
    }
    update();
}

// Writes all bindings, because a field that still has the focus may not have sent editingFinished
// yet, for instance when a toolbar button is clicked. Failed writes are reported one by one; the
// answer is true regardless.
bool formzrk::pufferschreiben() {
    for (const auto& b : bindungen_) bindungschreiben(b);
    aliaswaehlen();
    return true;
}

// --- change test and save

bool formzrk::datengeändert() {
    if (dosname() == QLatin1String("zrk_werb")) return false;
    tables::Workspace* ws = arbeitsbereich();
    if (!ws || !ws->selected()) return false;
    // The controls have to reach the buffer before the field states are read, or the latest input
    // would be missed.
    pufferschreiben();
    if (eigeneänderungen()) return true;
    // The selection is read again, since pufferschreiben has just selected the form's table.
    tables::Cursor* c = ws->selected();
    const auto zustand = c->fieldState();
    if (!zustand) return false;
    // The state has one digit per field, and a 2 or 4 anywhere counts as a change: "1121" is
    // changed, while "3333", a new record without input, is not.
    return zustand->find_first_of("24") != std::string::npos;
}

// The gate before leaving a record: true lets the caller move on, false means the user has been
// told to save first.
bool formzrk::satzgespeichert() {
    if (!datengeändert()) {
        // The user leaves a new record none of whose fields was touched: it is not kept, so that no
        // blank record reaches the table with the next save.
        tables::Workspace* ws = arbeitsbereich();
        if (tables::Cursor* c = ws ? ws->selected() : nullptr) {
            const auto zustand = c->fieldState();
            if (zustand && zustand->find('3') != std::string::npos) {
                c->revert();
                neuaufnahme = false;
                // Dropping the new record can leave the cursor behind the last row; the last
                // record is shown then.
                if (c->eof()) proceedDespite(c->bottom(), "navigation: the form shows the row it stands on");
            }
        }
        return true;
    }
    meldung(QStringLiteral("Daten wurden geändert; Bitte erst speichern!"), ui::Icon::Information);
    return false;
}

// Nothing to save counts as success, so false always comes from satzspeichern.
bool formzrk::speichern() {
    if (!datengeändert()) return true;
    return satzspeichern();
}

bool formzrk::satzjetztspeichern() {
    tables::Workspace* ws = arbeitsbereich();
    tables::Cursor* c = ws ? ws->selected() : nullptr;
    if (!c) return false;
    // On failure the method leaves before neuaufnahme is cleared and before the closing hooks run,
    // so the form stays in its editing state.
    if (speicherfehler(c->commit(), QStringLiteral("satzjetztspeichern"), __LINE__)) return false;
    neuaufnahme = false;
    hinweis(QStringLiteral("Satz wurde gespeichert"));
    satzbearbeitungende();
    satzposende();
    return true;
}

// Discards the buffered changes, a new record included. Unlike satzjetztspeichern it runs both
// hooks even when no table is selected.
void formzrk::rückgängig() {
    tables::Workspace* ws = arbeitsbereich();
    tables::Cursor* c = ws ? ws->selected() : nullptr;
    if (c) c->revert();
    neuaufnahme = false;
    satzbearbeitungende();
    // This has to follow the revert, because it is the removal of a new record that can leave the
    // cursor without a row.
    if (c && c->eof()) proceedDespite(c->bottom(), "navigation: the form shows the row it stands on");
    satzposende();
}

bool formzrk::neu(const QVariant& wert) {
    if (!satzgespeichert()) return false;
    // Entry of a new record starts on the first page.
    if (blätternmöglich) blättern(QStringLiteral("a"));
    neuaufnahme = true;
    // satzneu may answer nothing, which leaves neuaufnahme true, or a value that replaces it. With
    // false, neu reports that no new record was started.
    if (const auto r = satzneu(wert)) neuaufnahme = *r;
    auffrischen();
    return neuaufnahme;
}

// --- delete

bool formzrk::löschen() {
    tables::Cursor* c = tabelle();
    if (!c || c->eof()) return false;
    const auto zustand = c->fieldState();
    const bool neuersatz = zustand && zustand->find_first_of("34") != std::string::npos;
    // A record that is not stored yet is nobody else's to hold.
    if (!neuersatz && !c->lock().isOk()) {
        meldung(QStringLiteral("Der Datensatz kann z.Zt. nicht gelöscht werden."), ui::Icon::Exclamation);
        return false;
    }
    // Button 2, the No, is preselected, so a hasty Enter does not delete.
    meldung(QStringLiteral("Datensatz wirklich löschen?"), ui::Icon::Question, ui::Buttons::YesNo, 2);
    if (letzteantwort_ != ui::Answer::Yes) {
        c->unlock();
        return false;
    }
    return satzlöschen();
}

// Carries out the delete without asking; the question and the lock belong to löschen. Each failure
// returns before the state is reset or the row is left.
bool formzrk::satzjetztlöschen() {
    tables::Cursor* c = tabelle();
    if (!c) return false;
    const auto zustand = c->fieldState();
    if (zustand && zustand->find_first_of("34") != std::string::npos) {
        // A new record exists only in the buffer, so discarding it is enough and nothing is
        // committed.
        c->revert();
    } else {
        if (fehler(c->deleteRecord(), QStringLiteral("satzjetztlöschen"), __LINE__, QStringLiteral("DELETE")))
            return false;
        // The delete is stored at once: a later undo or closing the form must not bring the record back.
        if (speicherfehler(c->commit(), QStringLiteral("satzjetztlöschen"), __LINE__)) return false;
    }
    neuaufnahme = false;
    satzbearbeitungende();
    // The form moves on to the following row; if that leads past the end, it shows the last one.
    if (!c->eof()) proceedDespite(c->skip(1), "navigation: the form shows the row it stands on");
    if (c->eof()) proceedDespite(c->bottom(), "navigation: the form shows the row it stands on");
    hinweis(QStringLiteral("Satz wurde gelöscht"));
    satzposende();
    return true;
}

// --- moving

bool formzrk::erster() {
    if (!satzgespeichert()) return false;
    // A failed move is reported but does not alter the answer: true says only that the current
    // record could be left. The other three moves work the same way.
    if (tables::Cursor* c = tabelle()) fehler(c->top(), QStringLiteral("erster"), __LINE__);
    satzposende();
    return true;
}

bool formzrk::letzter() {
    if (!satzgespeichert()) return false;
    if (tables::Cursor* c = tabelle()) fehler(c->bottom(), QStringLiteral("letzter"), __LINE__);
    satzposende();
    return true;
}

bool formzrk::nächster() {
    if (!satzgespeichert()) return false;
    if (tables::Cursor* c = tabelle(); c && !c->eof()) {
        fehler(c->skip(1), QStringLiteral("nächster"), __LINE__);
        // Stepping on from the last row ends behind it, so the cursor is brought back and the form
        // stays on the last record.
        if (c->eof()) proceedDespite(c->bottom(), "navigation: the form shows the row it stands on");
    }
    satzposende();
    return true;
}

bool formzrk::voriger() {
    if (!satzgespeichert()) return false;
    if (tables::Cursor* c = tabelle()) {
        // From behind the last row, the previous record is the last one, so the cursor goes there
        // directly instead of skipping.
        if (c->eof())
            proceedDespite(c->bottom(), "navigation: the form shows the row it stands on");
        else
            fehler(c->skip(-1), QStringLiteral("voriger"), __LINE__);
    }
    satzposende();
    return true;
}

// --- search, order, filter

std::vector<tables::FieldDef> formzrk::sichtbarefelder(const tables::Cursor& c) const {
    std::vector<tables::FieldDef> aus;
    for (const auto& f : c.fields())
        if (!verborgenefelder.contains(QString::fromStdString(f.name), Qt::CaseInsensitive)) aus.push_back(f);
    return aus;
}

bool formzrk::bedingungerlaubt(const tables::Cursor& c, const QString& bedingung) {
    if (verborgenefelder.isEmpty() || bedingung.trimmed().isEmpty()) return true;
    // Parsing with only the visible fields makes a condition on a hidden one fail as if the field
    // did not exist. A syntax error ends in the same message.
    if (tables::Condition::parse(bedingung.toStdString(), sichtbarefelder(c))) return true;
    meldung(QStringLiteral("Bedingung ") + bedingung + QStringLiteral(" ist nicht zulässig"),
            ui::Icon::Exclamation);
    return false;
}

// Asks for a condition and finds its first match, or with weitersuchen continues with the kept
// condition. The answer is true only for a match.
bool formzrk::suchen(bool weitersuchen) {
    if (!satzgespeichert()) return false;
    tables::Cursor* c = tabelle();
    if (!c) return false;
    Result<bool> gefunden = false;
    if (weitersuchen) {
        if (suchbedingung.isEmpty()) return false;
        // Continue from the record after the current one.
        gefunden = c->continueLocate();
    } else {
        suchbedingung =
            generator().bedingung(QStringLiteral("Suchkriterien"), suchbedingung, sichtbarefelder(*c));
        // An empty condition ends the search without moving the cursor.
        if (suchbedingung.isEmpty()) return false;
        if (!bedingungerlaubt(*c, suchbedingung)) {
            // A refused condition is cleared, since a later call with weitersuchen would otherwise
            // run it unchecked.
            suchbedingung.clear();
            return false;
        }
        fehler(c->top(), QStringLiteral("suchen"), __LINE__);
        gefunden = c->locate(suchbedingung.toStdString());
    }
    if (!gefunden) {
        // A condition the engine refuses is not kept.
        fehler(gefunden.status(), QStringLiteral("suchen"), __LINE__, suchbedingung);
        // Cleared only after the report above, which quotes it. A condition that merely finds
        // nothing is kept and offered again next time.
        suchbedingung.clear();
        proceedDespite(c->top(), "navigation: the form shows the row it stands on");
    } else if (!*gefunden) {
        meldung(QStringLiteral("Bedingung ") + suchbedingung + QStringLiteral(" wurde nicht gefunden"),
                ui::Icon::Exclamation);
        proceedDespite(c->top(), "navigation: the form shows the row it stands on");
    }
    leisteauffrischen();
    satzposende();
    return gefunden.isOk() && *gefunden;
}

// With a name it selects that order; with an empty name it reverses the direction of the current
// one. If no order is set either, only the display is refreshed.
void formzrk::index(const QString& indexname) {
    tables::Cursor* c = tabelle();
    if (!c) return;
    if (!indexname.isEmpty())
        fehler(c->setOrder(indexname.toStdString()), QStringLiteral("index"), __LINE__);
    else if (!c->order().empty())
        fehler(c->setOrder(c->order(), !c->descending()), QStringLiteral("index"), __LINE__);
    // Name and direction are read back from the cursor, so after a failed setOrder they still
    // describe the order in force.
    aktuellerindex = qs(c->order());
    indexaufsteigend = !c->descending();
    leisteauffrischen();
    satzposende();
}

bool formzrk::filter(const QString& variante) {
    if (!satzgespeichert()) return false;
    tables::Cursor* c = tabelle();
    if (!c) return false;
    const QString v = variante.toLower();
    Status s;
    // "e" lets the user edit the condition and applies it, "a" applies the stored one, "l" removes
    // it. Confirming an empty condition under "e" also lifts the filter.
    if (v == QLatin1String("e")) {
        filterbedingung =
            generator().bedingung(QStringLiteral("Filterbedingung"), filterbedingung, sichtbarefelder(*c));
        if (!bedingungerlaubt(*c, filterbedingung)) {
            // The rejected text is replaced by the filter still in force, so form and cursor
            // agree.
            filterbedingung = qs(c->filter());
            return false;
        }
        s = c->setFilter(filterbedingung.toStdString());
    } else if (v == QLatin1String("a")) {
        s = c->setFilter(filterbedingung.toStdString());
    } else if (v == QLatin1String("l")) {
        s = c->setFilter("");
        filterbedingung.clear();
    }
    if (fehler(s, QStringLiteral("filter"), __LINE__, filterbedingung)) filterbedingung = qs(c->filter());
    // The current row may not satisfy the new filter, so the form starts again at the first row
    // that does.
    fehler(c->top(), QStringLiteral("filter"), __LINE__);
    leisteauffrischen();
    satzposende();
    return s.isOk();
}

bool formzrk::indexsuche(const QVariant& indexwert) {
    if (!satzgespeichert()) return false;
    tables::Cursor* c = tabelle();
    if (!c) return false;
    // The key type of the active order decides how the input is converted: "12" is sought as the
    // number 12 under a numeric key and as text otherwise. Without an order it stays text.
    tables::ExprType typ = tables::ExprType::Text;
    for (const auto& t : c->tags())
        if (!c->order().empty() &&
            QString::fromStdString(t.name).compare(qs(c->order()), Qt::CaseInsensitive) == 0) {
            if (auto k = tables::Condition::parse(t.key, c->fields())) typ = k->type();
        }
    tables::SeekOptions o;
    o.mode = tables::SeekMode::Exact;
    // A miss places the cursor near the wanted key instead of at the end, while the answer still
    // tells whether the key itself was found.
    o.nearest = true;
    const auto r = c->seek(schluesselwert(indexwert, typ), o);
    fehler(r.status(), QStringLiteral("indexsuche"), __LINE__);
    satzposende();
    return r.isOk() && *r;
}

bool formzrk::datenblatt() {
    if (!satzgespeichert()) return false;
    tables::Cursor* c = tabelle();
    if (!c) return false;
    // An earlier sheet is closed first, so the form has at most one. The hidden fields are passed
    // on below so that the sheet knows them too.
    if (datenblatt_) datenblatt_->close();
    datenblatt_ = new datenblattfenster(*c, name() + QStringLiteral("-Übersicht"), this, verborgenefelder);
    datenblatt_->show();
    // Selects the form's table again in case building the sheet moved the selection.
    aliaswaehlen();
    return true;
}

// --- pages

void formzrk::blättern(const QString& position) {
    if (!blätternmöglich || !pageframezrk1 || pageframezrk1->count() == 0) return;
    // An empty position means forward.
    const QString p = position.isEmpty() ? QStringLiteral("v") : position.toLower();
    const int n = pageframezrk1->count();
    const int i = pageframezrk1->currentIndex();
    // "a" and "e" go to the first and last page, "r" and "v" step back and forward with
    // wrap-around: of three pages, "r" from index 0 leads to 2 and "v" from 2 to 0.
    if (p == QLatin1String("a"))
        pageframezrk1->setCurrentIndex(0);
    else if (p == QLatin1String("r"))
        pageframezrk1->setCurrentIndex(i <= 0 ? n - 1 : i - 1);
    else if (p == QLatin1String("v"))
        pageframezrk1->setCurrentIndex(i >= n - 1 ? 0 : i + 1);
    else if (p == QLatin1String("e"))
        pageframezrk1->setCurrentIndex(n - 1);
    auffrischen();
}

// --- life cycle

bool formzrk::Init() { return Init(nullptr); }

// Prepares table, filter, order and start record, then links the form to its master.
// dateivorhanden has to be set before the call, or the whole table part is skipped.
bool formzrk::Init(formzrk* Master, const QString& Index, const QVariant& Wert, bool Neuaufnehmen,
                   const QString& Filter) {
    maxitopoffset = 0;
    maxileftoffset = 0;
    setumgebung();
    if (dateivorhanden) {
        tables::Workspace* ws = arbeitsbereich();
        // Whatever table is selected at this moment becomes the form's table, so it must be opened
        // and selected beforehand.
        alias = ws ? qs(ws->selectedAlias()) : QString();
        tables::Cursor* c = tabelle();
        if (c) {
            // A filter passed in overrides one already set on the form; an empty argument leaves
            // that one in force.
            if (!Filter.isEmpty()) filterbedingung = Filter;
            if (!filterbedingung.isEmpty())
                fehler(c->setFilter(filterbedingung.toStdString()), QStringLiteral("Init"), __LINE__,
                       filterbedingung);
            // The order is set before the seek, because the seek looks the key up in it.
            if (!Index.isEmpty()) index(Index);
            if (!Wert.isValid() || Wert.toString().isEmpty()) {
                proceedDespite(c->top(), "navigation: the form shows the row it stands on");
            } else {
                blättern(QStringLiteral("a"));
                tables::SeekOptions o;
                o.mode = tables::SeekMode::Exact;
                o.nearest = false;
                const auto r = c->seek(
                    schluesselwert(Wert, Wert.typeId() == QMetaType::QString ? tables::ExprType::Text
                                                                             : tables::ExprType::Number),
                    o);
                if (!r || !*r) {
                    // The wish for a new record is only noted here; the first Activate without a
                    // slave status fulfils it, using masterwert.
                    masterneuaufnahme = Neuaufnehmen;
                    proceedDespite(c->top(), "navigation: the form shows the row it stands on");
                }
            }
            indexliste.clear();
            for (const auto& t : c->tags()) {
                if (indexliste.size() >= 254) break;
                indexliste << qs(t.name);
            }
            // The list keeps at least one entry, an empty one for a table without orders.
            if (indexliste.isEmpty()) indexliste << QString();
            aktuellerindex = qs(c->order());
            if (!aktuellerindex.isEmpty()) indexaufsteigend = !c->descending();
        }
    }
    if (Master) {
        masterformular = Master;
        mastervorhanden = true;
        masterwert = Wert;
        // Status "a" marks the master as having an open slave: activating it brings the slave to
        // the front, and it cannot close until the slave has reported back.
        Master->slavestatus = QStringLiteral("a");
        Master->slaveformular = this;
    }
    satzposende();
    return true;
}

void formzrk::Activate() {
    leisteauffrischen();
    if (kontext().maximiert) window_maximieren();
    if (slavestatus == QLatin1String("a")) {
        if (slaveformular) {
            slaveformular->show();
            slaveformular->raise();
            slaveformular->activateWindow();
        }
    } else if (slavestatus == QLatin1String("w") || slavestatus == QLatin1String("e")) {
        // The slave sets "w" when its data is to be taken over and "e" when it is not; the
        // evaluation waits until the master is active again.
        slaveauswertung();
    } else if (masterneuaufnahme) {
        // Cleared before the call, because messages shown by neu can activate the form again and
        // would otherwise start a second new record.
        masterneuaufnahme = false;
        neu(masterwert);
    }
}

void formzrk::Deactivate() { leistedeaktivieren(); }

void formzrk::Destroy() {
    leistedeaktivieren();
    hide();
}

// Decides in three steps whether the form may close: no unsaved changes, no open slave, and for a
// slave an answer on handing its data to the master.
bool formzrk::QueryUnload() {
    if (!satzgespeichert()) return false;
    if (slavestatus == QLatin1String("a")) {
        if (slaveformular) {
            slaveformular->show();
            slaveformular->raise();
        }
        return false;
    }
    if (mastervorhanden) {
        ui::Answer a;
        // A preset 'j' or 'n' answers the question without asking; any other value brings up the
        // dialog.
        if (masterübergabe == u'j') {
            a = ui::Answer::Yes;
        } else if (masterübergabe == u'n') {
            a = ui::Answer::No;
        } else {
            const QString mastername = masterformular ? masterformular->name() : QString();
            meldung(QStringLiteral("Daten nach ") + mastername + QStringLiteral(" übernehmen ?"),
                    ui::Icon::Question, ui::Buttons::YesNoCancel);
            a = letzteantwort_;
        }
        // The preset holds for one attempt only; the next one asks the user.
        masterübergabe = u'f';
        if (a == ui::Answer::Yes || a == ui::Answer::No) {
            // The master's status is set before masterrückgabe runs, so code called from there
            // already sees the decision.
            if (masterformular)
                masterformular->slavestatus =
                    a == ui::Answer::Yes ? QStringLiteral("w") : QStringLiteral("e");
            masterrückgabe();
        } else {
            return false;
        }
    }
    return true;
}

// Printing may have selected another table, so the form's own is selected again.
void formzrk::nachdemdrucken() { aliaswaehlen(); }

// --- window scaling

void formzrk::window_maximieren() {
    globale& g = kontext();
    auto* leiste = toolbarzrk::von(g);
    const int leistenhoehe = leiste ? leiste->height() : 0;
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s || height() <= 0 || width() <= 0) return;
    const QRect r = s->availableGeometry();
    move(r.topLeft());
    // The factors are taken once, from the size at the first maximizing, and kept so that
    // window_minimieren divides by the same numbers. With 1080 available, a toolbar of 40, no
    // offset and a form 520 high, topfaktor is 1040 / 520 = 2.
    if (!topfaktor) {
        topfaktor = double(r.height() - leistenhoehe - maxitopoffset) / height();
        leftfaktor = double(r.width() - maxileftoffset) / width();
    }
    g.topfaktor = *topfaktor;
    g.leftfaktor = *leftfaktor;
    groessenzaehler z;
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        controlresizexi(z, 0, w, *topfaktor, *leftfaktor);
    // width() and height() still give the unscaled size here, since only the children have been
    // resized so far.
    setGeometry(maxileftoffset, maxitopoffset, qRound(width() * *leftfaktor), qRound(height() * *topfaktor));
    maximiert = true;
    g.maximiert = true;
}

void formzrk::window_minimieren() {
    // A form that was never maximized has no factors and stays as it is; the zero tests keep the
    // divisions below defined.
    if (!topfaktor || !leftfaktor || *topfaktor == 0 || *leftfaktor == 0) return;
    // Reverses the scaling: a height of 1040 with factor 2 goes back to 520. The form keeps its
    // own factors for the next maximizing, while the shared ones return to 1.
    resize(qRound(width() / *leftfaktor), qRound(height() / *topfaktor));
    groessenzaehler z;
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        controlresizexi(z, 0, w, 1.0 / *topfaktor, 1.0 / *leftfaktor);
    globale& g = kontext();
    g.topfaktor = 1;
    g.leftfaktor = 1;
    maximiert = false;
    g.maximiert = false;
}

void formzrk::window_zentrieren() {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect r = s->geometry();
    move(qRound((r.width() - width()) / 2.0), qRound((r.height() - height()) / 2.0));
}

void formzrk::window_anpassen() {
    // Without factors of its own the form uses 1 and keeps its size. The conversion to int below
    // cuts off: 101 * 1.5 gives 151.
    const double tf = topfaktor.value_or(1), lf = leftfaktor.value_or(1);
    resize(int(width() * lf), int(height() * tf));
    groessenzaehler z;
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        controlresizexi(z, 0, w, tf, lf);
}

// Makes blanks visible by putting a middle dot (U+00B7) in place of each one. Long runs are
// handled first to save edits: 15 blanks take one replacement of 12 and one of 3.
void formzrk::blank183all(QTextEdit* olex) {
    if (!olex) return;
    QTextDocument* d = olex->document();
    for (int laenge = 12; laenge >= 1; --laenge) {
        const QString leer(laenge, u' ');
        const QString punkte(laenge, QChar(0xB7));
        QTextCursor c(d);
        // For each run length, at most 65353 replacements are made, and only for matches starting
        // before position 65353.
        for (int n = 0; n < 65353; ++n) {
            c = d->find(leer, c);
            if (c.isNull() || c.selectionStart() >= 65353) break;
            c.insertText(punkte);
        }
    }
    QTextCursor anfang(d);
    olex->setTextCursor(anfang);
}

// Turns the middle dots back into blanks, one for one, so the text keeps its length. The cursor
// returns to its earlier place, whereas blank183all puts it at the start.
void formzrk::blank32all() {
    auto* olex = findChild<QTextEdit*>(QStringLiteral("olecontrol1"));
    if (!olex) return;
    const QTextCursor gemerkt = olex->textCursor();
    QTextDocument* d = olex->document();
    QTextCursor c(d);
    while (!(c = d->find(QString(QChar(0xB7)), c)).isNull()) c.insertText(QStringLiteral(" "));
    // The button is optional; if the form has one of this name, it is coloured green.
    if (auto* b = findChild<QWidget*>(QStringLiteral("command6"))) {
        QPalette p = b->palette();
        p.setColor(QPalette::Button, QColor(0, 128, 0));
        b->setPalette(p);
    }
    olex->setTextCursor(gemerkt);
}

}  // namespace kalvera
