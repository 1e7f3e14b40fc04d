/*
 * Builds a scrolling form over the parameter record and writes changes to it as they are typed.
 * The constructor pairs each amount and most text inputs with a column name in felder_ and
 * textfelder_; fuellen walks these lists to load the record, and the change handlers use the same
 * names to write back through logik_. The flag fuellt_ keeps loading from being taken for typing.
 * The password, the postcode default and the auto-completion box are outside the lists and are
 * loaded one by one.
 */
#include "contacts/ui/seite_einstellungen.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "contacts/pv_run_logik.h"
#include "frame/context/globale.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"
#include "platform/ui/accessible.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

// Creates the inputs empty; fuellen has to be called before they show the record. The page keeps a
// reference to logik, which must therefore outlive it.
seite_einstellungen::seite_einstellungen(pv_run_logik& logik, QWidget* parent)
    : QWidget(parent), logik_(logik) {
    ui::nameControl(this, QStringLiteral("Page5"), QStringLiteral("Einstellungen"));
    // The settings are more rows than a window's height holds: they scroll at their natural height
    // instead of being squeezed until their values cannot be read.
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    auto* rollbereich = ui::named(new QScrollArea(this), QStringLiteral("einstellungenrollbereich"),
                                  QStringLiteral("Einstellungen"));
    rollbereich->setFrameShape(QFrame::NoFrame);
    rollbereich->setWidgetResizable(true);
    aussen->addWidget(rollbereich);
    // Labels and inputs are created with the page as parent, but adding them to this widget's
    // layout moves them under it, and so they scroll together.
    auto* innen = new QWidget(rollbereich);
    auto* l = new QGridLayout(innen);
    // Makes an amount input for one column and enters it in felder_, which is what lets fuellen
    // load it and feld find it.
    auto betrag = [&](const char* feld, int stellen) {
        auto* s = ui::named(new QDoubleSpinBox(this), QString::fromLatin1(feld));
        s->setDecimals(stellen);
        // The box clamps to this range, so a stored value outside 0 to 99999 is displayed as the
        // nearer limit.
        s->setRange(0, 99999);
        felder_.emplace_back(s, feld);
        // valueChanged also fires when fuellen sets a value. Without the flag, loading would write
        // clamped or rounded values back into the record. The column name is copied into the
        // handler, which outlives this call.
        connect(s, &QDoubleSpinBox::valueChanged, this, [this, f = std::string(feld)](double v) {
            if (!fuellt_) logik_.parameterfeld(f, tables::Value(v));
        });
        return s;
    };
    // Next free grid row. A row is finished by the statement that increments z; rows put together
    // by hand increment it only with their last cell.
    int z = 0;
    // Puts the caption in column 0 and the inputs side by side across columns 1 and 2, then moves
    // on to the next row.
    auto zeile = [&](const char* beschriftung, std::initializer_list<QWidget*> w) {
        l->addWidget(new QLabel(QString::fromUtf8(beschriftung), this), z, 0);
        auto* h = new QHBoxLayout;
        for (QWidget* x : w) h->addWidget(x);
        l->addLayout(h, z++, 1, 1, 2);
    };
    l->addWidget(new QLabel(QStringLiteral("Persönliche Daten"), this), z++, 0, 1, 3);
    zeile("Namen,Vornamen:", {text("namen", 30)});
    zeile("Strasse:", {text("strasse", 30)});
    zeile("Land,Plz,Ort:", {text("land", 3), text("plz", 5), text("ort", 30)});
    zeile("Telefon-Nr.:",
          {text("telefon", 20, QStringLiteral("Nr. im Festnetz mit Vornull für  Deutschland "))});
    zeile("Mobilfunk-Nr.:", {text("mobiltel", 20)});
    zeile("Fax:", {text("fax", 20)});
    zeile("E-mail:", {text("email", 64)});
    // Left out of textfelder_ on purpose of the write path: the generic handler would put the
    // typed text into the record as it is, whereas this one goes through emailpasswortsetzen.
    passwort_ = ui::named(new QLineEdit(this), QStringLiteral("emailpassw"));
    passwort_->setEchoMode(QLineEdit::Password);
    passwort_->setMaxLength(20);
    connect(passwort_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (fuellt_) return;
        if (Status s = logik_.emailpasswortsetzen(t); !s) {
            // clear() does not emit textEdited, so the handler is not entered again. The reason
            // for the refusal is put in the tooltip.
            passwort_->clear();
            passwort_->setToolTip(QString::fromStdString(s.message));
        }
    });
    zeile("E-mail-Passwort:", {passwort_});
    auto* test = ui::named(new QPushButton(QStringLiteral("?"), this), QStringLiteral("wwwtest"));
    test->setToolTip(QStringLiteral("Testaufruf zur voranstehenden www-Adresse"));
    // The address is read at the click, so the test uses what is typed at that moment. Without a
    // callback the button does nothing.
    connect(test, &QPushButton::clicked, this, [this] {
        if (adressetesten) adressetesten(textfeld("wwwdomain")->text());
    });
    l->addWidget(new QLabel(QStringLiteral("www:"), this), z, 0);
    {
        auto* h = new QHBoxLayout;
        h->addWidget(text("wwwdomain", 64));
        h->addWidget(test);
        h->addWidget(new QLabel(QStringLiteral("cc :"), this));
        h->addWidget(text("cc", 3));
        l->addLayout(h, z++, 1, 1, 2);
    }
    zeile("Konto:", {text("konto", 14)});
    zeile("Blz:", {text("blz", 14)});
    zeile("Bank:", {text("bank", 33)});
    zeile("IBAN:", {text("iban", 27)});
    zeile("BIC:", {text("bic", 11)});
    l->addWidget(new QLabel(QStringLiteral("IV -Adresse"), this), z++, 0, 1, 3);
    zeile("", {text("ivad1", 40)});
    zeile("", {text("ivad2", 40)});
    zeile("", {text("ivad3", 40)});
    zeile("", {text("ivad4", 40)});
    zeile("", {text("ivad5", 2, QStringLiteral("D-Deutschland")), text("ivad6", 5, QStringLiteral("PLZ ")),
               text("ivad7", 30, QStringLiteral("Stadt"))});
    auto* waehlen = ui::named(new QPushButton(QStringLiteral("..."), this), QStringLiteral("browserwahl"));
    waehlen->setToolTip(QStringLiteral("Suche nach dem Browserprogramm"));
    connect(waehlen, &QPushButton::clicked, this, &seite_einstellungen::browserwaehlen);
    zeile("Browser.exe", {text("browserexe", 64,
                               QStringLiteral("Browserdatei mit vollständigem Pfad, z.B. /usr/bin/firefox")),
                          waehlen});
    plzvortrag_ =
        ui::named(new QLineEdit(this), QStringLiteral("cplzvortrag"), QStringLiteral("PLZ-Vortrag:"));
    plzvortrag_->setMaxLength(5);
    // Read-only and without a change handler, so fuellen is the one place here that sets it.
    plzvortrag_->setReadOnly(true);
    plzvortrag_->setToolTip(QStringLiteral("Votragswert bei Eingabe der PLZ"));
    autostr_ = ui::named(new QCheckBox(QStringLiteral("Autoergänzung"), this), QStringLiteral("autostr"));
    autostr_->setToolTip(QStringLiteral("automatische Ergänzung des Straßennamens nach 4. Buchstaben"));
    autostr_->setEnabled(false);
    zeile("PLZ-Vortrag:", {plzvortrag_, autostr_});
    l->addWidget(new QLabel(QStringLiteral("Abrechnungsparameter"), this), z++, 0, 1, 3);
    l->addWidget(new QLabel(QStringLiteral(" EBM"), this), z++, 0);
    l->addWidget(new QLabel(QStringLiteral("Punktbewertung :"), this), z, 0);
    l->addWidget(betrag("ct_punkt", 4), z, 1);
    l->addWidget(new QLabel(QStringLiteral("Ct/Punkt"), this), z++, 2);
    l->addWidget(new QLabel(QStringLiteral("GOÄ "), this), z++, 0);
    l->addWidget(new QLabel(QStringLiteral("§8 Wegegeld"), this), z, 0);
    l->addWidget(
        new QLabel(QStringLiteral("      Tag (8:00 bis 20:00)Uhr    Nacht(20:00 bis 08:00 Uhr)"), this), z++,
        1, 1, 2);
    // These strings are the column names used for reading and writing. The last one has no final
    // t, unlike its siblings; it may only change together with the table.
    const std::pair<const char*, std::pair<const char*, const char*>> baender[] = {
        {"0 bis 2 km", {"wg2tag", "wg2nacht"}},
        {"2 bis 5 km", {"wg25tag", "wg25nacht"}},
        {"5 bis 10 km", {"wg510tag", "wg510nacht"}},
        {"10 bis 25 km", {"wg1025tag", "wg1025nach"}},
    };
    // Inside the loop, text is the band's caption and hides the method of the same name.
    for (const auto& [text, felder] : baender) {
        l->addWidget(new QLabel(QString::fromUtf8(text), this), z, 0);
        l->addWidget(betrag(felder.first, 2), z, 1);
        // Day and night share a row, so z moves on only with the second amount.
        l->addWidget(betrag(felder.second, 2), z++, 2);
    }
    l->addWidget(new QLabel(QStringLiteral("§9 Reiseentschädigung"), this), z, 0);
    l->addWidget(betrag("wg26", 2), z, 1);
    l->addWidget(new QLabel(QStringLiteral("Euro/km"), this), z++, 2);
    l->addWidget(new QLabel(QStringLiteral("Abwesenheitsbeträge : bis 8h:"), this), z, 0);
    l->addWidget(betrag("abw_bis8", 2), z, 1);
    l->addWidget(new QLabel(QStringLiteral("gelten immer!"), this), z++, 2);
    l->addWidget(new QLabel(QStringLiteral("Abwesenheitsbeträge : über 8h:"), this), z, 0);
    l->addWidget(betrag("abw_ab8", 2), z, 1);
    l->addWidget(new QLabel(QStringLiteral("sind nicht möglich!"), this), z++, 2);
    // The empty row below the last one takes the spare height, which keeps the rows together at
    // the top.
    l->setRowStretch(z, 1);
    // Set only now, when the layout is complete; the scroll area takes ownership of the widget.
    rollbereich->setWidget(innen);
}

