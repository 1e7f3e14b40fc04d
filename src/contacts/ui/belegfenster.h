#pragma once
// The billing windows that the contact list opens for its current contact: the private invoice dialog and
// the funeral-director letter. The billing windows implement this and the program plugs them in, so that
// the contacts' windows do not depend on the billing ones.

#include <functional>

class QWidget;

namespace kalvera {

namespace tables {
class Workspace;
class Cursor;
}  // namespace tables

class belegfenster {
  public:
    virtual ~belegfenster() = default;
    // Opens the dialog for the current contact of `kontakte` over the contacts window `fenster`; `zurueck`
    // is called when the dialog closes, so that the contact list takes over again.
    virtual void privatrechnung(QWidget* fenster, tables::Workspace& ws, tables::Cursor& kontakte,
                                std::function<void()> zurueck) = 0;
    virtual void bestatterrechnung(QWidget* fenster, tables::Workspace& ws, tables::Cursor& kontakte,
                                   std::function<void()> zurueck) = 0;
};

}  // namespace kalvera
