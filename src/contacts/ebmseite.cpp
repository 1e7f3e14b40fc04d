/*
 * Runs the EBM page, on which a contact's patient data, time, diagnosis and billed positions are
 * edited. The constructor builds the widgets; betreten or auffrischen then fills them from logik_,
 * and signals carry later edits back into the contact record or into logik_.seite(2). While laden_
 * is set, the handlers that test it store nothing, so filling the page does not count as editing.
 * Page and popup_ share auswahl_: the buttons open the picker on a code, ebmuebernahme takes the
 * chosen row over, and grid and sums are then read again from logik_.
 */
#include "contacts/ebmseite.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include "contacts/datenfehler.h"
#include "contacts/ebmauswahlfenster.h"
#include "contacts/ebmdienste.h"
#include "contacts/ebmkatalogladen.h"
#include "contacts/ebmschnelltasten.h"
#include "contacts/ebmseitenregeln.h"
#include "contacts/positionsmodell.h"
#include "contacts/pv_run_logik.h"
#include "contacts/tabellenwerte.h"
#include "frame/datumcont.h"
#include "frame/globale.h"
#include "frame/kalenderblatt.h"
#include "platform/tables/cursor.h"
#include "platform/tables/workspace.h"
#include "platform/ui/accessible.h"
#include "platform/ui/clock.h"
#include "platform/ui/dialogs.h"

