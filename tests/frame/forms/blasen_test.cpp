#include "frame/forms/blasen.h"

#include <gtest/gtest.h>

#include "frame/formtestkontext.h"

namespace kalvera {
namespace {

TEST(Blasen, BubblesRiseGrowCloseAndStartAgain) {
    test::formtestkontext k;
    QWidget formular;
    formular.resize(400, 300);
    double zufall = 0.5;
    blasen b(&formular, k.uhr, [&] { return zufall; });
    EXPECT_EQ(b.geometry(), QRect(0, 0, 400, 300));
    EXPECT_DOUBLE_EQ(b.dy, 10.0);
    EXPECT_TRUE(b.gestartet);

    // Every bubble starts at the top: the first tick of Timer1 scatters them to the random place.
    k.uhr.advance(100);
    for (const auto& f : b.formen()) {
        EXPECT_EQ(f.shape->geometry(), QRect(200, 150, 1, 1));
        EXPECT_EQ(f.randfarbe, QColor(0, 255, 255));
        EXPECT_FALSE(f.undurchsichtig);
    }

    QWidget* s = b.formen()[0].shape;
    // Rising: up by dy, one pixel larger, the border paler the higher it is.
    b.schritt();
    EXPECT_EQ(s->geometry(), QRect(200, 140, 2, 2));
    EXPECT_EQ(b.formen()[0].randfarbe, QColor(100, 255, 255));

    // In the top band: filled, two pixels smaller, half as high.
    s->setGeometry(50, 8, 5, 5);
    b.schritt();
    EXPECT_TRUE(b.formen()[0].undurchsichtig);
    EXPECT_EQ(s->geometry(), QRect(50, 4, 3, 3));

    // Having left the top, the bubble starts again elsewhere with size 1.
    s->setGeometry(50, 0, 3, 3);
    zufall = 0.25;
    b.schritt();
    EXPECT_EQ(s->geometry(), QRect(100, 75, 1, 1));
    EXPECT_FALSE(b.formen()[0].undurchsichtig);
    EXPECT_EQ(b.formen()[0].randfarbe, QColor(0, 255, 255));
}

}  // namespace
}  // namespace kalvera
