/*
 * Puts a QWebEngineView behind the HtmlView interface and gives it a page of its own that can
 * refuse a navigation. Calls to navigate go to the Qt view, and the end of a load comes back
 * through the loadFinished handler with the view's address and the outcome. The Qt view is created
 * as a child of the parent passed in.
 */
#include "platform/web/webengineview.h"

#include <QCoreApplication>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace kalvera::web {

namespace {

// Refuses a step from a page of the network to a local file.
class Seite : public QWebEnginePage {
  public:
    using QWebEnginePage::QWebEnginePage;

  protected:
    // The page open now decides together with the target: from an https page a step to a local
    // file is refused, from a local page or before the first load it goes ahead.
    bool acceptNavigationRequest(const QUrl& ziel, NavigationType, bool) override {
        const QUrl hier = url();
        const bool vomnetz = hier.isValid() && !hier.isLocalFile() && !hier.isEmpty() &&
                             hier.scheme() != QLatin1String("about") &&
                             hier.scheme() != QLatin1String("data");
        return !(vomnetz && ziel.isLocalFile());
    }
};

class WebEngineView : public ui::HtmlView {
  public:
    explicit WebEngineView(QWidget* parent) : view_(new QWebEngineView(parent)) {
        // The page is a child of the view and is deleted with it.
        auto* seite = new Seite(view_);
        QWebEngineSettings* s = seite->settings();
        // This setting and the next concern pages loaded from local files: they may read other
        // local files but not remote addresses.
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        view_->setPage(seite);
        QObject::connect(view_, &QWebEngineView::loadFinished, view_, [this](bool ok) {
            // The handler is looked up when a load ends, so it can be set after construction;
            // without one the signal is ignored.
            if (loadFinished) loadFinished(view_->url(), ok);
        });
    }
    QWidget* widget() const override { return view_; }
    void navigate(const QUrl& url) override { view_->setUrl(url); }
    QUrl url() const override { return view_->url(); }

  private:
    QWebEngineView* view_;
};

}  // namespace

std::unique_ptr<ui::HtmlView> createWebEngineView(QWidget* parent) {
    return std::make_unique<WebEngineView>(parent);
}

void prepareWebEngine() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

}  // namespace kalvera::web
