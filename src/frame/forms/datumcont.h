#pragma once
// Date entry control: a text field for a date in German order with a calendar button beside it. Leaving
// the field completes a short year and refuses an impossible date; the button opens a month sheet inside
// the form (downwards, or upwards when there is no room below) from which a day can be picked.

#include <QDate>
#include <QIcon>
#include <QVariant>
#include <QWidget>
#include <array>

#include "frame/texts/kalenderblatt.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kalvera {

struct globale;

class datumcont : public QWidget {
    Q_OBJECT
  public:
    explicit datumcont(globale& g, QWidget* parent = nullptr);
    ~datumcont() override;

    int hoehe = 180;  // height of the open picker
    int breite = 115;
    int tfh = 20;  // height of the text field and of the closed picker
    QIcon okpicture, normalpicture;
    // Kind of value found in the field when it got the focus: "C" text, "D" date, "U" other, empty
    // when not yet known.
    QString zieltyp;
    QDate datum;      // the date the sheet shows; invalid while not set
    QDate initdatum;  // the date last accepted by the field
    bool offen = false;
    bool oben = false;

    // The field's value: a text, or a date when the form put a date in.
    QVariant value() const;
    void setValue(const QVariant& v);

    QLineEdit* cdatum() const { return cdatum_; }
    QPushButton* command1() const { return command1_; }
    QPushButton* command3() const { return command3_; }
    QPushButton* command4() const { return command4_; }
    QLabel* l1() const { return l1_; }
    // Day button of weekday column s (1 Monday ... 7 Sunday) and week row z (1 ... 6).
    QPushButton* tagesknopf(int s, int z) const { return tage_[s - 1][z - 1]; }

    // Redraws the sheet for `datum`.
    void zs_errechnen();
    void zsf_errechnen();
    void zs_abbilden();
    // Click of the day button of column s and row z.
    void datumsetzen(int s, int z);

    // Leaving the text field: completes and checks the date; false keeps the user in the field.
    bool cdatumValid();
    void cdatumGotFocus();
    // The picker lost the focus to a control outside it.
    void LostFocus();
    void Command1Click();
    void Command3Click();
    void Command4Click();

  signals:
    // The field's text was changed by the user or by the picker.
    void textChanged(const QString& text);

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void oeffnen();
    // The date of the field's text (today when it has none) while no date has been read yet.
    void datumausfeld();
    void schliessen();
    void anordnen();
    void textzeigen();
    // Turns the sheet to the month of `tag`; the month of the starting date shows that date again.
    void monatzeigen(QDate tag);
    bool gehoertDazu(const QWidget* w) const;

    globale& g_;
    QLineEdit* cdatum_;
    QPushButton* command1_;
    QPushButton* command3_;
    QPushButton* command4_;
    QLabel* l1_;
    std::array<QLabel*, 7> wochentage_{};
    std::array<std::array<QPushButton*, 6>, 7> tage_{};  // [column][row]
    monatsblatt zs_{};
    monatsfarben zsf_{};
    QVariant wert_;
    bool validFehlgeschlagen_ = false;
};

}  // namespace kalvera
