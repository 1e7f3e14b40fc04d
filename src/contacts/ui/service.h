#pragma once
// The data service form `service`: the GOÄ and EBM catalogues with their overviews and new keys, the
// street de-duplication, the deletion of the oldest year and the raw editor of the settings record. A
// shell over service_logik.

#include <memory>

#include "frame/forms/formparameter.h"

class QLineEdit;
class QTabWidget;
class QTableView;

namespace kalvera {

class service_logik;
class datenblattbearbeitung;
class formverzeichnis;

class service : public formparameter {
    Q_OBJECT
  public:
    explicit service(globale& g, QWidget* parent = nullptr);
    ~service() override;
    // Refused (false, with the reason shown) when one of the exclusive tables cannot be opened.
    bool Init() override;

    service_logik& logik() const { return *logik_; }
    QTabWidget* pageframe1() const { return pageframe1_; }
    QTabWidget* pageframe2() const { return pageframe2_; }

    void goaebearbeiten();
    void ebmbearbeiten();
    void goaeneu();
    void ebmneu();
    void strassen();
    void jahrloeschen();
    void parameterkorrigieren();
    void beenden();

  private:
    QTabWidget* katalograhmen(const QString& name, const QString& katalog, QTableView*& uebersicht,
                              QTableView*& neuliste, QLineEdit*& text1, const QString& neubeschriftung);
    void melden(const QString& text);

    std::unique_ptr<service_logik> logik_;
    QTabWidget *pageframe1_ = nullptr, *pageframe2_ = nullptr;
    QTableView *goaeuebersicht_ = nullptr, *goaeneuliste_ = nullptr, *ebmuebersicht_ = nullptr,
               *ebmneuliste_ = nullptr;
    QLineEdit *goaetext1_ = nullptr, *ebmtext1_ = nullptr;
    datenblattbearbeitung *goaemodell_ = nullptr, *goaeneumodell_ = nullptr, *ebmmodell_ = nullptr,
                          *ebmneumodell_ = nullptr;
};

// Makes the form known to DoForm under its name "service".
void service_eintragen(formverzeichnis& v);

}  // namespace kalvera
