#pragma once
// Short messages: pv_ww picks the window for a text, the message window pv_ww shows it for a time.

#include <QString>
#include <optional>

namespace kalvera {

struct globale;

// Shows a message for a limited time and returns when it has gone. A plain 7-bit text goes to a message box
// titled "PV_WW"; any other text to the message window, unless it is a marked message (ending with the
// system star) and the user's code length is 3 or less. `sekunden` left out counts as 0.
void pv_ww(globale& g, const QString& text, std::optional<double> sekunden);

// The message window itself: caption "(<user mark>):" + interface text 165, the text after one blank,
// closing on a click, a key, losing the focus or after `sekunden` (0: no time-out).
void pv_wwFormular(globale& g, const QString& text, double sekunden);

// True when no character of the text has a code above 127; otherwise reports the first such character in
// a message box and answers false.
bool latin1(globale& g, const QString& text);

}  // namespace kalvera
