/*
 * Shows facts about the system, the program file, the database and the word processor, and lets
 * the user switch the display language. systemangabenLesen gathers the facts, the constructor
 * builds the controls, and Init fills them, so the fields stay empty until Init has run. The
 * language lives in the shared globale object: the flag buttons write it there and then renew the
 * radio marks, the help text and a tooltip. Init and sprachewaehlen only copy help texts held in
 * the form, so the loaders have to run before them if the copy is to hold anything.
 */
#include "frame/logon/info.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "frame/context/globale.h"
#include "frame/forms/basissteuerelemente.h"
#include "frame/forms/commandbuttonzrk.h"
#include "frame/services/nutzerlisten.h"
#include "frame/services/rechnername.h"
#include "frame/services/tabellenwerte.h"
#include "frame/texts/pv_ww.h"
#include "frame/texts/texte.h"
#include "platform/os/machine.h"
#include "platform/os/processes.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {
// The position is also the index into marker; markieren relies on deu being 0 and eng being 1. The
// flag buttons stand in another order, with spa before ita.
const char* const sprachen[5] = {"deu", "eng", "fra", "ita", "spa"};

// Label and field get the form as parent, which deletes them with itself. The field is read-only,
// so its text changes only from code.
QLineEdit* zeile(QWidget* f, const QString& beschriftung, const char* name, int y) {
    auto* l = new QLabel(beschriftung, f);
    l->setGeometry(10, y, 130, 24);
    auto* e = new QLineEdit(f);
    e->setObjectName(QString::fromLatin1(name));
    e->setAccessibleName(beschriftung);
    e->setReadOnly(true);
    e->setGeometry(150, y, 330, 24);
    l->setBuddy(e);
    return e;
}

// Without the picture file the button shows its name from the fifth character on, so "sel_deu"
// becomes "deu" and the button stays recognisable.
QPushButton* flagge(QWidget* f, const QString& ordner, const char* name, const char* bild, int x) {
    auto* b = new QPushButton(f);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(QString::fromLatin1(name));
    const QString datei = QDir(ordner).filePath(QStringLiteral("bild/") + QString::fromLatin1(bild));
    if (QFileInfo::exists(datei))
        b->setIcon(QIcon(datei));
    else
        b->setText(QString::fromLatin1(name).mid(4));
    b->setGeometry(x, 250, 50, 30);
    return b;
}
}  // namespace

QString betriebsart(int typ) {
    switch (typ) {
        case 1:
            return QStringLiteral("Einzelplatz");
        case 2:
            return QStringLiteral("Domaincontroller");
        case 3:
            return QStringLiteral("Server");
        default:
            return QStringLiteral(">") + QString::number(typ) + QStringLiteral("<");
    }
}

// betriebsart is not set here and keeps the structure's default of 1, which the form shows as
// "Einzelplatz".
systemangaben systemangabenLesen(const QString& programmdatei,
                                 const std::optional<QString>& textverarbeitung) {
    const os::OsInfo os = os::osInfo();
    systemangaben a;
    a.betriebssystem = systembezeichnung();
    a.version = QString::fromStdString(os.version);
    a.programmdatei = programmdatei;
    a.textverarbeitung = textverarbeitung;
    a.rechnername = aplname();
    a.details = {QStringLiteral("System: ") + QString::fromStdString(os.system),
                 QStringLiteral("Release: ") + QString::fromStdString(os.build),
                 QStringLiteral("Version: ") + QString::fromStdString(os.version),
                 QStringLiteral("Architektur: ") + QString::fromStdString(os.machine),
                 QStringLiteral("Rechner: ") + QString::fromStdString(os::computerName()),
                 QStringLiteral("Nutzer: ") + QString::fromStdString(os::logonName())};
    // When this file cannot be opened or has no such line, the list just ends without a
    // distribution. mid(12) cuts off the 12 characters of "PRETTY_NAME=" and the quotes are
    // removed, so PRETTY_NAME="Beispiel Linux" gives "Distribution: Beispiel Linux".
    QFile release(QStringLiteral("/etc/os-release"));
    if (release.open(QIODevice::ReadOnly | QIODevice::Text))
        for (const QString& z : QString::fromUtf8(release.readAll()).split(QLatin1Char('\n')))
            if (z.startsWith(QLatin1String("PRETTY_NAME=")))
                a.details << QStringLiteral("Distribution: ") + z.mid(12).remove(QLatin1Char('"'));
    return a;
}

