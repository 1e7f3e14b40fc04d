#pragma once
// Page 4 "Rechnungserstellung ": the rich-text control that receives the invoice annex.

#include <QWidget>

class QLabel;
class QTextEdit;

namespace kalvera {

class seite_rechnung : public QWidget {
    Q_OBJECT
  public:
    explicit seite_rechnung(QWidget* parent = nullptr);
    QTextEdit* rtfprot() const { return rtfprot_; }
    QLabel* zeitbedarf() const { return zeitbedarf_; }

  private:
    QTextEdit* rtfprot_;
    QLabel* zeitbedarf_;
};

}  // namespace kalvera
