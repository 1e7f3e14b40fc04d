#pragma once
// A modal form makes its caller wait without blocking the program: runModal shows the form and runs a
// nested event loop until the form closes, while the main window, its toolbar, timers and the other
// windows keep working. Modal forms opened from inside a modal form nest: each caller returns when its
// own form has closed and every form opened after it has returned.

namespace kalvera::ui {

class Form;

// True when the form closed (or was destroyed); false when the loop ended otherwise (the program's
// event loops were told to exit) while the form was still open.
bool runModal(Form& form);

}  // namespace kalvera::ui
