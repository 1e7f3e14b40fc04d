// Shows a coloured calculation sheet with calculator characters in a window, for looking at the display
// font and the colours (not a test; run it under a display).
#include <QApplication>
#include <QTextEdit>

#include "blattfixture.h"
#include "editor/blattfarbe.h"
#include "editor/blattzeilen.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kalvera::test::blattfixture f;
    const std::string zeilen[] = {
        "m1: x\xD1 := 2,5[km/h]*sin(\xAA/4)+\xC7\xCF"
        "2\t\xFE"
        "Geschwindigkeit",
        "\x9F := \xF3(z\xB2\xF4z; 0; 1) + \xF4(cos(y)\xF4y)",
        "E := \xE0*\x9A"
        "0[s\xC2\xB9]; T := 25[\xE5]; \x83"
        "T := 3[\xE3]",
        "if x\xD1 >= 10[m] \xFE Vergleich",
        "  y\xD2 := (a+b\xFF)\xB3 * \xFAmein Name\xFB \xFE \x87\x88\x89\x8A\x8B \x98\x99\x9A\x9B\x9C",
        "endif",
    };
    std::string text;
    for (const auto& z : zeilen) text += (text.empty() ? "" : "\r\n") + z;
    f.b.setText(text);
    for (int n = 1; n <= f.b.box().lineCount(); ++n)
        kalvera::setcolor(f.b, kalvera::ss_line(f.b, n), kalvera::ss_line(f.b, n) + kalvera::sl_line(f.b, n),
                          true, true);
    QTextEdit view;
    view.setDocument(&f.b.document());
    view.setWindowTitle(QStringLiteral("Rechenblatt"));
    view.resize(900, 260);
    f.b.document().setDefaultFont(QFont(kalvera::rechenblatt::schriftfamilie(), 16));
    view.show();
    return app.exec();
}
