#include "frame/globale.h"

#include "frame/nutzer.h"

namespace kalvera {

globale::globale() = default;
globale::~globale() = default;

}  // namespace kalvera
