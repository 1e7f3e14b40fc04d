/*
 * Builds the log-on window in code and keeps it in step with the logic object `anmeld`, which
 * makes the decisions. Typing and clicks go from the controls into that object, and auffrischen()
 * carries its state back to the controls. ausfuehren() is the entry: it makes sure a database is
 * open for the texts, creates the window, calls starten() and runs the window modally only if that
 * returns true. The constructor sets up the workspace first, then the logic, then the controls,
 * since each step uses the one before.
 */
#include "frame/logon/anmeldfenster.h"

#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include "daten/texttabellen.h"
#include "frame/context/globale.h"
#include "frame/forms/blasen.h"
#include "frame/forms/commandbuttonzrk.h"
#include "frame/services/tabellenwerte.h"
#include "frame/texts/fehlerbehandlung.h"
#include "frame/texts/texte.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/ui/accessible.h"
#include "platform/ui/formregistry.h"
#include "platform/ui/modalrunner.h"
#include "platform/uicore/clock.h"

namespace kalvera {

namespace {
QLineEdit* feld(QWidget* eltern, const QString& name, const QString& tooltip, bool nurlesen) {
    auto* e = ui::named(new QLineEdit(eltern), name);
    e->setReadOnly(nurlesen);
    e->setToolTip(tooltip);
    e->setStatusTip(tooltip);
    return e;
}

// A picture that can't be loaded leaves a hidden label instead of an empty frame, so a missing
// file doesn't stop the form. scaled(32, 32) doesn't keep the aspect ratio: a 64x32 picture is
// squeezed to 32x32.
QLabel* bild(QWidget* eltern, const QString& name, const QString& datei) {
    auto* l = ui::named(new QLabel(eltern), name);
    QPixmap p(datei);
    if (!p.isNull()) l->setPixmap(p.scaled(32, 32));
    l->setScaledContents(true);
    l->setVisible(!p.isNull());
    return l;
}
}  // namespace

anmeldfenster::anmeldfenster(globale& g, nutzer& n, anmeldumgebung& u, QWidget* parent)
    : formparameter(g, QStringLiteral("anmeld"), parent), g_(g) {
    // The logic needs a workspace in any case, so without one from the base class the window
    // creates its own. reserve_ is declared before logik_ in the class and is therefore destroyed
    // after it; swapping the two would leave the logic with a dead reference.
    tables::Workspace* ws = arbeitsbereich();
    if (!ws) {
        reserve_ = std::make_unique<tables::Workspace>(tables::Settings::form(), "anmeld");
        ws = reserve_.get();
    }
    logik_ = std::make_unique<anmeld>(g, n, *ws, u);
    // Set before starten() runs, because the logic can already close the form during Load() or
    // Init().
    logik_->beimSchliessen = [this] { freigeben(); };
    anlegen();
}

anmeldfenster::~anmeldfenster() = default;

void anmeldfenster::anlegen() {
    setCaption(ct(g_, QStringLiteral("298")));
    setWindowIcon(QIcon(QDir(g_.sys2008).filePath(QStringLiteral("bild/kalvera.ico"))));
    auto* raster = new QGridLayout(this);
    raster->addWidget(ui::named(new QLabel(ct(g_, QStringLiteral("176")), this), QStringLiteral("LBLNAME1"),
                                ct(g_, QStringLiteral("176"))),
                      0, 1);
    nutzer1_ = feld(this, QStringLiteral("NUTZER1"), T(g_, QStringLiteral("TT0401")), false);
    // The limit also applies to setText(), so a mark of seven characters coming from the logic is
    // shown with its first five.
    nutzer1_->setMaxLength(5);
    raster->addWidget(
        bild(this, QStringLiteral("Image1"), QDir(g_.sys2008).filePath(QStringLiteral("bild/nutzer.bmp"))), 0,
        0);
    raster->addWidget(nutzer1_, 0, 2);
    raster->addWidget(ui::named(new QLabel(ct(g_, QStringLiteral("152")), this),
                                QStringLiteral("LBLKENNWORT1"), ct(g_, QStringLiteral("152"))),
                      1, 1);
    kennwort1_ = feld(this, QStringLiteral("KENNWORT1"), T(g_, QStringLiteral("TT0402")), false);
    kennwort1_->setMaxLength(10);
    kennwort1_->setEchoMode(QLineEdit::Password);
    raster->addWidget(
        bild(this, QStringLiteral("Image2"), QDir(g_.sys2008).filePath(QStringLiteral("bild/kennwort.bmp"))),
        1, 0);
    raster->addWidget(kennwort1_, 1, 2);

    start1_ = new commandbuttonzrk(this);
    ui::nameControl(start1_, QStringLiteral("Start1"), ct(g_, QStringLiteral("208")));
    start1_->setText(ct(g_, QStringLiteral("208")));
    start1_->setDefault(true);
    abbruch1_ = new commandbuttonzrk(this);
    ui::nameControl(abbruch1_, QStringLiteral("Abbruch1"), ct(g_, QStringLiteral("274")));
    abbruch1_->setText(ct(g_, QStringLiteral("274")));
    raster->addWidget(start1_, 2, 1);
    raster->addWidget(abbruch1_, 2, 2);

    nutzl_ = feld(this, QStringLiteral("nutzl"), T(g_, QStringLiteral("TT0403")), true);
    raster->addWidget(nutzl_, 3, 0, 1, 3);
    raster->addWidget(ui::named(new QLabel(ct(g_, QStringLiteral("191")), this), QStringLiteral("Label1"),
                                ct(g_, QStringLiteral("191"))),
                      4, 0);
    text1_ = feld(this, QStringLiteral("Text1"), T(g_, QStringLiteral("TT0404")), true);
    text2_ = feld(this, QStringLiteral("Text2"), T(g_, QStringLiteral("TT0406")), true);
    raster->addWidget(text1_, 4, 1);
    raster->addWidget(text2_, 4, 2);
    text3_ = feld(this, QStringLiteral("Text3"), QString(), true);
    text3_->setVisible(false);
    raster->addWidget(text3_, 5, 0, 1, 3);

    // kept for the form's layout, without a function
    auto* schriftbox = ui::named(new QComboBox(this), QStringLiteral("Schriftbox"));
    schriftbox->setVisible(false);
    auto* schriften = ui::named(new QLabel(ct(g_, QStringLiteral("269")), this),
                                QStringLiteral("verf_Schriften"), ct(g_, QStringLiteral("269")));
    schriften->setVisible(false);
    auto* command1 = ui::named(new QPushButton(QStringLiteral("inet"), this), QStringLiteral("Command1"),
                               QStringLiteral("inet"));
    command1->setVisible(false);

    // Without a clock there is no animation and blasen1_ stays null, so check it before any use.
    // lower() puts it behind the input fields, which would otherwise be covered.
    if (g_.uhr) {
        blasen1_ = new blasen(this, *g_.uhr);
        ui::nameControl(blasen1_, QStringLiteral("Blasen1"));
        blasen1_->lower();
    }

    // textEdited fires only for input by the user, not for setText(), so auffrischen() can fill
    // the fields without writing back into the logic.
    connect(nutzer1_, &QLineEdit::textEdited, this, [this](const QString& t) { logik_->NUTZER1 = t; });
    connect(kennwort1_, &QLineEdit::textEdited, this, [this](const QString& t) { logik_->KENNWORT1 = t; });
    // Both fields are read once more before the log-on, so that the logic works with what is on
    // screen even if the text got there without textEdited.
    connect(start1_, &QPushButton::clicked, this, [this] {
        logik_->NUTZER1 = nutzer1_->text();
        logik_->KENNWORT1 = kennwort1_->text();
        logik_->Start1();
    });
    // Return in the name goes on to the password; Return in the password starts the log-on.
    connect(nutzer1_, &QLineEdit::returnPressed, this, [this] { kennwort1_->setFocus(); });
    connect(kennwort1_, &QLineEdit::returnPressed, start1_, &QPushButton::click);
    connect(abbruch1_, &QPushButton::clicked, this, [this] { logik_->Abbruch1(); });
    connect(command1, &QPushButton::clicked, this, [this] {
        logik_->Command1();
        auffrischen();
    });
}

// The logic may close itself in either step, so the state is tested after each one: if Load()
// closes the form, Init() and auffrischen() are skipped. On false the caller must not show the
// window.
bool anmeldfenster::starten() {
    logik_->Load();
    if (!logik_->geschlossen()) logik_->Init();
    if (!logik_->geschlossen()) auffrischen();
    return !logik_->geschlossen();
}

// Copies in one direction only, from the logic to the controls, and overwrites whatever is in the
// two input fields. An empty button caption keeps the text set in anlegen(), while the window
// caption is taken over even when empty. The focus goes to the password only if the logic asks for
// it, otherwise to the name.
void anmeldfenster::auffrischen() {
    const anmeld& a = *logik_;
    setCaption(a.caption);
    if (!a.Start1_caption.isEmpty()) start1_->setText(a.Start1_caption);
    if (!a.Abbruch1_caption.isEmpty()) abbruch1_->setText(a.Abbruch1_caption);
    nutzer1_->setText(a.NUTZER1);
    kennwort1_->setText(a.KENNWORT1);
    nutzl_->setText(a.nutzl);
    nutzl_->setVisible(a.nutzl_sichtbar);
    text1_->setText(a.Text1);
    text2_->setText(a.Text2);
    text3_->setText(a.Text3);
    text3_->setVisible(a.Text3_sichtbar);
    (a.fokus == anmeld::feld::KENNWORT1 ? kennwort1_ : nutzer1_)->setFocus();
}

// Only Text3 is refreshed here. A full auffrischen() would also reset the input fields and move
// the focus each time the window is activated.
void anmeldfenster::Activate() {
    if (logik_->geschlossen()) return;
    logik_->Activate();
    text3_->setText(logik_->Text3);
    text3_->setVisible(logik_->Text3_sichtbar);
}

void anmeldeformular::ausfuehren(globale& g, nutzer& n) {
    // The form reads its texts and messages from the database of the data folder, which the program opens
    // for good only after the log-on.
    const bool eigeneDatenbank = !g.datenbank;
    // If the folder is missing or the database can't be opened, g.datenbank stays empty and the
    // log-on goes on regardless. A failure to add the text rows is reported, but the database is
    // used all the same.
    if (eigeneDatenbank && QDir(QDir(g.sys2008).filePath(QStringLiteral("daten"))).exists())
        if (auto db = tables::Database::openProgramFolder(pfad(g.sys2008)); db.isOk()) {
            // without its text rows the form shows the texts' keys; the user hears why
            if (Status s = textzeilenErgaenzen(db.value()); !s)
                (void)fehlermelden(g, QStringLiteral("anmeld"), QStringLiteral("textzeilen"), s);
            g.datenbank = db.value();
        }
    // Runs on both ways out, after a failed starten() as well as after the modal run. The tables
    // of the main workspace are closed before the database is released. A database that was
    // already open on entry is left untouched, and so are its tables.
    struct zurueck {
        globale& g;
        bool eigene;
        ~zurueck() {
            if (!eigene) return;
            if (g.hauptarbeitsbereich) g.hauptarbeitsbereich->closeAll();
            g.datenbank.reset();
        }
    } aufraeumen{g, eigeneDatenbank};

    auto* f = new anmeldfenster(g, n, u_);
    // The window was never shown in this case; deleteLater() leaves its deletion to the event
    // loop.
    if (!f->starten()) {
        f->deleteLater();
        return;
    }
    if (g.formulare)
        g.formulare->runModal(f);
    else
        ui::runModal(*f);
}

}  // namespace kalvera