// Loads the record into the inputs. While fuellt_ is set the handlers ignore changes, so there
// must be no return before it is reset, or later typing would be lost.
void seite_einstellungen::fuellen() {
    fuellt_ = true;
    tables::Cursor& p = logik_.parametertabelle();
    // A cursor past the end is sent to the first row; if there is none, loading carries on
    // regardless.
    if (p.eof()) proceedDespite(p.top(), "without a settings row the page shows zeros");
    for (const auto& [s, f] : felder_) s->setValue(zahlvon(p, f));
    for (const auto& [e, f] : textfelder_) {
        // The qualified name is needed because the member feld, which looks up a spin box, hides
        // the free function.
        const tables::Value v = kalvera::feld(p, f);
        e->setText(v.isNumeric() ? QString::number(zahlvon(p, f)) : textvon(p, f));
    }
    passwort_->setText(logik_.emailpasswort());
    plzvortrag_->setText(logik_.plzvortrag());
    autostr_->setChecked(logik_.autostr());
    fuellt_ = false;
}

// Makes a text input for one column and enters it in textfelder_ for fuellen and textfeld. breite
// limits the number of characters and is not a display width.
QLineEdit* seite_einstellungen::text(const char* feldname, int breite, const QString& tooltip) {
    auto* e = ui::named(new QLineEdit(this), QString::fromLatin1(feldname));
    e->setMaxLength(breite);
    if (!tooltip.isEmpty()) e->setToolTip(tooltip);
    textfelder_.emplace_back(e, feldname);
    connect(e, &QLineEdit::textEdited, this, [this, f = std::string(feldname)](const QString& t) {
        if (fuellt_) return;
        tables::Cursor& p = logik_.parametertabelle();
        // The column's type is asked at every edit and decides what is stored: in a numeric column
        // " 42 " becomes 42 and text that is no number becomes 0.
        const bool zahl = kalvera::feld(p, f).isNumeric();
        // A refused write is only logged; the input keeps what was typed.
        if (Status s = p.replace(f, zahl ? tables::Value(t.trimmed().toDouble()) : wert(t)); !s)
            qWarning("Kalvera: %s", s.message.c_str());
    });
    return e;
}

