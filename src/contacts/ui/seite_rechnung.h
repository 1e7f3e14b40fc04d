#pragma once
// Page 4 "Rechnungserstellung ": the rich-text control that receives the invoice annex, the time the build
// took, and the button that puts the whole annex on the clipboard.

#include <QWidget>

class QLabel;
class QPushButton;
class QTextEdit;

namespace kalvera {

class seite_rechnung : public QWidget {
    Q_OBJECT
  public:
    explicit seite_rechnung(QWidget* parent = nullptr);
    QTextEdit* rtfprot() const { return rtfprot_; }
    QLabel* zeitbedarf() const { return zeitbedarf_; }

    // "alles markieren  ": selects the whole annex and copies it as formatted and as plain text.
    void allesmarkieren();

  signals:
    void markiert();

  private:
    QTextEdit* rtfprot_;
    QLabel* zeitbedarf_;
};

}  // namespace kalvera
