#pragma once
// Page 5 "Einstellungen": the billing parameters of the settings record that the recalculation and the
// travel fee read (the EBM point value, the §8 bands by day and night, the §9 rate and the absence
// allowances). Typing changes the buffered record; "speichern" and "verwerfen" of the window end it.

#include <QWidget>
#include <string>
#include <vector>

class QDoubleSpinBox;

namespace kalvera {

class pv_run_logik;

class seite_einstellungen : public QWidget {
    Q_OBJECT
  public:
    seite_einstellungen(pv_run_logik& logik, QWidget* parent = nullptr);
    void fuellen();
    QDoubleSpinBox* feld(const std::string& name) const;

  private:
    pv_run_logik& logik_;
    bool fuellt_ = false;
    std::vector<std::pair<QDoubleSpinBox*, std::string>> felder_;
};

}  // namespace kalvera
