#pragma once
// Page 5 "Einstellungen": the billing parameters of the settings record that the recalculation and the
// travel fee read (the EBM point value, the §8 bands by day and night, the §9 rate and the absence
// allowances), the practice's address, bank and e-mail data, the integrated-care address and the browser
// program. Typing changes the buffered record; "speichern" and "verwerfen" of the window end it. The
// e-mail password is typed masked and goes into the record only in protected form.

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;

namespace kalvera {

class pv_run_logik;

class seite_einstellungen : public QWidget {
    Q_OBJECT
  public:
    seite_einstellungen(pv_run_logik& logik, QWidget* parent = nullptr);
    void fuellen();
    QDoubleSpinBox* feld(const std::string& name) const;
    QLineEdit* textfeld(const std::string& name) const;
    // The web-address test "?": shows the typed address in the side panel.
    std::function<void(const QString&)> adressetesten;

  private:
    pv_run_logik& logik_;
    bool fuellt_ = false;
    QLineEdit* text(const char* feld, int breite, const QString& tooltip = {});
    void browserwaehlen();
    std::vector<std::pair<QDoubleSpinBox*, std::string>> felder_;
    std::vector<std::pair<QLineEdit*, std::string>> textfelder_;
    QLineEdit* passwort_ = nullptr;
    // shown, not changed here
    QLineEdit* plzvortrag_ = nullptr;
    QCheckBox* autostr_ = nullptr;
};

}  // namespace kalvera