namespace kalvera {

namespace {

QLineEdit* textfeld(QWidget* parent, const char* name, const QString& tooltip = {}) {
    auto* e = ui::named(new QLineEdit(parent), QString::fromUtf8(name));
    if (!tooltip.isEmpty()) e->setToolTip(tooltip);
    return e;
}

QPushButton* knopf(QWidget* parent, const char* name, const QString& text, const QString& tooltip = {}) {
    auto* b = ui::named(new QPushButton(text, parent), QString::fromUtf8(name), text);
    if (!tooltip.isEmpty()) b->setToolTip(tooltip);
    return b;
}

QLabel* beschriftung(QWidget* parent, const QString& text) { return new QLabel(text, parent); }

QLineEdit* anzeige(QWidget* parent, const char* name, const QString& tooltip) {
    auto* e = textfeld(parent, name, tooltip);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

}  // namespace

// The picker is created first because katalogladen, at the end, calls it. Its signals end in
// ebmuebernahme, with 1 for a take-over and 0 for a cancel. The references g, logik and ws are
// kept and must outlive the page; dienste may be null, and so may fenster, in which case the page
// itself becomes the picker's parent.
ebmseite::ebmseite(globale& g, pv_run_logik& logik, tables::Workspace& ws, ebmdienste* dienste,
                   QWidget* fenster, QWidget* parent)
    : QWidget(parent), g_(g), logik_(logik), ws_(ws), dienste_(dienste) {
    popup_ = new ebmauswahlfenster(auswahl_, fenster ? fenster : this);
    connect(popup_, &ebmauswahlfenster::uebernahme, this, [this] { ebmuebernahme(1); });
    connect(popup_, &ebmauswahlfenster::abbrechen, this, [this] { ebmuebernahme(0); });
    connect(popup_, &ebmauswahlfenster::neu, this, [this] { g_.dialoge->messageBox(ebmneuhinweis()); });
    aufbauen();
    katalogladen();
}

ebmseite::~ebmseite() = default;

// If the alias is not there or reading it fails, auswahl_ keeps the catalogue it had. The popup is
// told in either case, so what it shows agrees with auswahl_.
void ebmseite::katalogladen() {
    if (tables::Cursor* ebm = ws_.cursor("ebm")) {
        auto k = ebmkatalogladen(*ebm);
        if (k) auswahl_.setKatalog(std::move(k).value());
    }
    popup_->katalogneu();
}

// --- layout

void ebmseite::aufbauen() {
    // Works in three stages: create the widgets, place them row by row, then bind and connect
    // them. The connections come last, so the ranges and start values set during creation trigger
    // no handler and write nothing to the record.
    auto* l = new QGridLayout(this);
    l->setContentsMargins(6, 6, 6, 6);
    l->setHorizontalSpacing(6);
    l->setVerticalSpacing(3);

    // patient
    namen_ = textfeld(this, "Namen", QStringLiteral("Namen des Patienten"));
    vornamen_ = textfeld(this, "vornamen", QStringLiteral("Vornamen des Patienten"));
    auto* patientknopf =
        knopf(this, "Command1", QStringLiteral("?"), QStringLiteral("Patientendaten ggf. übernehmen"));
    patientknopf_ = patientknopf;
    patientknopf->setFixedWidth(24);
    auto* geschlechtsbox = ui::named(new QGroupBox(this), QStringLiteral("Optiongroup2"));
    geschlechtsbox->setToolTip(QStringLiteral("Geschlecht des Patienten"));
    geschlecht_ = new QButtonGroup(this);
    // Not exclusive, so a second click on the chosen option clears it and the sex can be left
    // open. The price is that the idClicked handler below has to switch the other option off
    // itself.
    geschlecht_->setExclusive(false);
    {
        auto* gl = new QHBoxLayout(geschlechtsbox);
        gl->setContentsMargins(4, 0, 4, 0);
        const char* texte[] = {"m", "w"};
        for (int i = 0; i < 2; ++i) {
            auto* r = ui::named(new QRadioButton(QString::fromUtf8(texte[i]), geschlechtsbox),
                                QStringLiteral("Option%1").arg(i + 1), QString::fromUtf8(texte[i]));
            geschlecht_->addButton(r, i + 1);
            gl->addWidget(r);
        }
    }
    gebdat_ = textfeld(this, "Gebdat");
    gebdat_->setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    lfdnr_ = textfeld(this, "lfdnr", QStringLiteral("Lfd.Nr. (intern)"));
    lfdnr_->setReadOnly(true);
    quartal_ = ui::named(new QSpinBox(this), QStringLiteral("quartal"));
    quartal_->setRange(1, 4);
    quartal_->setToolTip(QStringLiteral("Quartal"));
    jahr_ = ui::named(new QSpinBox(this), QStringLiteral("jahr"));
    jahr_->setRange(0, 99);
    jahr_->setToolTip(QStringLiteral("Jahr "));

    // address and distance
    strasse_ = textfeld(this, "strasse");
    hausnr_ = textfeld(this, "hausnr", QStringLiteral("Haus Nr. "));
    hausnr_->setFixedWidth(60);
    plz_ = textfeld(this, "Plz");
    plz_->setInputMask(QStringLiteral("99999"));
    plz_->setFixedWidth(60);
    ort_ = textfeld(this, "ort", QStringLiteral("Ort"));
    auto* ortknopf =
        knopf(this, "page1hlocal2", QStringLiteral("?"), QStringLiteral("Ortssuche im Internet "));
    ortknopf->setFixedWidth(24);
    auto* kmknopf =
        knopf(this, "kmpruefen", QStringLiteral("?"), QStringLiteral("km-Angabe im Internet prüfen "));
    kmknopf->setFixedWidth(24);
    auto* infoknopf =
        knopf(this, "Command5", QStringLiteral("Info(ort)"), QStringLiteral("Alle Informationen zum Ort "));
    km_ = ui::named(new QDoubleSpinBox(this), QStringLiteral("km_haus"));
    km_->setRange(0, 1000);
    km_->setDecimals(1);
    km_->setToolTip(QStringLiteral("Entfernung des Kontaktortes zur Praxis"));
    kmspinner_ = ui::named(new QSpinBox(this), QStringLiteral("kmspinner"));
    kmspinner_->setRange(-1000000, 1000000);
    kmspinner_->setFixedWidth(18);
    kmspinner_->setToolTip(QStringLiteral("+/- 100 Meter in der km-Angabe"));
    patz_ = textfeld(this, "patz", QStringLiteral("Patientenzahl beim Hausbesuch (Teiler f. Wegegeld)"));
    // Hidden and placed in no layout row, yet still bound below, so its value is loaded from the
    // record with the other fields.
    patz_->hide();

    // insurer
    kasse_ = textfeld(this, "kasse", QStringLiteral("Krankenkasse des Patienten"));
    auto* kassenknopf = knopf(this, "Command4", QStringLiteral("?"), QStringLiteral("Krankenkasse"));
    kassenknopf->setFixedWidth(24);
    kkasse_ = textfeld(this, "kkasse");
    versnr_ = textfeld(this, "versnr");
    telefon_ = textfeld(this, "Text1");

    // doctors
    weiterarzt_ = textfeld(this, "weiterarzt", QStringLiteral("Namen des weiterbehandelnden Arzt"));
    vertragsarzt_ = textfeld(this, "vertragsarzt", QStringLiteral("Namen des Vertrauensarztes"));
    auto* gleichknopf = knopf(this, "Command2", QStringLiteral("_=_"), QStringLiteral("Namensgleichsetzung"));
    gleichknopf->setFixedWidth(32);

    // date, time, kind of duty
    datum_ = new datumcont(g_, this);
    ui::nameControl(datum_, QStringLiteral("Datumcont1"));
    datum_->setToolTip(QStringLiteral("Datum der Behandlung"));
    datum_->setMinimumSize(datum_->breite, datum_->tfh);
    hh_ = ui::named(new QSpinBox(this), QStringLiteral("hh"));
    hh_->setRange(0, 23);
    hh_->setToolTip(QStringLiteral("Stunde des  Kontaktes"));
    mm_ = ui::named(new QSpinBox(this), QStringLiteral("mm"));
    // The range goes beyond 0 to 59 on purpose: one step of 5 up from 55 gives 60, one down from 0
    // gives -5, and uhrzeitgeaendert then passes such values to minutenueberlauf, which settles
    // hour and minute together. With a range of 0 to 59 the arrows would stop at the full hour.
    mm_->setRange(-5, 65);
    mm_->setSingleStep(5);
    mm_->setToolTip(QStringLiteral("Minute des Kontaktes"));
    auto* dienstbox = ui::named(new QGroupBox(this), QStringLiteral("Optiongroup3"));
    dienstbox->setToolTip(QStringLiteral("Behandlung in der Praxis "));
    dienstart_ = new QButtonGroup(this);
    // Not exclusive, for the same reason as the sex: a contact may have no kind of duty.
    dienstart_->setExclusive(false);
    {
        auto* dl = new QHBoxLayout(dienstbox);
        dl->setContentsMargins(4, 0, 4, 0);
        const char* texte[] = {" Sitzdienst", "Fahrdienst", "telefonische Beratung", "Praxiskonsultation"};
        for (int i = 0; i < 4; ++i) {
            auto* r = ui::named(new QRadioButton(QString::fromUtf8(texte[i]), dienstbox),
                                QStringLiteral("Option%1").arg(i + 1), QString::fromUtf8(texte[i]).trimmed());
            if (i == 3) r->setToolTip(QStringLiteral("Behandlung in der Praxis "));
            dienstart_->addButton(r, i + 1);
            dl->addWidget(r);
        }
    }

    // emergency fee: none is collected from 2013 on
    nfgbetrag_ = textfeld(this, "nfgbetrag", QStringLiteral("Betrag der  Notfall/Praxisgebühr"));
    nfgbetrag_->setReadOnly(true);
    nfgbegruendung_ = textfeld(this, "nfgbegruendung", QStringLiteral("Begründung zu Notfall-/Praxisgebühr"));
    auto* label7 =
        ui::named(new QLabel(QStringLiteral(" Euro- NF-/Praxisgebühr:"), this), QStringLiteral("Label7"));
    // The fee widgets are hidden but still alive: felderladen fills them, and gebuehrleeren
    // empties them together with their record fields.
    nfgbetrag_->hide();
    nfgbegruendung_->hide();
    label7->hide();

    // diagnosis
    diagnose_ = ui::named(new QPlainTextEdit(this), QStringLiteral("diagedit"));
    diagnose_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    diagnose_->setFixedHeight(54);
    lastdiagnose_ =
        knopf(this, "lastdiagnose", QStringLiteral("...?"), QStringLiteral("letzte Diagnose des Patienten"));
    lastdiagnose_->hide();
    auto* icdknopf =
        knopf(this, "Command3", QStringLiteral("ICD"), QStringLiteral("Diagnoseunterstützung auf Basis ICD"));
    auto* dimdi =
        knopf(this, "DIMDI", QStringLiteral("DIMDI"), QStringLiteral("Online ICD10 -2010 des DIMDI "));

    int r = 0;
    // Adds one labelled row and moves r on by one, so the order of the calls below is the order on
    // the page. The stretch at the end keeps the widgets to the left.
    auto zeile = [&](const QString& text, std::initializer_list<QWidget*> w) {
        l->addWidget(beschriftung(this, text), r, 0);
        auto* h = new QHBoxLayout;
        for (QWidget* x : w) h->addWidget(x);
        h->addStretch();
        l->addLayout(h, r, 1);
        ++r;
    };
    zeile(QStringLiteral("Name:"),
          {namen_, vornamen_, patientknopf, geschlechtsbox, gebdat_, lfdnr_, quartal_, jahr_});
    zeile(QStringLiteral("Straße:"),
          {strasse_, hausnr_, beschriftung(this, QStringLiteral("Tel.:")), telefon_});
    zeile(QStringLiteral("PLZ,Ort:"), {plz_, ort_, ortknopf, beschriftung(this, QStringLiteral("km:")), km_,
                                       kmspinner_, kmknopf, infoknopf});
    zeile(QStringLiteral("Kasse:"), {kasse_, kassenknopf, beschriftung(this, QStringLiteral("K.-versi.:")),
                                     kkasse_, beschriftung(this, QStringLiteral("V.-Nr.:")), versnr_});
    zeile(QStringLiteral("weiterbeh. Arzt"),
          {weiterarzt_, gleichknopf, beschriftung(this, QStringLiteral("Vertragsarzt")), vertragsarzt_});
    zeile(QStringLiteral("Zeit:"), {datum_, hh_, beschriftung(this, QStringLiteral(":")), mm_, dienstbox,
                                    label7, nfgbetrag_, nfgbegruendung_});
    {
        l->addWidget(beschriftung(this, QStringLiteral("Diagnose:")), r, 0, Qt::AlignTop);
        auto* h = new QHBoxLayout;
        h->addWidget(diagnose_, 1);
        auto* v = new QVBoxLayout;
        v->addWidget(lastdiagnose_);
        v->addWidget(icdknopf);
        v->addWidget(dimdi);
        v->addStretch();
        h->addLayout(v);
        l->addLayout(h, r, 1);
        ++r;
    }
    l->addWidget(containeraufbauen(), r, 0, 1, 2);
    l->setRowStretch(r, 1);
    l->setColumnStretch(1, 1);

    // Pairs each line edit with its record field; the names differ in places, as with weiterarzt_
    // and weit_arzt. Both loading and storing run off this list, so a plain text field added here
    // needs no further code. Dates, numbers and the postcode are handled separately because they
    // need conversion.
    for (auto [e, f] : {std::pair{namen_, "namen"},
                        {vornamen_, "vornamen"},
                        {strasse_, "strasse"},
                        {hausnr_, "hausnr"},
                        {ort_, "ort"},
                        {kasse_, "kasse"},
                        {kkasse_, "kkasse"},
                        {versnr_, "versnr"},
                        {telefon_, "telefon"},
                        {weiterarzt_, "weit_arzt"},
                        {vertragsarzt_, "vert_arzt"},
                        {nfgbegruendung_, "nf_grund"},
                        {patz_, "patienten"}})
        feldbinden(e, f);

    // --- behaviour
    connect(patientknopf, &QPushButton::clicked, this,
            [this] { emit patientensuche(namen_->text().trimmed()); });
    // idClicked fires for clicks by the user but not for setChecked, so switching the other option
    // off does not call this again. Both flags are then read from the buttons, which also covers a
    // click that cleared the choice.
    connect(geschlecht_, &QButtonGroup::idClicked, this, [this](int id) {
        // two options, one choice
        geschlecht_->button(id == 1 ? 2 : 1)->setChecked(false);
        logik_.seite(2).m = geschlecht_->button(1)->isChecked();
        logik_.seite(2).w = geschlecht_->button(2)->isChecked();
    });
    connect(dienstart_, &QButtonGroup::idClicked, this, [this](int id) {
        for (int i = 1; i <= 4; ++i)
            if (i != id) dienstart_->button(i)->setChecked(false);
        // The button's id picks the letter: 1 gives S, 2 F, 3 T and 4 P. A click that cleared the
        // option stores a null QChar. felderladen uses the same string the other way round, so the
        // order of the letters and of the buttons must stay in step.
        logik_.seite(2).dienstart =
            dienstart_->button(id)->isChecked() ? QStringLiteral("SFTP").at(id - 1) : QChar();
    });
    connect(gebdat_, &QLineEdit::textEdited, this, [this] { gebuehrleeren(); });
    connect(gebdat_, &QLineEdit::editingFinished, this, [this] {
        if (laden_) return;
        const QDate heute = g_.uhr->today();
        // A short entry is completed with the help of the current year and then corrected against
        // today. A valid result replaces the typed text; an invalid one leaves the text standing,
        // while the record receives the value of an invalid date.
        const datumpruefung p = datumvervollstaendigen(gebdat_->text(), heute.year());
        QDate d = p.gueltig ? geburtsdatumkorrigiert(p.datum, heute) : QDate();
        if (d.isValid()) gebdat_->setText(datumstext(d));
        logik_.kontakte().replace("gebdat", wert(d));
    });
    connect(quartal_, &QSpinBox::valueChanged, this, [this](int v) {
        if (!laden_) logik_.kontakte().replace("quartal", tables::Value(v));
    });
    connect(jahr_, &QSpinBox::valueChanged, this, [this](int v) {
        if (!laden_) logik_.kontakte().replace("jahr", tables::Value(v));
    });
    connect(strasse_, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Fires when the trimmed text is exactly four characters long, so typing on to a fifth
        // does not start the search again. textEdited ignores setText, so a street filled in by
        // the program starts none either.
        if (g_.autostr && t.trimmed().size() == 4) emit strassensuche(t.trimmed(), strasse_, hausnr_);
    });
    // textEdited reports typing and not setText, which is why this needs no test of laden_. Code
    // that sets the postcode itself has to write the record too, as eventFilter does.
    connect(plz_, &QLineEdit::textEdited, this,
            [this] { logik_.kontakte().replace("plz", tables::Value(plzwert())); });
    connect(ort_, &QLineEdit::textEdited, this,
            [this] { emit ortsliste(plzwert(), ort_, datum_->cdatum()); });
    connect(ort_, &QLineEdit::editingFinished, this, [this] {
        // A single character is too short to be checked as a place.
        if (ort_->text().trimmed().size() > 1) emit ortpruefen(ort_->text().trimmed(), ort_);
    });
    plz_->installEventFilter(this);
    ort_->installEventFilter(this);
    diagnose_->installEventFilter(this);
    nfgbegruendung_->installEventFilter(this);
    connect(ortknopf, &QPushButton::clicked, this, [this] {
        // Without services this button does nothing, and so do the two after it.
        if (dienste_) dienste_->ortsuche(plzwert(), ort_->text());
    });
    connect(kmknopf, &QPushButton::clicked, this, [this] {
        if (dienste_) dienste_->kmpruefung(plzwert(), ort_->text(), strasse_->text(), hausnr_->text());
    });
    connect(infoknopf, &QPushButton::clicked, this, [this] {
        if (dienste_) dienste_->ortsinfo(ort_->text());
    });
    connect(km_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (!laden_) logik_.kontakte().replace("km_haus", tables::Value(v));
    });
    connect(kmspinner_, &QSpinBox::valueChanged, this, [this](int v) {
        // The spinner's own value means nothing; what counts is its distance from the last one
        // seen. Going from 3 to 5 gives two steps and adds 0.2 km. Setting km_ fires its
        // valueChanged, which stores the new distance, and km_ itself holds the result within 0 to
        // 1000.
        const int schritte = v - kmschritt_;
        kmschritt_ = v;
        km_->setValue(km_->value() + 0.1 * schritte);
    });
    connect(kassenknopf, &QPushButton::clicked, this, [this, kassenknopf] {
        // The list is to open at the button's lower right corner, 25 pixels further down, given in
        // coordinates of the window and not of the page.
        emit kassenliste(
            kkasse_, kassenknopf->mapTo(window(), QPoint(kassenknopf->width(), kassenknopf->height() + 25)));
    });
    connect(weiterarzt_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (!t.trimmed().isEmpty()) emit arztsuche(t.trimmed(), weiterarzt_, vertragsarzt_);
    });
    connect(vertragsarzt_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (!t.trimmed().isEmpty()) emit arztsuche(t.trimmed(), vertragsarzt_, anfuegen_);
    });
    connect(gleichknopf, &QPushButton::clicked, this, [this] {
        // Both names go in and come back as a pair; a field is touched only if its name came back
        // different, which leaves the cursor position in the other one alone.
        const aerztenamen a = namensgleichsetzung({weiterarzt_->text(), vertragsarzt_->text()});
        if (a.weiterarzt != weiterarzt_->text()) {
            weiterarzt_->setText(a.weiterarzt);
            feldschreiben("weit_arzt", a.weiterarzt);
        }
        if (a.vertragsarzt != vertragsarzt_->text()) {
            vertragsarzt_->setText(a.vertragsarzt);
            feldschreiben("vert_arzt", a.vertragsarzt);
        }
    });
    connect(datum_, &datumcont::textChanged, this, [this](const QString& t) {
        // The page's date text follows each change at once. Fee and reason do not survive a new
        // date, except while loading, when gebuehrleeren returns without doing anything.
        logik_.seite(2).cdatum = t;
        gebuehrleeren();
    });
    datum_->cdatum()->installEventFilter(this);
    // The argument tells whether the minute changed, since only a minute can run over into the
    // hour.
    connect(hh_, &QSpinBox::valueChanged, this, [this] { uhrzeitgeaendert(false); });
    connect(mm_, &QSpinBox::valueChanged, this, [this] { uhrzeitgeaendert(true); });
    connect(diagnose_, &QPlainTextEdit::textChanged, this, [this] {
        // textChanged also fires for text set by the program, so a diagnosis inserted by a helper
        // is stored as well; the flag shuts out the text coming from the record itself.
        if (!laden_)
            logik_.kontakte().replace("diagnose",
                                      tables::Value::memo(diagnose_->toPlainText().toStdString()));
    });
    connect(icdknopf, &QPushButton::clicked, this, [this] { emit icdeingabe(diagnose_); });
    connect(dimdi, &QPushButton::clicked, this, [this] { emit icdkatalog(); });
    patientknopf->installEventFilter(this);
    connect(lastdiagnose_, &QPushButton::clicked, this, [this] { letztediagnosezeigen(); });
}

