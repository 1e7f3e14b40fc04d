// Test main of the text layer: the rich-text model needs a QGuiApplication for its fonts (offscreen
// under CTest).
#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
