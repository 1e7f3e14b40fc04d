#pragma once
// The HTML side panel: a page view with its address box and buttons beside the contacts window. The
// contacts window creates one per page request and releases it with deferred deletion; whatever the page
// view reports after that reaches no released panel.

#include <QWidget>
#include <functional>
#include <memory>

#include "contacts/htmlverlauf.h"
#include "platform/ui/htmlview.h"

class QComboBox;
class QPushButton;

namespace kalvera {

struct globale;
class navigationsleiste;

class pv_htmlbar : public QWidget {
    Q_OBJECT
  public:
    // `leiste`: the navigation toolbar that keeps the shared history (may be null: the panel keeps its own).
    pv_htmlbar(globale& g, navigationsleiste* leiste, const ui::HtmlViewFactory& ansicht,
               deskriptorsuche suche, QWidget* parent);
    ~pv_htmlbar() override;

    void htmlnavigate(const QString& adresse);
    void insertlink(const QString& text);
    void insertlocallink(const QString& text);
    void setdatamode(bool an);
    void Init(bool sichtbar = false);
    // Docked: the toolbar's htmldock stands for the panel, which releases itself.
    void AfterDock();
    // The toolbar's release step when the navigation toolbar's close button runs.
    Q_INVOKABLE void Destroy();

    void go();
    void zurueck();
    void sperren();

    ui::HtmlView* ansicht() const { return ansicht_.get(); }
    QWidget* container1() const { return container1_; }
    QComboBox* combourl() const { return combourl_; }
    bool istgedockt = false;
    bool gesperrt() const { return gesperrt_; }

    // The contacts window's placing of the panel (buttons maximieren, minimieren, andocken) and its release.
    std::function<void()> beimmaximieren, beimminimieren, beimandocken, beimfreigeben;

  private:
    QStringList verlauf() const;
    void verlaufsetzen(const QStringList& v);
    void fehler();

    globale& g_;
    navigationsleiste* leiste_;
    deskriptorsuche suche_;
    QStringList eigenerverlauf_;
    QWidget* container1_;
    QPushButton *maximieren_, *minimieren_, *go_, *sperre_, *andocken_, *cmdBack_;
    QComboBox* combourl_;
    std::unique_ptr<ui::HtmlView> ansicht_;
    bool gesperrt_ = false;
};

}  // namespace kalvera
