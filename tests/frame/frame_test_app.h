#pragma once
// A QApplication for tests that create widgets; made once and kept for the whole test run.

#include <QApplication>

namespace kalvera {

inline QApplication& frameTestApp() {
    static int argc = 1;
    static char name[] = "frame_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance()
                                   ? qobject_cast<QApplication*>(QApplication::instance())
                                   : new QApplication(argc, argv);
    return *app;
}

}  // namespace kalvera
