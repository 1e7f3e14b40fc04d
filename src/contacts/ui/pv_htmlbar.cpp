/*
 * A floating panel that shows web pages and local files below an address bar with a history. go
 * takes the address from combourl_ and htmlnavigate starts the load; the page enters the history
 * only when the view reports success through loadFinished, which calls insertlink. A failed load
 * ends in fehler instead. Sizing, docking and release are left to the owner's callbacks, each of
 * which may be unset, while the panel keeps its buttons and istgedockt in step.
 */
#include "contacts/ui/pv_htmlbar.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "frame/context/globale.h"
#include "frame/context/navigationsleiste.h"
#include "frame/context/nutzer.h"
#include "platform/ui/accessible.h"
#include "platform/uicore/dialogs.h"

namespace kalvera {

namespace {
// A web address as it is; anything else is a file, relative ones in the program folder.
QUrl ziel(const globale& g, const QString& adresse) {
    // Only these three schemes count as addresses. "C:/a.htm" parses with the scheme "c" and so is
    // rightly taken as a file, and "hilfe/a.htm" becomes a file below g.sys2008.
    const QUrl u(adresse);
    if (u.scheme() == QLatin1String("http") || u.scheme() == QLatin1String("https") ||
        u.scheme() == QLatin1String("file"))
        return u;
    const QString pfad = QDir::isAbsolutePath(adresse) ? adresse : QDir(g.sys2008).filePath(adresse);
    return QUrl::fromLocalFile(QFileInfo(pfad).absoluteFilePath());
}
}  // namespace

pv_htmlbar::pv_htmlbar(globale& g, navigationsleiste* leiste, const ui::HtmlViewFactory& ansicht,
                       deskriptorsuche suche, QWidget* parent)
    : QWidget(parent, Qt::Tool), g_(g), leiste_(leiste), suche_(std::move(suche)) {
    // A window: read by its caption, which names the page shown.
    setObjectName(QStringLiteral("pv_htmlbar"));
    setWindowTitle(QStringLiteral("pv_htmlbar"));
    setProperty("kalvera_leiste", true);
    // Closing only hides the panel, so pointers to it stay valid and it can be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    container1_ = ui::named(new QWidget(this), QStringLiteral("Container1"));
    aussen->addWidget(container1_);
    auto* l = new QVBoxLayout(container1_);
    l->setContentsMargins(0, 0, 0, 0);
    auto* reihe = new QHBoxLayout;
    QStyle* st = style();
    // Buttons stand in the bar in the order of these calls. The descriptions go through fromUtf8
    // because they hold umlauts and "ß".
    auto knopf = [&](const char* name, QStyle::StandardPixmap bild, const char* beschreibung) {
        auto* b = new QPushButton(container1_);
        b->setIcon(st->standardIcon(bild));
        ui::namePictureButton(b, QString::fromLatin1(name), QString::fromUtf8(beschreibung));
        reihe->addWidget(b);
        return b;
    };
    maximieren_ = knopf("maximieren", QStyle::SP_TitleBarMaxButton, "volle Größe");
    maximieren_->hide();
    minimieren_ = knopf("minimieren", QStyle::SP_TitleBarMinButton, "kleine Größe");
    go_ = knopf("go", QStyle::SP_ArrowRight, "Adresse aufrufen");
    combourl_ = ui::named(new QComboBox(container1_), QStringLiteral("combourl"));
    combourl_->setEditable(true);
    reihe->addWidget(combourl_, 1);
    sperre_ = knopf("sperre", QStyle::SP_DialogOpenButton, "Eingabe sperren oder freigeben");
    andocken_ = knopf("andocken", QStyle::SP_TitleBarShadeButton, "docking (andocken)");
    cmdBack_ = knopf("cmdBack", QStyle::SP_ArrowBack, "zur vorherigen Seite");
    l->addLayout(reihe);
    ansicht_ = ansicht ? ansicht(container1_) : std::make_unique<ui::FakeHtmlView>(container1_);
    ui::nameControl(ansicht_->widget(), QStringLiteral("_web"));
    l->addWidget(ansicht_->widget(), 1);

    // The page view lives inside the panel: once the panel is gone, nothing it reports arrives here.
    QPointer<pv_htmlbar> selbst(this);
    ansicht_->loadFinished = [selbst](const QUrl& url, bool ok) {
        // With html_show off a report is dropped whole: no history entry and no counted error.
        if (!selbst || !selbst->g_.html_show) return;
        if (ok)
            selbst->insertlink(url.isLocalFile() ? url.toLocalFile() : url.toString());
        else
            selbst->fehler();
    };
    connect(go_, &QPushButton::clicked, this, &pv_htmlbar::go);
    connect(cmdBack_, &QPushButton::clicked, this, &pv_htmlbar::zurueck);
    connect(sperre_, &QPushButton::clicked, this, &pv_htmlbar::sperren);
    connect(maximieren_, &QPushButton::clicked, this, [this] {
        // A docked panel does not ask the owner for a new size, but the two buttons still change
        // places.
        if (!istgedockt && beimmaximieren) beimmaximieren();
        maximieren_->hide();
        minimieren_->show();
    });
    connect(minimieren_, &QPushButton::clicked, this, [this] {
        if (!istgedockt && beimminimieren) beimminimieren();
        minimieren_->hide();
        maximieren_->show();
    });
    connect(andocken_, &QPushButton::clicked, this, [this] {
        if (istgedockt) return;
        if (beimandocken) beimandocken();
        AfterDock();
    });
}

pv_htmlbar::~pv_htmlbar() {
    // Members are destroyed before the QWidget base clears selbst, so a late report could still
    // pass the check in the handler; dropping the handler first prevents that.
    if (ansicht_) ansicht_->loadFinished = nullptr;
}

QStringList pv_htmlbar::verlauf() const { return leiste_ ? leiste_->urlliste() : eigenerverlauf_; }

// Writes to the place verlauf() reads from: the navigation bar if there is one, else the panel.
// verlauf() returns a copy, so a changed list has to be stored here.
void pv_htmlbar::verlaufsetzen(const QStringList& v) {
    if (leiste_)
        leiste_->urllistesetzen(v);
    else
        eigenerverlauf_ = v;
}

void pv_htmlbar::htmlnavigate(const QString& adresse) {
    setWindowTitle(panelueberschrift(g_.nutzer ? g_.nutzer->kennzeichen : QString(), adresse));
    ansicht_->navigate(ziel(g_, adresse));
}

void pv_htmlbar::insertlink(const QString& text) {
    const QString adresse = linkadresse(text, suche_);
    QStringList v = verlauf();
    verlaufeinfuegen(v, adresse);
    verlaufsetzen(v);
    // clear() also drops the shown text and addItems selects the first entry, so the address is
    // set last.
    combourl_->clear();
    combourl_->addItems(v);
    combourl_->setCurrentText(adresse);
}

// Differs from insertlink only in lokaleadresse, which forms the address; the history and the box
// are treated alike.
void pv_htmlbar::insertlocallink(const QString& text) {
    const QString adresse = lokaleadresse(text, suche_);
    QStringList v = verlauf();
    verlaufeinfuegen(v, adresse);
    verlaufsetzen(v);
    combourl_->clear();
    combourl_->addItems(v);
    combourl_->setCurrentText(adresse);
}

void pv_htmlbar::setdatamode(bool an) {
    for (QWidget* w : std::initializer_list<QWidget*>{andocken_, minimieren_, cmdBack_, combourl_, go_})
        w->setVisible(!an);
    // Hidden in both modes, so leaving the data mode shows minimieren_ alone of the pair.
    maximieren_->setVisible(false);
}

void pv_htmlbar::Init(bool sichtbar) {
    setWindowTitle(QStringLiteral("pv_html"));
    setVisible(sichtbar);
}

void pv_htmlbar::go() {
    // Copied before loading, because a finished load refills combourl_ through insertlink.
    const QString adresse = combourl_->currentText();
    g_.lasturl = adresse;
    htmlnavigate(adresse);
    ++g_.htmlcounter;
    // Every panel is shown, the first of a run as well.
    show();
}

void pv_htmlbar::zurueck() {
    QStringList v = verlauf();
    if (auto neu = verlaufzurueck(v)) {
        // The list has to be stored before insertlink, which reads it again through verlauf();
        // go() then loads the address insertlink left in the box.
        verlaufsetzen(v);
        insertlink(*neu);
        go();
        return;
    }
    ui::Message m;
    m.text = QStringLiteral("URL-Liste steht am Anfang");
    m.title = QStringLiteral("URL-Listenverwaltung");
    m.timeoutMs = 2;
    m.explains = true;
    if (g_.dialoge) g_.dialoge->messageBox(m);
}

void pv_htmlbar::sperren() {
    gesperrt_ = !gesperrt_;
    // Only the page stops taking input; the address bar and its buttons go on working.
    ansicht_->widget()->setEnabled(!gesperrt_);
    sperre_->setIcon(
        style()->standardIcon(gesperrt_ ? QStyle::SP_DialogCloseButton : QStyle::SP_DialogOpenButton));
}

void pv_htmlbar::AfterDock() {
    // Set before the callbacks run, so that code called from Destroy already finds the panel
    // docked.
    istgedockt = true;
    if (leiste_) leiste_->htmldockzeigen(true);
    Destroy();
}

void pv_htmlbar::Destroy() {
    if (beimfreigeben) beimfreigeben();
}

void pv_htmlbar::fehler() {
    // Goes through the button's own handler, so a failed load shrinks an undocked panel and swaps
    // the buttons just as a user's click does.
    minimieren_->click();
    if (g_.nutzer) ++g_.nutzer->htmlerrorcounter;
}

}  // namespace kalvera
