#pragma once
// What the forms and the toolbar ask of the application object: the orderly quit, the restart and the
// navigation toolbar. The application object implements it and the context points to it, so that the
// rooms below the application reach it without depending on it.

namespace kalvera {

class navigationsleiste;

class programmsteuerung {
  public:
    virtual ~programmsteuerung() = default;
    // The orderly quit; false when a window refuses to close. With `ende` the process ends on success.
    virtual bool beenden(bool ende = true) = 0;
    // The quit without ending the process: ends the main event loop instead.
    virtual bool neustart() = 0;
    // The navigation toolbar; null while there is none.
    virtual navigationsleiste* leiste() const = 0;
};

}  // namespace kalvera
