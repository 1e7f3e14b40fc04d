#pragma once
// A look-up popup of the contacts window: the list of one alias and a row of buttons. It is a child of the
// window, so it closes with it; it is shown by moving it into view and parked below the window. The list
// is read-only until "Neu" or "Korrektur"; the window decides what the buttons do.

#include <QFrame>
#include <cstdint>
#include <vector>

#include "contacts/kontaktliste.h"

class QPushButton;
class QTableView;

namespace kalvera {

class kontaktlistenmodell;

namespace tables {
class Cursor;
}

class nachschlagefenster : public QFrame {
    Q_OBJECT
  public:
    enum class aktion { uebernahme, neu, korrektur, abbrechen };
    struct knopf {
        aktion was;
        QString name, beschriftung, tooltip;
    };
    // The catalogue buttons "Übernahme", "Neu", "Abbrechen", "Korrektur" (`neu`, `korrektur` when offered).
    static std::vector<knopf> katalogknoepfe(bool neu, bool korrektur);

    // `entertakes`: Enter in the list takes the row over (the doctor, street and fee lists).
    nachschlagefenster(const QString& name, tables::Cursor& c, std::vector<listenspalte> spalten,
                       std::vector<knopf> knoepfe, bool entertakes, QWidget* form);

    // Reads the rows again, stands on the alias's current row, shows the popup at `pos` with the focus in
    // its list (unless `fokus` is false); read-only again.
    void zeigen(const QPoint& pos, bool fokus = true);
    // Reads the rows again and stands on the alias's current row.
    void neuladen();
    // "Neu": the buffered new row shown after the stored ones, the list standing on it.
    void neuezeile(std::int64_t satznr);
    // Hides the popup below the window.
    void parken();
    void bearbeitbar(bool an);
    bool istbearbeitbar() const;
    // The record of the list's current row; 0 when the list shows none.
    std::int64_t aktuellersatz() const;

    QTableView* liste() const { return grid1_; }
    QPushButton* taste(aktion a) const;

  signals:
    void gewaehlt(nachschlagefenster::aktion a);

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    tables::Cursor& c_;
    kontaktlistenmodell* modell_;
    QTableView* grid1_;
    std::vector<std::pair<aktion, QPushButton*>> knoepfe_;
    bool entertakes_;
};

}  // namespace kalvera
