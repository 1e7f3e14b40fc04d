#pragma once
// The range popup of the invoice annex "Rechnungsanlage erzeugen": the first and the last running number,
// sorting by time and hiding GOÄ contacts. A panel of the contacts window, shown in place and hidden
// below it.

#include <QFrame>

#include "contacts/abrechnungsanschluss.h"
#include "contacts/lfdbereich.h"

class QCheckBox;
class QSpinBox;

namespace kalvera {

class lfdvon_bis : public QFrame {
    Q_OBJECT
  public:
    explicit lfdvon_bis(QWidget* parent = nullptr);

    // Spinners on the range and its limits; "nach Zeitpunkt sortieren:" ticked, "GOÄ-Kontakte
    // ausblenden:" cleared.
    void oeffnen(const lfdbereich& b);
    anlagenwahl wahl() const;

  signals:
    void druck();
    void abbrechen();

  private:
    QSpinBox* von_;
    QSpinBox* bis_;
    QCheckBox* sortieren_;
    QCheckBox* ausblenden_;
};

}  // namespace kalvera
