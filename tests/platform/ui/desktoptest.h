#pragma once
// The parent half of a desktop check: starts the virtual desktop, runs the named child test on it and
// fails with the child's output when the child fails. Skips, saying why, only when no X server can be
// started on this machine.

#include <gtest/gtest.h>

#include "xdesktop.h"

#define KALVERA_RUN_ON_DESKTOP(childTest)                                                                   \
    do {                                                                                                    \
        ::kalvera::testing::XDesktop::Failure failure;                                                      \
        auto desktop = ::kalvera::testing::XDesktop::start(&failure);                                       \
        if (!desktop && failure.noServer)                                                                   \
            GTEST_SKIP() << "no X server can be started here: " << failure.why.toStdString();               \
        ASSERT_TRUE(desktop) << failure.why.toStdString();                                                  \
        const auto run = ::kalvera::testing::runChildTest(childTest, desktop->environment());               \
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();                                             \
        EXPECT_TRUE(run.output.contains(QLatin1String("[  PASSED  ] 1 test"))) << run.output.toStdString(); \
    } while (0)
