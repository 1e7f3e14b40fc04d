#pragma once
// The plain base controls of the forms. Each sets its own defaults; forms take their controls from
// these classes so that behaviour shared by all forms sits in one place.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>

class QButtonGroup;

namespace kalvera {

// Container for an address block; no child controls of its own.
class adressbox : public QWidget {
  public:
    explicit adressbox(QWidget* parent = nullptr);
};

class comboboxzrk : public QComboBox {
  public:
    explicit comboboxzrk(QWidget* parent = nullptr);
};

class checkboxzrk : public QCheckBox {
  public:
    explicit checkboxzrk(QWidget* parent = nullptr);
};

class labelzrk : public QLabel {
  public:
    explicit labelzrk(QWidget* parent = nullptr);
};

// Heading label of the modeless forms.
class labelüberschrift : public QLabel {
  public:
    explicit labelüberschrift(QWidget* parent = nullptr);
};

class spinnerzrk : public QSpinBox {
  public:
    explicit spinnerzrk(QWidget* parent = nullptr);
};

// Option group with one button "Option1"; the group's value is the number of the chosen button.
class optiongroupzrk : public QGroupBox {
  public:
    explicit optiongroupzrk(QWidget* parent = nullptr);
    int wert() const;
    void setWert(int nummer);
    QButtonGroup* gruppe() const { return gruppe_; }

  private:
    QButtonGroup* gruppe_;
};

// Read-only text box that still takes the focus like any other.
class textboxanzeige : public QLineEdit {
  public:
    explicit textboxanzeige(QWidget* parent = nullptr);
};

// Text box whose whole content is selected when it gets the focus.
class textboxzrk : public QLineEdit {
  public:
    explicit textboxzrk(QWidget* parent = nullptr);

  protected:
    void focusInEvent(QFocusEvent* e) override;
};

}  // namespace kalvera