QWidget* ebmseite::containeraufbauen() {
    auto* c = ui::named(new QWidget(this), QStringLiteral("Container1"));
    auto* l = new QGridLayout(c);
    l->setContentsMargins(0, 4, 0, 0);

    modell_ = new positionsmodell(this);
    grid_ = ui::named(new QTableView(c), QStringLiteral("Grid1"));
    grid_->setModel(modell_);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    // An edited cell saves its own row at once. The totals depend on the count, so a change in
    // that column recalculates everything, while an edit in another column leaves the sums as they
    // are.
    modell_->beiaenderung = [this](const positionszeile& z, int spalte) {
        logik_.positionen().schreiben({z});
        if (spalte == positionsmodell::anz) berechnen();
    };

    // Control names repeat between page and container: Command1 is the patient button there and
    // this button here. A search by name has to start at Container1 to find the right one.
    auto* anfuegen = knopf(c, "Command1", QStringLiteral("anfügen"));
    anfuegen_ = anfuegen;
    auto* loeschen =
        knopf(c, "Command2", QStringLiteral("Löschen"), QStringLiteral("Löschen der ausgewählten Position"));
    auto* umnummern =
        knopf(c, "Command12", QStringLiteral("Nr."), QStringLiteral("neue Positionsnummer zuordnen"));
    auto* text = knopf(c, "Textanfuegen", QStringLiteral("anf.Text"));
    auto* ok = knopf(c, "okspeichern", QStringLiteral("ok &&  speichern"));
    auto* neu =
        knopf(c, "berechnen", QStringLiteral("neu berechnen "), QStringLiteral("Datenblatt neu berechnen "));
    neu->hide();
    check1_ = ui::named(new QCheckBox(c), QStringLiteral("Check1"));
    check1_->setToolTip(QStringLiteral("KBV-Hilfe beibehalten/ zukünftig unterdrücken"));
    ctpkt_ = anzeige(c, "ct_pkt", QStringLiteral("Punktwert in  Ct"));
    summepos_ = anzeige(c, "summepos", QStringLiteral("Summe der Beträge"));
    summeergebnis1_ = anzeige(c, "summeergebnis1", QStringLiteral("Summe  Anz*Betrag"));
    summeergebnis2_ = anzeige(c, "summeergebnis2", QStringLiteral("Summe Ergebnis2"));
    for (QLineEdit* e : {ctpkt_, summepos_, summeergebnis1_, summeergebnis2_}) e->setFixedWidth(80);

    auto* knoepfe = new QVBoxLayout;
    for (QPushButton* b : {anfuegen, loeschen, umnummern, text, ok}) knoepfe->addWidget(b);
    knoepfe->addWidget(check1_);
    knoepfe->addStretch();

    auto* schnell = new QHBoxLayout;
    schnell->setSpacing(2);
    const auto& tasten = ebmschnelltasten();
    for (int i = 0; i < static_cast<int>(tasten.size()); ++i) {
        auto* b = knopf(c, tasten[static_cast<size_t>(i)].name, tasten[static_cast<size_t>(i)].beschriftung,
                        tasten[static_cast<size_t>(i)].tooltip);
        b->setMinimumWidth(40);
        // The index is captured rather than the entry; schnelltaste looks it up in the same table,
        // whose order does not change while the program runs.
        connect(b, &QPushButton::clicked, this, [this, i] { schnelltaste(i); });
        schnell->addWidget(b);
    }
    command4022_ = knopf(c, "Command4022", QStringLiteral("4022..."), QStringLiteral("Wegegelder "));
    connect(command4022_, &QPushButton::clicked, this, [this] {
        // The hour is read at the moment of the click, so the prefix fits the time now on the
        // page: 14 searches 4022, 22 searches 40228. Unlike the quick keys, no automatic take-over
        // follows; the picker stays up until the user chooses or cancels.
        const wegegeldsuche w = ebmwegegeldsuche(hh_->value());
        command4022_->setText(w.beschriftung);
        auswahl_.setLastcebmkey(logik_.lastcebmkey);
        wegegeldtastedruecken(hh_->value(), auswahl_, *g_.dialoge);
        popup_->anzeigen(zeitkm());
        popup_->move(mapTo(window(), QPoint(0, 0)));
    });
    schnell->addWidget(command4022_);
    schnell->addStretch();

    auto* summen = new QHBoxLayout;
    summen->addStretch();
    summen->addWidget(beschriftung(c, QStringLiteral("Punktwert:")));
    summen->addWidget(ctpkt_);
    summen->addWidget(ui::named(new QLabel(QStringLiteral("Pos."), c), QStringLiteral("Label1")));
    summen->addWidget(summepos_);
    summen->addWidget(summeergebnis1_);
    summen->addWidget(summeergebnis2_);

    l->addWidget(grid_, 0, 0);
    l->addLayout(knoepfe, 0, 1);
    l->addLayout(summen, 1, 0);
    l->addLayout(schnell, 2, 0, 1, 2);

    // An empty code without automatic take-over opens the picker for a free choice.
    connect(anfuegen, &QPushButton::clicked, this, [this] { ebmeingabe(QString(), false); });
    connect(loeschen, &QPushButton::clicked, this, [this] {
        grid_->setFocus();
        const QModelIndex i = grid_->currentIndex();
        // Rows are deleted by position number, not by grid row, because the two need not agree.
        // Without a current row the number passed is 0. Grid and sums are read again afterwards,
        // as both may have changed.
        const int p = i.isValid() ? modell_->zeilen()[static_cast<size_t>(i.row())].pos : 0;
        logik_.positionloeschen(p);
        positionenladen();
        summenladen();
    });
    connect(umnummern, &QPushButton::clicked, this, [this] {
        ebmverbergen();
        grid_->setFocus();
        emit neuposition();
    });
    // 99999 is the marker by which ebmuebernahme adds a text row without using the picker.
    connect(text, &QPushButton::clicked, this, [this] { ebmuebernahme(99999); });
    connect(ok, &QPushButton::clicked, this, [this] {
        ebmverbergen();
        emit speichern();
    });
    connect(neu, &QPushButton::clicked, this, [this] { berechnen(); });
    // Has to come after setModel, because the header has no columns to size or hide before that.
    page2einstellen();
    return c;
}

