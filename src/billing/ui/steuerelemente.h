#pragma once
// The controls the billing windows share: named text fields and buttons, the file list grid of the
// invoice folder, and the message that explains a failed step.

#include <QString>
#include <vector>

#include "billing/rechnungsdateien.h"
#include "billing/rechnungsdokument.h"
#include "platform/result.h"

class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace kalvera {

namespace ui {
class Dialogs;
}

QLineEdit* textfeld(QWidget* parent, const char* name, const QString& caption, int laenge = 0,
                    const QString& tooltip = {});
QPushButton* knopf(QWidget* parent, const char* name, const QString& text, const QString& tooltip = {});

// The recipient or patient block: salutation, title, names, street, country, postcode, place.
struct empfaengerfelder {
    explicit empfaengerfelder(QWidget* parent);
    void zeigen(const rechnungsempfaenger& e);
    rechnungsempfaenger lesen() const;
    QLineEdit *anrede, *titel, *vname, *fname, *strasse, *land, *plz, *ort;
};

// A read-only grid of five columns (name, date, time, attributes, size) without headers.
QTableWidget* dateiliste(QWidget* parent);
// Fills it; the selected row stays when it still exists, else the first one is selected.
void dateiliste_fuellen(QTableWidget* grid, const std::vector<rechnungsdatei>& zeilen);

// Shows the failure's message; nothing for success.
void fehlermelden(ui::Dialogs& dialoge, const Status& s, const QString& titel);

}  // namespace kalvera
