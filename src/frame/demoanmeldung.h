#pragma once
// Stand-in for the login form until it exists: logs in the fixed demo user "demo" when the program was
// started with --demo-anmeldung, and nobody otherwise (the program then ends as after a cancelled login).
// It holds the start lock file for as long as the program runs and removes it at the end.

#include <QString>

#include "frame/nutzer.h"
#include "platform/os/filelock.h"

namespace kalvera {

class demoanmeldung : public anmeldung {
  public:
    explicit demoanmeldung(bool erlaubt) : erlaubt_(erlaubt) {}
    ~demoanmeldung() override;
    void ausfuehren(globale& g, nutzer& n) override;

  private:
    bool erlaubt_;
    QString sperrdatei_;
    os::FileLock sperre_;
};

}  // namespace kalvera