Status mitprogrammoeffnen(const QString& datei) {
    // Static, so that one object serves all calls and outlives each of them, while the opened
    // program may still be running.
    static os::Processes oeffner;
    auto r = oeffner.start("xdg-open", {datei.toStdString()});
    return r ? Status::ok() : r.status();
}

// The facts are moved into angaben_, from which Init and details read them later; the form does
// not query the system again.
info::info(globale& g, systemangaben angaben, QWidget* parent)
    : formparameter(g, QStringLiteral("info"), parent), angaben_(std::move(angaben)) {
    setModal(true);
    resize(500, 340);
    Text1 = zeile(this, QStringLiteral("Betriebssystem"), "Text1", 10);
    Text2 = zeile(this, QStringLiteral("Servicepack"), "Text2", 40);
    Text3 = zeile(this, QStringLiteral("Betriebsart"), "Text3", 70);
    Text8 = zeile(this, QStringLiteral("Netzname"), "Text8", 100);
    // The same limit as the left(30) in Init; a longer name is cut in the display, while the table
    // is given the full one.
    Text8->setMaxLength(30);
    Text8->setToolTip(QStringLiteral("Rechnername  # Nutzername"));
    Text4 = zeile(this, QStringLiteral(".exe-Datum:"), "Text4", 130);
    Text7 = zeile(this, QStringLiteral("Datenbank:"), "Text7", 160);
    Label10 = new QLabel(this);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label10->setGeometry(10, 190, 470, 24);

    Optiongroup1 = new optiongroupzrk(this);
    Optiongroup1->setObjectName(QStringLiteral("Optiongroup1"));
    Optiongroup1->setTitle(QStringLiteral("Menüsprache:"));
    Optiongroup1->setGeometry(10, 285, 300, 50);
    // The group only displays the choice. Disabling it disables the radio buttons inside as well,
    // so the user switches the language with the flag buttons.
    Optiongroup1->setEnabled(false);
    for (int i = 0; i < 5; ++i) {
        marker[i] = new QRadioButton(QString::fromLatin1(sprachen[i]), Optiongroup1);
        marker[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        marker[i]->setGeometry(5 + 55 * i, 20, 50, 24);
        // Radio buttons with the same parent are exclusive by default, and Qt then refuses to
        // uncheck the checked one. markieren and sprachewaehlen set each mark themselves and must
        // be able to clear all five.
        marker[i]->setAutoExclusive(false);
    }
    sel_deu = flagge(this, g.sys2008, "sel_deu", "flag_deu.gif", 10);
    sel_eng = flagge(this, g.sys2008, "sel_eng", "flag_eng.gif", 65);
    sel_fra = flagge(this, g.sys2008, "sel_fra", "flag_fra.gif", 120);
    sel_spa = flagge(this, g.sys2008, "sel_spa", "flag_spa.gif", 175);
    sel_ita = flagge(this, g.sys2008, "sel_ita", "flag_ita.gif", 230);
    // These three cannot be clicked, but their connections are made all the same, so enabling a
    // button is enough to put it to work. sprachewaehlen accepts their codes when called directly.
    for (QPushButton* b : {sel_fra, sel_spa, sel_ita}) b->setEnabled(false);
    connect(sel_deu, &QPushButton::clicked, this, [this] { sprachewaehlen(QStringLiteral("deu")); });
    connect(sel_eng, &QPushButton::clicked, this, [this] { sprachewaehlen(QStringLiteral("eng")); });
    connect(sel_fra, &QPushButton::clicked, this, [this] { sprachewaehlen(QStringLiteral("fra")); });
    connect(sel_spa, &QPushButton::clicked, this, [this] { sprachewaehlen(QStringLiteral("spa")); });
    connect(sel_ita, &QPushButton::clicked, this, [this] { sprachewaehlen(QStringLiteral("ita")); });

    Command1 = new commandbuttonzrk(QStringLiteral("Command1"), QStringLiteral("Details"), this);
    Command1->setToolTip(QStringLiteral("Details zum Betriebssystem"));
    Command1->setGeometry(320, 250, 80, 30);
    connect(Command1, &QPushButton::clicked, this, [this] { details(); });
    beenden = new commandbuttonzrk(QStringLiteral("beenden"), QString(), this);
    const QString bild = QDir(g.sys2008).filePath(QStringLiteral("bild/beenden.bmp"));
    if (QFileInfo::exists(bild))
        beenden->setIcon(QIcon(bild));
    else
        beenden->setText(QStringLiteral("X"));
    beenden->setGeometry(410, 250, 70, 30);
    connect(beenden, &QPushButton::clicked, this, [this] { freigeben(); });
    // Starts hidden; its click handler is connected nevertheless, so hilfeindex runs once the
    // button is shown and clicked, or when code triggers the click.
    cmdShell = new commandbuttonzrk(QStringLiteral("cmdShell"), ct(g, QStringLiteral("222")), this);
    cmdShell->hide();
    connect(cmdShell, &QPushButton::clicked, this, [this] { hilfeindex(); });
}

// The base form has to be initialised first; if that fails, none of the fields here are filled and
// the caller gets false.
bool info::Init() {
    globale& g = kontext();
    if (!formparameter::Init()) return false;
    const QFileInfo programm(angaben_.programmdatei);
    // The existence test leaves the field empty for a missing program file, so no invalid date is
    // formatted.
    Text4->setText(!angaben_.programmdatei.isEmpty() && programm.exists()
                       ? programm.lastModified().date().toString(QStringLiteral("dd.MM.yyyy"))
                       : QString());
    Text1->setText(angaben_.betriebssystem);
    Text2->setText(angaben_.version);
    Text3->setText(betriebsart(angaben_.betriebsart));

    // the computer name of the workstation that last opened the form
    Text8->setText(angaben_.rechnername.left(30));
    if (g.datenbank && g.datenbank->hasTable("pvxfirma"))
        if (tables::Workspace* ws = arbeitsbereich()) {
            tables::UseOptions o;
            o.alias = "pvxfirma";
            o.noSelect = true;
            // An empty table ends here through eof, since there would be no record to write the
            // name into.
            if (auto c = ws->use(g.datenbank, "pvxfirma", o); c && (*c)->top() && !(*c)->eof()) {
                // If the commit fails, the change is reverted before the field is read again, so
                // that the form does not show a name that was not saved. If replace itself fails,
                // no commit is tried.
                if ((*c)->replace("aplname", wert(angaben_.rechnername)) && !(*c)->commit()) (*c)->revert();
                Text8->setText(textvon(**c, "aplname").left(30));
            }
        }

    setCaption(cm(g, ct(g, QStringLiteral("283"))));
    // German is the starting value; further down only "eng" replaces it, so every other language
    // keeps the German help text at this point.
    hctext = hctext_deu;
    const QString name = QStringLiteral("LibreOffice");
    if (angaben_.textverarbeitung) {
        Label10->setText(name + QStringLiteral(" -Version ") + *angaben_.textverarbeitung);
        Label10->setStyleSheet(QStringLiteral("color: black"));
    } else {
        Label10->setText(name + QStringLiteral(" ist nicht vorhanden!"));
        Label10->setStyleSheet(QStringLiteral("color: red"));
    }
    Label10->setVisible(true);
    markieren(g.aplsprache);
    if (g.aplsprache == QLatin1String("eng")) hctext = hctext_eng;
    beenden->setToolTip(T(g, QStringLiteral("TT0466")));
    Text7->setText(QDir(g.sys2008).filePath(QStringLiteral("daten/pvdaten.db")));
    return true;
}

// All marks are cleared first because the buttons do not exclude each other; an earlier mark would
// otherwise stay beside the new one. For "fra", "ita" and "spa" no mark is left.
void info::markieren(const QString& sprache) {
    // only German and English are shown as chosen
    for (int i = 0; i < 5; ++i) marker[i]->setChecked(false);
    if (sprache == QLatin1String("deu")) marker[0]->setChecked(true);
    if (sprache == QLatin1String("eng")) marker[1]->setChecked(true);
}

// Unlike markieren, this marks whichever of the five codes is passed. The language is written to
// the shared object before T is given that object for the tooltip, so the order matters.
void info::sprachewaehlen(const QString& sprache) {
    globale& g = kontext();
    for (int i = 0; i < 5; ++i) marker[i]->setChecked(sprache == QLatin1String(sprachen[i]));
    g.aplsprache = sprache;
    // The last branch takes whatever is left after four tests. An unknown code would get the
    // Spanish text and no radio mark, so callers have to pass one of the five codes.
    hctext = sprache == QLatin1String("deu")   ? hctext_deu
             : sprache == QLatin1String("eng") ? hctext_eng
             : sprache == QLatin1String("fra") ? hctext_fra
             : sprache == QLatin1String("ita") ? hctext_ita
                                               : hctext_spa;
    beenden->setToolTip(T(g, QStringLiteral("TT0466")));
    update();
}

// With aplpfad "/opt/k" and "deu" the path is "/opt/k/Hilfe/deu/info.UTF". A file that cannot be
// opened gives an empty text, which the caller cannot tell from an empty file.
QString info::hilfelesen(const QString& sprache) const {
    QFile f(QDir(kontext().aplpfad)
                .filePath(QStringLiteral("Hilfe/") + sprache + QLatin1Char('/') + hilfedateinamen +
                          QStringLiteral(".UTF")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Loads straight into the current text and leaves the five stored ones alone, so the next
// sprachewaehlen replaces what was read here.
void info::hilfe_laden() { hctext = hilfelesen(kontext().aplsprache); }
// This loader and the four after it fill only their own store; hctext changes when Init or
// sprachewaehlen next copies from it.
void info::hilfe_deu() { hctext_deu = hilfelesen(QStringLiteral("deu")); }
void info::hilfe_eng() { hctext_eng = hilfelesen(QStringLiteral("eng")); }
void info::hilfe_fra() { hctext_fra = hilfelesen(QStringLiteral("fra")); }
void info::hilfe_spa() { hctext_spa = hilfelesen(QStringLiteral("spa")); }
void info::hilfe_ita() { hctext_ita = hilfelesen(QStringLiteral("ita")); }

void info::details() {
    // The window is built at the first call and then kept, so closing and reopening it does not
    // build a second one. Its text is taken from angaben_ once. Qt::Window makes it a window of
    // its own although the form remains its parent and deletes it.
    if (!detailsfenster) {
        detailsfenster = new QWidget(this, Qt::Window);
        detailsfenster->setObjectName(QStringLiteral("details"));
        detailsfenster->setWindowTitle(QStringLiteral("Details zum Betriebssystem"));
        auto* text = new QPlainTextEdit(detailsfenster);
        text->setObjectName(QStringLiteral("detailstext"));
        text->setAccessibleName(QStringLiteral("Details zum Betriebssystem"));
        text->setReadOnly(true);
        text->setPlainText(angaben_.details.join(QLatin1Char('\n')));
        auto* l = new QVBoxLayout(detailsfenster);
        l->addWidget(text);
        detailsfenster->resize(480, 300);
    }
    detailsfenster->show();
    // show alone would not bring a window that is already open but covered to the front.
    detailsfenster->raise();
}

void info::hilfeindex() {
    globale& g = kontext();
    QString datei = QDir(g.sys2008).filePath(QStringLiteral("zoz/hilfe/index.htm"));
    if (!QFileInfo::exists(datei)) {
        // When the local index is missing, the user may pick a file instead. Without a dialog
        // object, or when nothing is chosen, datei becomes empty and nothing is opened below.
        const std::optional<QString> gewaehlt =
            g.dialoge ? g.dialoge->openFile(QString(), {QStringLiteral("HTM")}) : std::nullopt;
        datei = gewaehlt.value_or(QString());
        pv_ww(g, fehlertext(g, QStringLiteral("472info"), datei), 2);
    }
    // The file is tested again because datei may have come from the dialog by now. oeffnen is
    // tested because it can be replaced, and calling an empty std::function throws.
    if (!datei.isEmpty() && QFileInfo::exists(datei) && oeffnen)
        if (Status s = oeffnen(datei); !s && g.dialoge) {
            // Reached only when opening failed and there is a dialog object; a successful start
            // stays silent.
            ui::Message m;
            m.text = QString::fromStdString(s.message);
            m.explains = true;
            g.dialoge->messageBox(m);
        }
}

}  // namespace kalvera
