#pragma once
// Makes the contacts window known to DoForm under its name "pv_run".

#include <filesystem>

namespace kalvera {

struct globale;
class abrechnungsanschluss;
class ebmdienste;
class formverzeichnis;

// `abrechnung` and `dienste`: the billing members of the window and of its EBM page.
void pv_run_eintragen(formverzeichnis& v, abrechnungsanschluss& abrechnung, ebmdienste& dienste);

}  // namespace kalvera
