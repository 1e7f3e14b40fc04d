#pragma once
// A sheet with a fresh context and distinct user colours.

#include "editor/rechenblatt.h"
#include "evaluation/zeilen/blattkontext.h"

namespace kalvera::test {

inline blattfarben testfarben() {
    blattfarben f;
    f.col_op = 0x0000C0;  // red 192
    f.col_za = 0x00A000;  // green 160
    f.col_ko = 0x808000;  // green 128, blue 128
    f.col_di = 0xA000A0;
    f.col_pv = 0x0060FF;
    f.col_va = 0xC00000;  // blue 192
    f.col_in = 0x008080;
    f.col_fu = 0x40A0FF;
    return f;
}

struct blattfixture {
    blattkontext k;
    rechenblatt b{k};
    blattfixture() { b.farben = testfarben(); }
    // The colour of every character of [von, von + n).
    std::vector<int> farben(int von, int n) {
        std::vector<int> r;
        const int s = b.selStart(), l = b.selLength();
        for (int i = von; i < von + n; ++i) {
            b.setSelection(i, 1);
            r.push_back(b.selColor());
        }
        b.setSelection(s, l);
        return r;
    }
};

}  // namespace kalvera::test
