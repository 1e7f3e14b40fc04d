/*
 * Shows web pages in a form with an address box, and answers log-in requests of the maker's host
 * with the user's access data. Typed addresses, the home button and the start parameter all run
 * through navigate, which completes the address, records it in the history and then loads it. The
 * box and the history table behind verlauf_ both receive the address there. starten must load the
 * history before it navigates, since loading clears the box.
 */
#include "ftp/ui/http_brow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "frame/forms/formen.h"
#include "frame/services/urlhistorie.h"
#include "platform/ui/accessible.h"
#include "platform/uicore/clock.h"

namespace kalvera {

// "server/hilfe" becomes an https address, while one given with http stays http.
QUrl browseradresse(const QString& parameter) {
    const QString p = parameter.trimmed();
    const QUrl u(p);
    if (u.scheme() == QLatin1String("http") || u.scheme() == QLatin1String("https")) return u;
    return QUrl(QStringLiteral("https://") + p);
}

std::optional<std::pair<QString, QString>> browserzugang(const QUrl& url, const QString& herstellerhost,
                                                         const QString& benutzer, const QString& kennwort) {
    const QString host = QUrl(QStringLiteral("https://") + herstellerhost.trimmed()).host();
    if (url.scheme() != QLatin1String("https") || host.isEmpty() ||
        url.host().compare(host, Qt::CaseInsensitive) != 0 || benutzer.trimmed().isEmpty())
        return std::nullopt;
    return std::pair{benutzer.trimmed(), kennwort.trimmed()};
}

http_brow::http_brow(globale& g, const ui::HtmlViewFactory& ansicht, QString herstellerhost, QWidget* parent)
    : formparameter(g, QStringLiteral("http_brow"), parent), herstellerhost_(std::move(herstellerhost)) {
    setDosname(QStringLiteral("ftp_brow"));
    setWindowTitle(QStringLiteral("http_brow"));
    setMinimumSize(370, 330);
    auto* l = new QGridLayout(this);
    QStyle* st = style();
    auto knopf = [&](const char* name, QStyle::StandardPixmap bild, const char* text, int spalte) {
        auto* b = new QPushButton(this);
        b->setIcon(st->standardIcon(bild));
        ui::namePictureButton(b, QString::fromLatin1(name), QString::fromUtf8(text));
        l->addWidget(b, 0, spalte);
        return b;
    };
    auto* zurueck = knopf("cmdBack", QStyle::SP_ArrowBack, "zurück", 0);
    auto* vor = knopf("cmdForward", QStyle::SP_ArrowForward, "vor", 1);
    auto* start = knopf("Command1", QStyle::SP_DirHomeIcon, "Startseite des Herstellers", 2);
    cbourl_ = ui::named(new QComboBox(this), QStringLiteral("cboURL"));
    cbourl_->setEditable(true);
    cbourl_->setToolTip(QStringLiteral("www-Adresse "));
    l->addWidget(cbourl_, 0, 3);
    l->setColumnStretch(3, 1);
    inbusy_ = ui::named(new QCheckBox(QStringLiteral("busy"), this), QStringLiteral("inbusy"));
    inbusy_->setEnabled(false);
    l->addWidget(inbusy_, 0, 4);
    ansicht_ = ansicht ? ansicht(this) : std::make_unique<ui::FakeHtmlView>(this);
    ui::nameControl(ansicht_->widget(), QStringLiteral("_web"));
    l->addWidget(ansicht_->widget(), 1, 0, 1, 5);
    l->setRowStretch(1, 1);
    // The user is looked up at the time of the request, so the one then logged on counts, not the
    // one at construction.
    ansicht_->credentials = [this](const QUrl& u) {
        const nutzer* n = kontext().nutzer.get();
        return n ? browserzugang(u, herstellerhost_, n->pv_user, n->pv_pass)
                 : std::optional<std::pair<QString, QString>>();
    };
    // The busy mark is cleared whether or not the load succeeded.
    ansicht_->loadFinished = [this](const QUrl&, bool) { inbusy_->setChecked(false); };
    connect(zurueck, &QPushButton::clicked, this, [this] { ansicht_->back(); });
    connect(vor, &QPushButton::clicked, this, [this] { ansicht_->forward(); });
    connect(start, &QPushButton::clicked, this, [this] { navigate(herstellerhost_); });
    connect(cbourl_->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { navigate(cbourl_->currentText()); });
}

void http_brow::navigate(const QString& adresse) {
    const QUrl u = browseradresse(adresse);
    verlaufeintragen(u.toString());
    inbusy_->setChecked(true);
    ansicht_->navigate(u);
}

void http_brow::verlaufladen() {
    const nutzer* n = kontext().nutzer.get();
    // the table lies in the user's temporary folder, which the log-on sets
    if (!n || n->tempverz.isEmpty() || n->urlhistdn.isEmpty()) return;
    auto c = urlhistorieoeffnen(*arbeitsbereich(), n->urlhistdn);
    if (!c) {
        qWarning("Kalvera: %s", c.status().message.c_str());
        return;
    }
    // Set before the list is read: if reading fails, new addresses are still recorded.
    verlauf_ = *c;
    auto liste = urlhistorie(*verlauf_);
    if (!liste) {
        qWarning("Kalvera: %s", liste.status().message.c_str());
        return;
    }
    cbourl_->clear();
    cbourl_->addItems(*liste);
}

void http_brow::verlaufeintragen(const QString& adresse) {
    // newest first, each address once
    const int alt = cbourl_->findText(adresse);
    if (alt > 0) cbourl_->removeItem(alt);
    if (alt != 0) cbourl_->insertItem(0, adresse);
    cbourl_->setCurrentIndex(0);
    // Without an open history table the address stays in the box only.
    if (!verlauf_) return;
    const QDateTime jetzt = kontext().uhr ? kontext().uhr->now() : QDateTime::currentDateTime();
    if (Status s = urlhistorieeintragen(*verlauf_, adresse, jetzt); !s)
        qWarning("Kalvera: %s", s.message.c_str());
}

bool http_brow::starten(const QString& parameter) {
    verlaufladen();
    const QUrl u = browseradresse(parameter);
    const QString mark = kontext().nutzer ? kontext().nutzer->kennzeichen.trimmed() : QString();
    setWindowTitle(QStringLiteral("(") + mark + QStringLiteral(")->:") + u.toString());
    // u already has http or https, so the second pass through browseradresse leaves the scheme as
    // it is.
    navigate(u.toString());
    return true;
}

void http_brow_eintragen(formverzeichnis& v, ui::HtmlViewFactory ansicht, QString herstellerhost) {
    // The function registered here runs later, hence its own copies of both arguments. A form
    // whose Init or starten fails is deleted and the caller gets nullptr; a missing parameter
    // counts as an empty address.
    v.eintragen(QStringLiteral("http_brow"),
                [ansicht, herstellerhost](globale& g, const QVariantList& p) -> ui::Form* {
                    auto* f = new http_brow(g, ansicht, herstellerhost);
                    if (!f->Init() || !f->starten(p.value(0).toString())) {
                        delete f;
                        return nullptr;
                    }
                    f->showMaximized();
                    return f;
                });
}

}  // namespace kalvera
