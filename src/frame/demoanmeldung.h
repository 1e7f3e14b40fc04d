#pragma once
// Stand-in for the login form until it exists: logs in the fixed demo user "demo" when the program was
// started with --demo-anmeldung, and nobody otherwise (the program then ends as after a cancelled login).

#include "frame/nutzer.h"

namespace kalvera {

class demoanmeldung : public anmeldung {
  public:
    explicit demoanmeldung(bool erlaubt) : erlaubt_(erlaubt) {}
    void ausfuehren(globale& g, nutzer& n) override;

  private:
    bool erlaubt_;
};

}  // namespace kalvera
