#pragma once
// A fresh frame context for widget tests: fake dialogs and a fake clock standing on 5 March 2026.

#include "frame/context/globale.h"
#include "platform/uicore/fakeclock.h"
#include "platform/uicore/fakedialogs.h"

namespace kalvera::test {

struct formtestkontext {
    globale g;
    ui::FakeDialogs dialoge;
    ui::FakeClock uhr{QDateTime(QDate(2026, 3, 5), QTime(9, 0))};

    formtestkontext() {
        g.dialoge = &dialoge;
        g.uhr = &uhr;
    }
};

}  // namespace kalvera::test
