#pragma once
// The headless command that evaluates sheet lines: UTF-8 lines from the arguments or from the input,
// one result line each on the output ("<value> [<unit>]<TAB><status>").
//   --ordner <folder>  the program folder to work on (default: a fresh one seeded from the seed data)
//   --nutzer <mark>    the user mark (1 to 5 characters) whose variables an assignment stores (default
//   "rech")
// The lines are a run: the system constants it copies into the user's constants are logged in the user's
// result log, temp/<mark>/pv_res_<mark>.dbf of the program folder, which each run starts empty.

#include <iosfwd>
#include <string>
#include <vector>

namespace kalvera {

// The line in calculator-font codes; false when a character is not in the font (its position in `fehler`).
bool utf8_zu_schrift(const std::string& utf8, std::string& codes, std::string& fehler);
// Calculator-font codes shown as UTF-8.
std::string schrift_zu_utf8(const std::string& codes);
// Runs the command; the exit code is 0 when every line was evaluated, 1 when one failed, 2 on a set-up
// failure.
int kalvera_rechnen(const std::vector<std::string>& argumente, std::istream& ein, std::ostream& aus,
                    std::ostream& fehler);

}  // namespace kalvera