// Without a dialog service nothing happens, and a cancelled choice is reported and leaves the
// record as it was.
void seite_einstellungen::browserwaehlen() {
    ui::Dialogs* d = logik_.dialoge();
    if (!d) return;
    const auto datei = d->openFile(QStringLiteral("Browserzuordnung"), {});
    if (!datei) {
        ui::Message m;
        m.text = QStringLiteral("Browserzuordnung verworfen");
        d->messageBox(m);
        return;
    }
    QLineEdit* e = textfeld("browserexe");
    e->setText(datei->trimmed());
    // setText does not emit textEdited, so the handler from text() stays silent and the path has
    // to be written here.
    if (Status s = logik_.parametertabelle().replace("browserexe", wert(e->text())); !s)
        qWarning("Kalvera: %s", s.message.c_str());
}

// Finds a text input by its exact column name, null when there is none. The password and the
// postcode default are not in this list.
QLineEdit* seite_einstellungen::textfeld(const std::string& name) const {
    for (const auto& [e, f] : textfelder_)
        if (f == name) return e;
    return nullptr;
}

// Covers the amount inputs only; null for a text column or an unknown name.
QDoubleSpinBox* seite_einstellungen::feld(const std::string& name) const {
    for (const auto& [s, f] : felder_)
        if (f == name) return s;
    return nullptr;
}

}  // namespace kalvera
