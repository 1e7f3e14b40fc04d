/*
 * Builds the context with a wait function that sleeps the calling thread.
 */
#include "frame/globale.h"

#include <QThread>

#include "frame/nutzer.h"

namespace kalvera {

globale::globale() : warten([](int ms) { QThread::msleep(ulong(ms)); }) {}
globale::~globale() = default;

}  // namespace kalvera
