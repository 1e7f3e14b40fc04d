/*
 * Builds the entry form common to the contact pages and carries its values to and from the logic.
 * An edit of a contact field goes at once to kontaktfeld(), while sex, date text, time and kind of
 * duty go into seite(nummer_). fuellen() takes the opposite way and sets fuellt_ meanwhile, so
 * that the handlers do not write the shown values back. The page number decides the fee schedule
 * of the positions container and the input mask of the postal code.
 */
#include "contacts/ui/erfassungsseite.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "contacts/ebmseitenregeln.h"
#include "contacts/pv_run_logik.h"
#include "contacts/ui/positionscontainer.h"
#include "frame/context/globale.h"
#include "frame/forms/datumcont.h"
#include "frame/services/tabellenwerte.h"
#include "frame/texts/kalenderblatt.h"
#include "platform/tables/cursor.h"
#include "platform/ui/accessible.h"
#include "platform/uicore/clock.h"

namespace kalvera {

namespace {

// The letter at place i belongs to radio button i, so "S" is Sitzdienst and "P"
// Praxiskonsultation. This order must match texte and the button ids; both saving and filling
// index into it.
const char* const dienstarten = "SFTP";

}  // namespace

erfassungsseite::erfassungsseite(globale& g, pv_run_logik& logik, tables::Workspace& ws, ebmdienste* dienste,
                                 int nummer, QWidget* parent)
    : QWidget(parent), g_(g), logik_(logik), ws_(ws), dienste_(dienste), nummer_(nummer) {
    auto* l = new QGridLayout(this);
    int zeile = 0;
    // zeile is captured by reference, so each ++zeile below moves the following fields down a row.
    // The label takes the given column and the field the next one. The label is returned for
    // callers that need it later, as patzlabel_ does.
    auto beschriftet = [&](const QString& text, QWidget* w, int spalte) {
        auto* label = new QLabel(text, this);
        label->setBuddy(w);
        l->addWidget(label, zeile, spalte);
        l->addWidget(w, zeile, spalte + 1);
        return label;
    };

    // patient
    beschriftet(QStringLiteral("Name:"),
                textfeld(QStringLiteral("Namen"), "namen", QStringLiteral("Namen des Patienten")), 0);
    beschriftet(QString(),
                textfeld(QStringLiteral("vornamen"), "vornamen", QStringLiteral("Vornamen des Patienten")),
                2);
    gebdat_ = ui::named(new QLineEdit(this), QStringLiteral("Gebdat"));
    beschriftet(QStringLiteral("Geb.:"), gebdat_, 4);
    // Waits for the end of the input, because completing the date rewrites the text. setText()
    // does not emit editingFinished, so the handler does not call itself.
    connect(gebdat_, &QLineEdit::editingFinished, this, [this] {
        if (fuellt_) return;
        const int jahr = g_.uhr->today().year();
        datumpruefung p = datumvervollstaendigen(gebdat_->text(), jahr);
        // a two-digit year read into the future belongs to the century before
        const QDate d = geburtsdatumkorrigiert(p.gueltig ? p.datum : QDate(), g_.uhr->today());
        // Input that gives no valid date empties the field, and the invalid date is passed on to
        // the contact as well.
        gebdat_->setText(d.isValid() ? datumstext(d) : QString());
        logik_.kontaktfeld("gebdat", wert(d));
    });
    ++zeile;
    auto* mw = new QWidget(this);
    ui::nameControl(mw, QStringLiteral("Optiongroup2"));
    mw->setToolTip(QStringLiteral("Geschlecht des Patienten"));
    auto* mwl = new QHBoxLayout(mw);
    m_ = ui::named(new QRadioButton(QStringLiteral("m"), mw), QStringLiteral("Option1"), QStringLiteral("m"));
    w_ = ui::named(new QRadioButton(QStringLiteral("w"), mw), QStringLiteral("Option2"), QStringLiteral("w"));
    mwl->addWidget(m_);
    mwl->addWidget(w_);
    geschlechtgruppe_ = new QButtonGroup(this);
    geschlechtgruppe_->addButton(m_);
    geschlechtgruppe_->addButton(w_);
    // A switch fires this for the button going off and for the one going on. Both states are read
    // each time, so the pair is right after the last call.
    connect(geschlechtgruppe_, &QButtonGroup::buttonToggled, this, [this] {
        if (fuellt_) return;
        logik_.seite(nummer_).m = m_->isChecked();
        logik_.seite(nummer_).w = w_->isChecked();
    });
    beschriftet(QString(), mw, 0);
    lfdnr_ = ui::named(new QLineEdit(this), QStringLiteral("lfdnr"));
    lfdnr_->setReadOnly(true);
    lfdnr_->setToolTip(QStringLiteral("Lfd.Nr. (intern)"));
    beschriftet(QStringLiteral("Lfd.Nr.:"), lfdnr_, 2);
    quartal_ = ui::named(new QSpinBox(this), QStringLiteral("quartal"));
    quartal_->setRange(1, 4);
    quartal_->setToolTip(QStringLiteral("Quartal"));
    jahr_ = ui::named(new QSpinBox(this), QStringLiteral("jahr"));
    jahr_->setRange(0, 99);
    jahr_->setToolTip(QStringLiteral("Jahr "));
    auto* qj = new QWidget(this);
    auto* qjl = new QHBoxLayout(qj);
    qjl->setContentsMargins(0, 0, 0, 0);
    qjl->addWidget(quartal_);
    qjl->addWidget(jahr_);
    beschriftet(QString(), qj, 4);
    // The handler gets its own copy of the field name, as the loop variables are gone by the time
    // it runs.
    for (auto [box, feld] : {std::pair{quartal_, "quartal"}, {jahr_, "jahr"}}) {
        connect(box, &QSpinBox::valueChanged, this, [this, f = std::string(feld)](int v) {
            if (!fuellt_) logik_.kontaktfeld(f, tables::Value(v));
        });
    }

    // address and distance
    ++zeile;
    beschriftet(QStringLiteral("Straße:"), textfeld(QStringLiteral("strasse"), "strasse", QString()), 0);
    beschriftet(QString(), textfeld(QStringLiteral("hausnr"), "hausnr", QStringLiteral("Haus Nr. ")), 2);
    ++zeile;
    plz_ = ui::named(new QLineEdit(this), QStringLiteral("Plz"));
    if (nummer_ == 2) plz_->setInputMask(QStringLiteral("99999"));
    connect(plz_, &QLineEdit::textEdited, this, [this](const QString& t) {
        // The postal code is stored as a number, so "01067" becomes 1067 and fuellen() has to put
        // the zero back. An emptied field is stored as 0.
        if (!fuellt_) logik_.kontaktfeld("plz", tables::Value(t.trimmed().toLongLong()));
    });
    beschriftet(QStringLiteral("PLZ,Ort:"), plz_, 0);
    beschriftet(QString(), textfeld(QStringLiteral("ort"), "ort", QStringLiteral("Ort")), 2);
    km_ = ui::named(new QDoubleSpinBox(this), QStringLiteral("km_haus"));
    km_->setRange(0, 1000);
    km_->setDecimals(1);
    km_->setSingleStep(0.1);
    km_->setToolTip(QStringLiteral("Entfernung des Kontaktortes zur Praxis"));
    connect(km_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (fuellt_) return;
        // The value is stored before the signal goes out, so a receiver that reads the contact
        // finds the new distance. The handlers for the patients and the time keep the same order.
        logik_.kontaktfeld("km_haus", tables::Value(v));
        emit wegegeldgeaendert();
    });
    beschriftet(QStringLiteral("km:"), km_, 4);
    patz_ = ui::named(new QSpinBox(this), QStringLiteral("patz"));
    // The number serves as a divisor, so the range starts at 1.
    patz_->setRange(1, 5);
    connect(patz_, &QSpinBox::valueChanged, this, [this](int v) {
        if (fuellt_) return;
        logik_.kontaktfeld("patienten", tables::Value(v));
        emit wegegeldgeaendert();
    });
    ++zeile;
    beschriftet(QStringLiteral("Kasse:"),
                textfeld(QStringLiteral("kasse"), "kasse", QStringLiteral("Krankenkasse des Patienten")), 0);
    beschriftet(QStringLiteral("K.-versi.:"), textfeld(QStringLiteral("kkasse"), "kkasse", QString()), 2);
    patzlabel_ = beschriftet(QStringLiteral("Wegegeldteiler"), patz_, 4);
    ++zeile;
    beschriftet(QStringLiteral("V.-Nr.:"), textfeld(QStringLiteral("versnr"), "versnr", QString()), 0);
    beschriftet(QStringLiteral("Telefon:"), textfeld(QStringLiteral("Text1"), "telefon", QString()), 2);
    ++zeile;
    beschriftet(QStringLiteral("weiterbeh. Arzt"),
                textfeld(QStringLiteral("weiterarzt"), "weit_arzt",
                         QStringLiteral("Namen des weiterbehandelnden Arzt")),
                0);
    beschriftet(
        QStringLiteral("Vertragsarzt"),
        textfeld(QStringLiteral("vertragsarzt"), "vert_arzt", QStringLiteral("Namen des Vertrauensarztes")),
        2);

