#pragma once
// The browser form `http_brow`: one page of the maker's server in a page view with back, forward and home,
// and an address box. The user's web access data go only to the configured maker's host, and only over
// https. The address box offers the addresses the user visited before, kept in the user's history table.

#include <QString>
#include <QUrl>
#include <optional>
#include <utility>

#include "frame/forms/formparameter.h"
#include "platform/ui/htmlview.h"

class QCheckBox;
class QComboBox;

namespace kalvera {

class formverzeichnis;
namespace tables {
class Cursor;
}

// The address of the form's parameter: https unless the text names its own scheme.
QUrl browseradresse(const QString& parameter);
// The log-on data for a requested address: the user's access data for the maker's host over https, else none.
std::optional<std::pair<QString, QString>> browserzugang(const QUrl& url, const QString& herstellerhost,
                                                         const QString& benutzer, const QString& kennwort);

class http_brow : public formparameter {
    Q_OBJECT
  public:
    http_brow(globale& g, const ui::HtmlViewFactory& ansicht, QString herstellerhost,
              QWidget* parent = nullptr);
    // Opens the address of the first parameter.
    bool starten(const QString& parameter);
    void navigate(const QString& adresse);
    ui::HtmlView* ansicht() const { return ansicht_.get(); }
    QComboBox* cboURL() const { return cbourl_; }

  private:
    // The user's history table into the address box; without it the box offers this run's addresses only.
    void verlaufladen();
    void verlaufeintragen(const QString& adresse);

    std::unique_ptr<ui::HtmlView> ansicht_;
    tables::Cursor* verlauf_ = nullptr;
    QComboBox* cbourl_;
    QCheckBox* inbusy_;
    QString herstellerhost_;
};

// Makes the form known to DoForm under its name "http_brow".
void http_brow_eintragen(formverzeichnis& v, ui::HtmlViewFactory ansicht, QString herstellerhost);

}  // namespace kalvera
