#pragma once
// Proportional resizing of a form's controls when the form is maximised, restored or fitted.

#include <array>

class QWidget;

namespace kalvera {

// How many controls the last resize touched: at the top level and at each nesting depth.
struct groessenzaehler {
    int resz0 = 0;
    std::array<int, 10> resz{};
};

// The font size times the horizontal factor, rounded to a whole number (the vertical factor is not used).
int newfontsize(double groesse, double topfaktor, double leftfaktor);

// Scales the control's position and size (top and height by the vertical factor, left and width by the
// horizontal one), then what it holds: the controls of a container, the pages of a page frame, the columns
// of a grid; labels, buttons, check boxes, text boxes, spinners and headers get a scaled font, a rich-text
// control scales the font of every run of its text. Depth 0 clears the counters.
void controlresizexi(groessenzaehler& zaehler, int tiefe, QWidget* control, double topfaktor,
                     double leftfaktor);

}  // namespace kalvera