void ebmseite::page2einstellen() {
    grid_->setColumnWidth(positionsmodell::pos, 36);
    // The code column is hidden from view only; the rows in the model still carry the key.
    grid_->setColumnHidden(positionsmodell::ckey, true);
    grid_->setColumnWidth(positionsmodell::anz, 40);
    grid_->setColumnWidth(positionsmodell::pkt, 60);
    grid_->setColumnWidth(positionsmodell::betrag, 70);
    grid_->setColumnWidth(positionsmodell::ergebnis1, 80);
    grid_->horizontalHeader()->setSectionResizeMode(positionsmodell::postext, QHeaderView::Stretch);
}

// --- fields

void ebmseite::feldbinden(QLineEdit* e, const char* feld) {
    // The lambda keeps the pointer feld for as long as the page lives, so callers must pass a
    // string literal or something equally lasting. textChanged is used instead of textEdited so
    // that names, places or insurers filled in by a search are stored too.
    bindungen_.emplace_back(e, feld);
    connect(e, &QLineEdit::textChanged, this, [this, feld](const QString& t) {
        if (!laden_) feldschreiben(feld, t);
    });
}

// Writes one field of the current contact. With the cursor at the end there is no record to write
// to, and the text is dropped. The field patienten is numeric and needs its own branch: " 3 " is
// stored as 3, and text that is not a number as 0.
void ebmseite::feldschreiben(const char* feld, const QString& text) {
    tables::Cursor& k = logik_.kontakte();
    if (k.eof()) return;
    if (std::string_view(feld) == "patienten") {
        k.replace(feld, tables::Value(text.trimmed().toLongLong()));
        return;
    }
    k.replace(feld, wert(text));
}

