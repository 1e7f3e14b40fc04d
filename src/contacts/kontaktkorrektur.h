#pragma once
// "Details->" of the contact list: opens the current contact for correction on its entry page, page 2
// for an EBM contact and page 3 for any other, with its stored positions in the working table and a copy
// of its record that a discard writes back.

#include "platform/result.h"

namespace kalvera {

class pv_run_logik;
namespace tables {
class Workspace;
}

// Answers the page to activate (2 or 3); nothing is opened without a current contact (0).
Result<int> kontaktkorrektur(pv_run_logik& logik, tables::Workspace& ws);

}  // namespace kalvera
