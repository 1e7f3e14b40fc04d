#pragma once
// The log-on of the user object: runs the login form and, when it succeeds, holds the session and enters
// the log-on into table nutzer.

namespace kalvera {

struct globale;
class anmeldung;
class nutzer;

// Runs the login form; true when the user is logged in afterwards. Refused while a window is open.
bool anmelden(globale& g, nutzer& n, anmeldung& form);

}  // namespace kalvera