    // date, time and kind of duty
    ++zeile;
    datum_ = new datumcont(g_, this);
    ui::nameControl(datum_, QStringLiteral("Datumcont1"));
    datum_->setToolTip(QStringLiteral("Datum der Behandlung"));
    // The date is kept as the text shown, without a check or conversion here.
    connect(datum_, &datumcont::textChanged, this, [this](const QString& t) {
        if (!fuellt_) logik_.seite(nummer_).cdatum = t;
    });
    beschriftet(QStringLiteral("Zeit:"), datum_, 0);
    hh_ = ui::named(new QSpinBox(this), QStringLiteral("hh"));
    hh_->setRange(0, 23);
    hh_->setToolTip(QStringLiteral("Stunde des  Kontaktes"));
    mm_ = ui::named(new QSpinBox(this), QStringLiteral("mm"));
    // The range goes one step beyond the hour at both ends, so that the arrows can cross it: 55
    // plus 5 gives 60 and 0 minus 5 gives -5, which the handler below carries into the hour.
    mm_->setRange(-5, 65);
    mm_->setSingleStep(5);
    mm_->setToolTip(QStringLiteral("Minute des Kontaktes"));
    auto* zeit = new QWidget(this);
    auto* zl = new QHBoxLayout(zeit);
    zl->setContentsMargins(0, 0, 0, 0);
    zl->addWidget(hh_);
    zl->addWidget(new QLabel(QStringLiteral(":"), zeit));
    zl->addWidget(mm_);
    beschriftet(QString(), zeit, 2);
    connect(hh_, &QSpinBox::valueChanged, this, [this](int v) {
        if (fuellt_) return;
        logik_.seite(nummer_).hh = v;
        emit wegegeldgeaendert();
    });
    connect(mm_, &QSpinBox::valueChanged, this, [this](int v) {
        if (fuellt_) return;
        // the minute wraps into the hour; the date stays
        const uhrzeit z = minutenueberlauf({hh_->value(), v});
        // The two setValue() calls would start the handlers of both boxes again. With fuellt_ on
        // they return at once, and hour and minute are stored together afterwards, followed by a
        // single signal.
        fuellt_ = true;
        mm_->setValue(z.minute);
        hh_->setValue(z.stunde);
        fuellt_ = false;
        logik_.seite(nummer_).hh = z.stunde;
        logik_.seite(nummer_).mm = z.minute;
        emit wegegeldgeaendert();
    });
    ++zeile;
    auto* art = new QGroupBox(this);
    ui::nameControl(art, QStringLiteral("Optiongroup3"));
    auto* al = new QHBoxLayout(art);
    dienstartgruppe_ = new QButtonGroup(this);
    const QString texte[4] = {QStringLiteral(" Sitzdienst"), QStringLiteral("Fahrdienst"),
                              QStringLiteral("telefonische Beratung"), QStringLiteral("Praxiskonsultation")};
    for (int i = 0; i < 4; ++i) {
        dienstart_[i] =
            ui::named(new QRadioButton(texte[i], art), QStringLiteral("Option%1").arg(i + 1), texte[i]);
        al->addWidget(dienstart_[i]);
        // The id is the index into dienstarten and must stay in the range 0 to 3.
        dienstartgruppe_->addButton(dienstart_[i], i);
    }
    connect(dienstartgruppe_, &QButtonGroup::idToggled, this, [this](int id, bool an) {
        // The signal also comes for the button being switched off; without the check of an, its
        // letter could overwrite the new one.
        if (!fuellt_ && an) logik_.seite(nummer_).dienstart = QLatin1Char(dienstarten[id]);
    });
    l->addWidget(art, zeile, 0, 1, 6);

