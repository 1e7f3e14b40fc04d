#pragma once
// A web page shown inside a window: the small part of a browser control that the program's side panel and
// browser form use. The program plugs in the real engine; tests use FakeHtmlView.

#include <QLabel>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

class QWidget;

namespace kalvera::ui {

class HtmlView {
  public:
    virtual ~HtmlView() = default;
    // The control that shows the page (owned by the parent given to the factory).
    virtual QWidget* widget() const = 0;
    virtual void navigate(const QUrl& url) = 0;
    virtual QUrl url() const = 0;
    // Called once a navigation has ended: the address of the document and whether it loaded.
    std::function<void(const QUrl& url, bool ok)> loadFinished;
};

using HtmlViewFactory = std::function<std::unique_ptr<HtmlView>(QWidget* parent)>;

// Records the navigations; a test ends them with finish().
class FakeHtmlView : public HtmlView {
  public:
    explicit FakeHtmlView(QWidget* parent) : label_(new QLabel(parent)) {}
    QWidget* widget() const override { return label_; }
    void navigate(const QUrl& url) override {
        url_ = url;
        navigations.append(url.toString());
    }
    QUrl url() const override { return url_; }
    void finish(bool ok = true) {
        if (loadFinished) loadFinished(url_, ok);
    }
    QStringList navigations;

  private:
    QLabel* label_;
    QUrl url_;
};

}  // namespace kalvera::ui
