/*
 * Makes warten block the calling thread by default, and defines the destructor where nutzer is a
 * complete type.
 */
#include "frame/context/globale.h"

#include <QThread>

#include "frame/context/nutzer.h"

namespace kalvera {

globale::globale() : warten([](int ms) { QThread::msleep(ulong(ms)); }) {}
globale::~globale() = default;

}  // namespace kalvera
