#pragma once
// The invoice file list `verzeichnis`: the letters or all documents of the invoice folder; a double click
// opens the clicked document in the editor.

#include <QWidget>
#include <functional>

#include "billing/verzeichnis.h"

class QLineEdit;
class QTableWidget;

namespace kalvera {

class verzeichnisfenster : public QWidget {
  public:
    // `oeffnen` opens a document (the path of the clicked row).
    verzeichnisfenster(QString rechnungsordner, std::function<void(const QString&)> oeffnen,
                       QWidget* parent = nullptr);

    void zeigen();  // the button "?" of the letter popup
    verzeichnis& liste() { return liste_; }
    QTableWidget* grid() const { return grid_; }

  private:
    void fuellen();
    void wordruf();

    verzeichnis liste_;
    std::function<void(const QString&)> oeffnen_;
    QTableWidget* grid_;
    QLineEdit *text1_, *text2_;
};

}  // namespace kalvera
