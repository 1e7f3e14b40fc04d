// Test main of the evaluation tests: the rich-text controls need a QGuiApplication for their fonts (offscreen
// under CTest).
#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
