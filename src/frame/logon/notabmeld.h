#pragma once
// The log-off of the current user in the users table, run by the orderly quit.

namespace kalvera {

struct globale;

// Marks the user's rows logged off with the time; when no other session is alive it empties the working
// tables and packs the users table. Ends holding the session's liveness lock. The user object stays logged
// in.
void notabmeld(globale& g);

}  // namespace kalvera
