#pragma once
// Makes the contacts window known to DoForm under its name "pv_run".

#include <filesystem>

namespace kalvera {

struct globale;
class abrechnungsanschluss;
class belegfenster;
class ebmdienste;
class formverzeichnis;
class geheimnisschutz;

// `abrechnung` and `dienste`: the billing members of the window and of its EBM page; `belege`: the billing
// windows of the contact list (may be null); `schutz`: the protection of the stored e-mail password (may be
// null: then no password is taken).
void pv_run_eintragen(formverzeichnis& v, abrechnungsanschluss& abrechnung, ebmdienste& dienste,
                      belegfenster* belege = nullptr, const geheimnisschutz* schutz = nullptr);

}  // namespace kalvera
