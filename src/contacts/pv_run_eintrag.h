#pragma once
// Makes the contacts window known to DoForm under its name "pv_run".

#include <filesystem>

namespace kalvera {

struct globale;
class abrechnungsanschluss;
class formverzeichnis;

// The folder of this running program's working tables: below the program folder's temp folder, named
// after the process, so that no other program on the same data folder uses it.
std::filesystem::path arbeitsordner(const globale& g);

void pv_run_eintragen(formverzeichnis& v, abrechnungsanschluss& abrechnung);

}  // namespace kalvera
