#pragma once
// The billing windows of the contact list as the program plugs them in: the private invoice dialog and
// the funeral-director letter, with the program's own editor instance and its supervision.

#include <memory>

#include "contacts/ui/belegfenster.h"

namespace kalvera {

struct globale;

class abrechnungsfenster : public belegfenster {
  public:
    explicit abrechnungsfenster(globale& g);
    ~abrechnungsfenster() override;

    void privatrechnung(QWidget* fenster, tables::Workspace& ws, tables::Cursor& kontakte,
                        std::function<void()> zurueck) override;
    void bestatterrechnung(QWidget* fenster, tables::Workspace& ws, tables::Cursor& kontakte,
                           std::function<void()> zurueck) override;

  private:
    struct Teile;
    void vorbereiten();

    globale& g_;
    std::unique_ptr<Teile> t_;
};

}  // namespace kalvera
