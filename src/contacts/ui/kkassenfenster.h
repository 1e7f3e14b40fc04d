#pragma once
// The popup `kkassen` of the contacts window: the private insurers with their GOÄ multipliers, the
// take-over into the contact, the letter buttons and new / correct / delete (the list checks the right).

#include <QFrame>
#include <optional>

#include "contacts/kkassenliste.h"

class QTableView;

namespace kalvera {

class kkassenmodell;

class kkassenfenster : public QFrame {
    Q_OBJECT
  public:
    explicit kkassenfenster(QWidget* parent);

    // `kkassenselect`: shows the list at that place, positioned on the start text.
    void kkassenselect(kkassenliste* liste, const QPoint& linksoben, const QString& starttext);
    // `kkloc`: the highlighted insurer by name or initial.
    void kkloc(const QString& name);
    QTableView* liste() const { return grid1_; }

  signals:
    // The take-over chose an insurer; then the list is parked.
    void gewaehlt(const kkassenwahl& wahl);
    // The list was parked (after a take-over or a cancel).
    void geschlossen();

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void lesen();
    void uebernahme();
    void parken();
    std::int64_t aktuellersatz() const;

    kkassenliste* liste_ = nullptr;
    kkassenmodell* modell_;
    QTableView* grid1_;
};

}  // namespace kalvera
