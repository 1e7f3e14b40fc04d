#pragma once
// The popup `neuposition`: moves the position under the grid's cursor to another number.

#include <QWidget>

class QSpinBox;
class QPushButton;

namespace kalvera {

class neuposition : public QWidget {
    Q_OBJECT
  public:
    explicit neuposition(QWidget* parent = nullptr);

    // Offers the move of `alt` among `anzahl` rows: the new number 1, or the last one for the first row.
    // Nothing is offered for fewer than two rows (answer false).
    bool anbieten(int alt, int anzahl);

    QSpinBox* spinner1() const { return spinner1_; }
    QSpinBox* spinner2() const { return spinner2_; }
    QPushButton* verschiebenknopf() const { return command1_; }
    QPushButton* abbrechenknopf() const { return command2_; }

  signals:
    void verschieben(int palt, int pneu);
    void abbrechen();

  private:
    QSpinBox* spinner1_;
    QSpinBox* spinner2_;
    QPushButton* command1_;
    QPushButton* command2_;
};

}  // namespace kalvera
