#pragma once
// Makes the contacts window known to DoForm under its name "pv_run".

#include <filesystem>

namespace kalvera {

struct globale;
class abrechnungsanschluss;
class belegfenster;
class ebmdienste;
class formverzeichnis;

// `abrechnung` and `dienste`: the billing members of the window and of its EBM page; `belege`: the billing
// windows of the contact list (may be null).
void pv_run_eintragen(formverzeichnis& v, abrechnungsanschluss& abrechnung, ebmdienste& dienste,
                      belegfenster* belege = nullptr);

}  // namespace kalvera