    // diagnosis
    ++zeile;
    diagedit_ = ui::named(new QPlainTextEdit(this), QStringLiteral("diagedit"));
    diagedit_->setMaximumHeight(60);
    // Unlike textEdited, this signal also fires when code sets the text, so without the check of
    // fuellt_ every filling would write the diagnosis back.
    connect(diagedit_, &QPlainTextEdit::textChanged, this, [this] {
        if (!fuellt_)
            logik_.kontaktfeld("diagnose", tables::Value::memo(diagedit_->toPlainText().toStdString()));
    });
    beschriftet(QStringLiteral("Diagnose:"), diagedit_, 0);

    ++zeile;
    container_ = new positionscontainer(nummer_ == 2 ? gebuehrenordnung::ebm : gebuehrenordnung::goae, this);
    // the page's whole width, the column of the look-up buttons included
    l->addWidget(container_, zeile, 0, 1, 7);
    l->setRowStretch(zeile, 1);
    nachschlageknoepfeanlegen();
}

// Enters the field in textfelder_, the list that fuellen() and feld() go through. Object name and
// table field may differ: "Text1" shows "telefon". A text field created without this method would
// have to be filled and found separately, as gebdat_, plz_ and lfdnr_ are.
QLineEdit* erfassungsseite::textfeld(const QString& name, const std::string& feld, const QString& tooltip) {
    auto* e = ui::named(new QLineEdit(this), name);
    if (!tooltip.isEmpty()) e->setToolTip(tooltip);
    textfelder_.emplace_back(e, feld);
    connect(e, &QLineEdit::textEdited, this, [this, feld](const QString& t) { feldwert(feld, t); });
    return e;
}