// Called when the birth date or the contact date changes. It empties the widgets and sets amount
// and reason in the record in one replace, so display and data agree. During loading it must do
// nothing, or filling in the date would wipe the stored fee.
void ebmseite::gebuehrleeren() {
    if (laden_) return;
    nfgbetrag_->clear();
    nfgbegruendung_->clear();
    logik_.kontakte().replace({{"nf_gebuehr", tables::Value(0.0)}, {"nf_grund", wert(QString())}});
}

// An empty or unreadable postcode gives 0, the same value felderladen shows as an empty field.
long long ebmseite::plzwert() const { return plz_->text().trimmed().toLongLong(); }

void ebmseite::felderladen() {
    // Must be set before the first widget is filled and reset after the last. Otherwise the bound
    // fields would write back while loading, and setting the hour would store the old minute still
    // on the page in seite(2) before f.mm is read.
    laden_ = true;
    const tables::Cursor& k = logik_.kontakte();
    // Runs through the pairs collected by feldbinden; patienten is shown as a whole number, the
    // others as text.
    for (auto& [e, f] : bindungen_) {
        if (std::string_view(f) == "patienten")
            e->setText(QString::number(ganzzahlvon(k, f)));
        else
            e->setText(textvon(k, f));
    }
    const QDate geb = datumvon(k, "gebdat");
    gebdat_->setText(geb.isValid() ? datumstext(geb) : QString());
    lfdnr_->setText(QString::number(ganzzahlvon(k, "lfdnr")));
    quartal_->setValue(static_cast<int>(ganzzahlvon(k, "quartal")));
    jahr_->setValue(static_cast<int>(ganzzahlvon(k, "jahr")));
    const long long plz = ganzzahlvon(k, "plz");
    // Stored as a number, the postcode loses its leading zero and gets it back here: 1067 is shown
    // as 01067. A stored 0 means no postcode and leaves the field empty.
    plz_->setText(plz ? QString::number(plz).rightJustified(5, QLatin1Char('0')) : QString());
    km_->setValue(zahlvon(k, "km_haus"));
    const double nfg = zahlvon(k, "nf_gebuehr");
    // An amount of zero is shown as an empty field, not as 0.
    nfgbetrag_->setText(nfg ? betragstext(nfg) : QString());
    diagnose_->setPlainText(textvon(k, "diagnose"));

    const seitenfelder& f = logik_.seite(2);
    geschlecht_->button(1)->setChecked(f.m);
    geschlecht_->button(2)->setChecked(f.w);
    // Reverses the mapping of the duty handler: F checks button 2 and unchecks the rest, and a
    // null QChar leaves all four unchecked.
    for (int i = 1; i <= 4; ++i)
        dienstart_->button(i)->setChecked(f.dienstart == QStringLiteral("SFTP").at(i - 1));
    datum_->cdatum()->setText(f.cdatum);
    hh_->setValue(f.hh);
    mm_->setValue(f.mm);
    // Four decimals with a decimal comma, so 10.5 is shown as 10,5000. Without a parameter record
    // the field keeps its former text.
    if (const tables::Cursor* p = &logik_.parametertabelle(); !p->eof())
        ctpkt_->setText(
            QString::number(zahlvon(*p, "ct_punkt"), 'f', 4).replace(QLatin1Char('.'), QLatin1Char(',')));
    laden_ = false;
}

