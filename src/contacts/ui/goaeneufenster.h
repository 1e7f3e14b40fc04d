#pragma once
// The popup `goaeneu`: an individual GOÄ item on a copy of the catalogue's placeholder row "9999", with
// points and euro at multiplier 1 converted into each other through the GOÄ point value.

#include <QFrame>
#include <memory>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace kalvera {

class goaeeinzelposten;

class goaeneufenster : public QFrame {
    Q_OBJECT
  public:
    explicit goaeneufenster(QWidget* parent);
    ~goaeneufenster() override;

    // Shows the item to edit; a point value of 0 converts nothing and says so.
    void anzeigen(const goaeeinzelposten& posten);
    const goaeeinzelposten* posten() const { return posten_.get(); }

  signals:
    void speichern();
    void abbrechen();

  private:
    void zeigen();

    std::unique_ptr<goaeeinzelposten> posten_;
    bool fuellt_ = false;
    QLineEdit* ckey_;
    QDoubleSpinBox* punkte_;
    QLineEdit* euro1_;
    QLineEdit* faktor_;
    QLineEdit* gtext_;
    QPlainTextEdit* gmem_;
    QLineEdit* pktsatz_;
    QLabel* hinweis_;
};

}  // namespace kalvera
