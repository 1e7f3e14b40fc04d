#pragma once
// The QApplication that the test main (qt_main.cpp) made for the whole run.

#include <QApplication>

namespace kalvera {

inline QApplication& frameTestApp() { return *qobject_cast<QApplication*>(QApplication::instance()); }

}  // namespace kalvera