// Brings a changed time into seite(2). After a change of the minute, hour and minute first pass
// through minutenueberlauf, and the spin boxes are set to its result before anything is stored, so
// the page data receive the settled time.
void ebmseite::uhrzeitgeaendert(bool minute) {
    if (laden_) return;
    if (minute) {
        const uhrzeit z = minutenueberlauf({hh_->value(), mm_->value()});
        if (z.minute != mm_->value() || z.stunde != hh_->value()) {
            // Both setValue calls fire valueChanged and would enter this method again. With the
            // flag set those calls return at once, and no half-corrected pair, such as the new
            // hour with the old minute, gets stored.
            laden_ = true;
            hh_->setValue(z.stunde);
            mm_->setValue(z.minute);
            laden_ = false;
        }
    }
    logik_.seite(2).hh = hh_->value();
    logik_.seite(2).mm = mm_->value();
    // The caption changes with the hour only while this page is the active one. This also replaces
    // the caption set by the last press of the travel-fee key.
    if (logik_.aktiveseite() == 2) command4022_->setText(wegegeldbeschriftung(hh_->value()));
}

// Watches the focus and keys of a few fields to offer help at the right moment. Apart from the
// down key in the place field, events are passed on to QWidget, so the fields behave as usual. A
// further field needs installEventFilter in aufbauen as well as a branch here.
bool ebmseite::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        if (o == plz_ && plz_->text().trimmed().isEmpty()) {
            // the practice's postcode as the default
            const long long p = ganzzahlvon(logik_.parametertabelle(), "plz");
            if (p) {
                // setText does not emit textEdited, so the default would stay out of the record
                // without the replace that follows.
                plz_->setText(QString::number(p).rightJustified(5, QLatin1Char('0')));
                logik_.kontakte().replace("plz", tables::Value(p));
            }
        } else if (o == ort_) {
            emit ortsliste(plzwert(), ort_, datum_->cdatum());
        } else if (o == diagnose_ && diagnose_->toPlainText().trimmed().isEmpty()) {
            // Help opens on entering an empty diagnosis; one that holds text is left for editing
            // by hand.
            emit icdeingabe(diagnose_);
        } else if (o == nfgbegruendung_ && nfgbegruendung_->text().isEmpty()) {
            emit nfgeingabe(nfgbegruendung_->text(), nfgbetrag_, nfgbegruendung_);
        }
    } else if (e->type() == QEvent::FocusOut && o == patientknopf_) {
        // The button for the last diagnosis appears, or disappears, when the focus leaves the
        // patient button, depending on whether earlier data were found by then.
        lastdiagnose_->setVisible(logik_.lastdata);
    } else if (e->type() == QEvent::FocusOut && o == datum_->cdatum()) {
        // Taken over when the field is left, so kdatumstring gets the finished entry and not each
        // keystroke, as cdatum does.
        logik_.kdatumstring = datum_->cdatum()->text();
    } else if (e->type() == QEvent::KeyPress && o == ort_ &&
               static_cast<QKeyEvent*>(e)->key() == Qt::Key_Down) {
        emit ortslistefokus();
        // Swallows the key, so the place field does not act on it as well once the list has been
        // asked to take the focus.
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// --- entering the page

void ebmseite::betreten() {
    // Hidden on entry, because lastdata may still stem from the patient before; leaving the
    // patient button decides anew.
    lastdiagnose_->setVisible(false);
    auffrischen();
    grid_->scrollToTop();
    // The current row is set after the rows are loaded, and the focus goes to the name last, so
    // typing starts there and not in the grid.
    if (!modell_->zeilen().empty()) grid_->setCurrentIndex(modell_->index(0, positionsmodell::postext));
    namen_->setFocus();
}

// Reads everything on the page again without touching the focus, which sets it apart from
// betreten.
void ebmseite::auffrischen() {
    felderladen();
    positionenladen();
    summenladen();
}

void ebmseite::positionenladen() {
    // The row is remembered before the model gets its new rows, since the grid may lose its
    // current index with them. It is restored by place, not by position number: after deleting the
    // row in the middle of three, the former third is current. If the last row was deleted,
    // nothing is restored.
    const int zeile = grid_->currentIndex().row();
    auto z = logik_.positionen().zeilen();
    // If the positions cannot be read, the grid is emptied rather than left showing old rows.
    modell_->setZeilen(z ? std::move(z).value() : std::vector<positionszeile>{});
    if (zeile >= 0 && zeile < modell_->rowCount())
        grid_->setCurrentIndex(modell_->index(zeile, positionsmodell::postext));
}

void ebmseite::summenladen() {
    // The sums come ready as text from logik_; nothing is added up here, so whoever changes
    // positions has to call this afterwards.
    const summenanzeige& s = logik_.summen(2);
    summepos_->setText(s.summepos);
    summeergebnis1_->setText(s.summeergebnis1);
    summeergebnis2_->setText(s.summeergebnis2);
}

void ebmseite::berechnen() {
    // Read before the reload, for the same reason as in positionenladen. That method already
    // restores the row, but on the text column; here the count column is chosen, so the user can
    // go on entering counts.
    const int zeile = grid_->currentIndex().row();
    logik_.positionenneuberechnen();
    positionenladen();
    summenladen();
    if (zeile >= 0 && zeile < modell_->rowCount()) {
        grid_->setCurrentIndex(modell_->index(zeile, positionsmodell::anz));
    } else {
        ui::Message m;
        // Without a current row zeile is -1, and the text reads 0.
        m.text = QString::number(zeile + 1);
        m.title = QStringLiteral("berechnen satz <0");
        m.timeoutMs = 3;
        g_.dialoge->messageBox(m);
    }
    grid_->setFocus();
}

// --- the picker

QString ebmseite::zeitkm() const {
    // Built from what the fields show at the moment, not from the record, so an entry just typed
    // already counts.
    return zeitkmhinweis(kontaktdatumaus(datum_->cdatum()->text()), hh_->value(), mm_->value(), km_->value());
}

void ebmseite::ebmeingabe(const QString& s, bool automatik) {
    // The last code taken over lives in logik_ and has to be copied into auswahl_ before the
    // picker opens; ebmuebernahme carries it back. The other two ways of opening the picker do the
    // same.
    auswahl_.setLastcebmkey(logik_.lastcebmkey);
    auswahl_.eingabe(s, automatik);
    popup_->anzeigen(zeitkm());
    popup_->move(mapTo(window(), QPoint(0, 0)));
    // The picker is already on show at this point. If the take-over goes through at once,
    // ebmuebernahme parks it again; if the result is still open, it simply stays up for the user.
    if (auswahl_.automatiknehmen()) ebmuebernahme(1);
}

void ebmseite::schnelltaste(int index) {
    const ebmschnelltaste& t = ebmschnelltasten()[static_cast<size_t>(index)];
    auswahl_.setLastcebmkey(logik_.lastcebmkey);
    // The points of 01210 hold for the date of the contact being entered, as the date field shows it now.
    const double punkte =
        dienste_ && t.code == QStringLiteral("01210") ? dienste_->modify1210(datum_->cdatum()->text()) : 0;
    // The answer is false for a code missing from the catalogue and for keys without automatic
    // take-over, such as 1205. The picker is shown in both cases and waits for a choice by hand.
    const bool automatik = schnelltastedruecken(t, auswahl_, punkte, *g_.dialoge);
    popup_->anzeigen(zeitkm());
    popup_->move(mapTo(window(), QPoint(0, 0)));
    if (automatik && auswahl_.automatiknehmen()) ebmuebernahme(1);
}

// All ways out of the picker end here. 0 cancels and changes no position, 99999 adds a text row,
// and other values take over the current row of auswahl_; the number itself does not select a row.
void ebmseite::ebmuebernahme(int satznr) {
    if (satznr == 0) {
        auswahl_.abbrechen();
        popup_->parken();
        return;
    }
    if (satznr == 99999) {
        auto z = logik_.positionen().zeilen();
        // The text row is derived from the present rows and the contact's number. It passes no
        // check and leaves the picker alone, and the new last row becomes current so that its text
        // can be typed straight away.
        logik_.positionanfuegen(
            ebmtextzeile(z ? *z : std::vector<positionszeile>{}, ganzzahlvon(logik_.kontakte(), "lfdnr")));
        positionenladen();
        const int letzte = modell_->rowCount() - 1;
        grid_->setFocus();
        if (letzte >= 0) grid_->setCurrentIndex(modell_->index(letzte, positionsmodell::postext));
        return;
    }
    // The rule book page is looked up while the row to be taken over is still the current one. The
    // sidebar is served only if a callback is set and a page results; the state of check1_ goes
    // into that lookup.
    if (const ebmzeile* z = auswahl_.aktuellezeile(); z && seitenleiste) {
        if (auto seite = ebmregelbuchseite(auswahl_.katalog(), z->cebmkey, check1_->isChecked()))
            seitenleiste(*seite);
    }
    auto zeilen = logik_.positionen().zeilen();
    const ebmkontakt kontakt{ganzzahlvon(logik_.kontakte(), "lfdnr"),
                             zahlvon(logik_.parametertabelle(), "ct_punkt")};
    // uebernahme gets the working rows to check against and the dialogs for its questions, but it
    // adds nothing itself. It hands back the new row, if there is one, and whether the picker is
    // to stay open.
    const ebmuebernahmeergebnis e =
        auswahl_.uebernahme(zeilen ? *zeilen : std::vector<positionszeile>{}, kontakt, *g_.dialoge);
    if (e.neuezeile) {
        logik_.positionanfuegen(*e.neuezeile);
        // Carried back only when a row was really added, so a refused code does not become the
        // last one used.
        logik_.lastcebmkey = auswahl_.lastcebmkey();
    }
    positionenladen();
    summenladen();
    // Decided after grid and sums are up to date, so a picker that stays open stands beside the
    // current positions.
    if (e.offen) {
        popup_->anzeigen(zeitkm());
    } else {
        popup_->parken();
    }
}

// Puts the picker away when another action of the page takes over. It calls verbergen, whereas the
// cancel button goes through abbrechen; state and window have to change together in both.
void ebmseite::ebmverbergen() {
    auswahl_.verbergen();
    popup_->parken();
}

// Clears auswahl_ alone; the next opening copies logik_.lastcebmkey into it again, so that one has
// to be reset by its owner.
void ebmseite::lastwertezuruecksetzen() { auswahl_.setLastcebmkey(QString()); }

void ebmseite::letztediagnosezeigen() {
    tables::Cursor* historie = ws_.cursor("kontakte1");
    // Earlier data must have been found, and the history must be open and stand on a record;
    // otherwise the user gets a message and the diagnosis stays as it is.
    if (!logik_.lastdata || !historie || historie->eof()) {
        ui::Message m;
        m.text = QStringLiteral("keine Diagnose verfügbar");
        g_.dialoge->messageBox(m);
        return;
    }
    const QString text =
        letztediagnose(zeitpunktvon(*historie, "zeitpunkt"), textvon(*historie, "diagnose"),
                       datumvon(logik_.kontakte(), "gebdat"), diagnose_->toPlainText(), g_.uhr->today());
    // The present text goes into letztediagnose, so the result can replace the whole field.
    // setPlainText fires textChanged, and that stores the diagnosis in the record. Selecting it
    // all lets the user overwrite it by typing.
    diagnose_->setPlainText(text);
    diagnose_->selectAll();
    // Hidden after use, so the diagnosis is not inserted twice; it can return when the focus next
    // leaves the patient button.
    lastdiagnose_->hide();
    g_.dialoge->waitWindow(QStringLiteral("einmal reicht!"), 100);
}

}  // namespace kalvera