void erfassungsseite::feldwert(const std::string& feld, const QString& text) {
    if (!fuellt_) logik_.kontaktfeld(feld, wert(text));
}

// Searches by object name, with upper and lower case significant: "Plz" is found, "plz" is not. An
// unknown name gives null.
QLineEdit* erfassungsseite::feld(const QString& name) const {
    for (const auto& [e, f] : textfelder_)
        if (e->objectName() == name) return e;
    for (QLineEdit* e : {gebdat_, plz_, lfdnr_})
        if (e->objectName() == name) return e;
    return nullptr;
}

void erfassungsseite::fuellen() {
    // Stays on until the look-up fields are filled too; setting spin boxes, buttons and the
    // diagnosis below fires their handlers.
    fuellt_ = true;
    const tables::Cursor& k = logik_.kontakte();
    for (const auto& [e, f] : textfelder_) e->setText(textvon(k, f));
    const QDate geb = datumvon(k, "gebdat");
    gebdat_->setText(geb.isValid() ? datumstext(geb) : QString());
    const long long plz = ganzzahlvon(k, "plz");
    // 1067 is shown as "01067", while 0 counts as no postal code and leaves the field empty.
    plz_->setText(plz ? QString::number(plz).rightJustified(5, QLatin1Char('0')) : QString());
    lfdnr_->setText(QString::number(ganzzahlvon(k, "lfdnr")));
    // A spin box limits the value to its range: a quarter of 0 shows as 1. The stored 0 remains,
    // since fuellt_ blocks the write.
    quartal_->setValue(static_cast<int>(ganzzahlvon(k, "quartal")));
    jahr_->setValue(static_cast<int>(ganzzahlvon(k, "jahr")));
    km_->setValue(zahlvon(k, "km_haus"));
    patz_->setValue(static_cast<int>(std::max(1LL, ganzzahlvon(k, "patienten"))));
    diagedit_->setPlainText(textvon(k, "diagnose"));

    const seitenfelder& f = logik_.seite(nummer_);
    // An exclusive group does not let its checked button be unchecked. Without this, a contact
    // with neither sex or no kind of duty set would go on showing the previous contact's choice.
    for (auto* gruppe : {geschlechtgruppe_, dienstartgruppe_}) gruppe->setExclusive(false);
    m_->setChecked(f.m);
    w_->setChecked(f.w);
    for (int i = 0; i < 4; ++i) dienstart_[i]->setChecked(f.dienstart == QLatin1Char(dienstarten[i]));
    for (auto* gruppe : {geschlechtgruppe_, dienstartgruppe_}) gruppe->setExclusive(true);
    datum_->cdatum()->setText(f.cdatum);
    hh_->setValue(f.hh);
    mm_->setValue(f.mm);
    nachschlagenfuellen();
    fuellt_ = false;
    positionenzeigen();
}

// Replaces the container's rows and totals with what the logic holds now, so a change must be
// stored there before this is called. If the rows cannot be read, the grid is emptied rather than
// left with old ones.
void erfassungsseite::positionenzeigen() {
    auto z = logik_.positionen().zeilen();
    container_->zeilensetzen(z ? std::move(z.value()) : std::vector<positionszeile>{});
    container_->summensetzen(logik_.summen(nummer_), logik_.ckkfaktor);
}

}  // namespace kalvera
