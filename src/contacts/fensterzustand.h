#pragma once
// The states of the contacts window and what each enables: which of the five pages can be chosen, the
// new-contact buttons, "speichern", "verwerfen" and the close button. Pages 2 to 5 run their entry
// actions once per visit.

#include <array>

namespace kalvera {

enum class fensterzustand { liste, ebmerfassung, goaeerfassung, anlage, einstellungen };

struct schaltung {
    std::array<bool, 5> seite{};  // pages 1..5 enabled
    bool neu = false;             // neu_ebm, neu_goae, neu_iv_goae
    bool speichern = false;
    bool verwerfen = false;
    bool beenden = false;
};

// The enablings of a state. In the annex state page 4 stays as the caller left it (`seite4`).
schaltung schaltungfuer(fensterzustand z, bool seite4 = true);

// "speichern" is hidden while page 2 or 3 is active: those pages save through their own button.
bool speichernsichtbar(int aktiveseite);

// The flags activate2 ... activate5: a page that becomes active again without having been left does not
// repeat its entry actions.
class seitenbesuche {
  public:
    // True when the page's entry actions are to run now (page 1 runs them on every entry).
    bool betreten(int seite);
    void verlassen(int seite);
    bool aktiv(int seite) const { return seite >= 2 && seite <= 5 && flags_[seite - 2]; }

  private:
    std::array<bool, 4> flags_{};
};

}  // namespace kalvera
