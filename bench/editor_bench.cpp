// Colouring a sheet line of 254 characters (names, index variables, units, functions, brackets): the
// tokeniser alone, setcolor over the whole line, and SetcolorZeile at its end (a keystroke). Beside them the
// floor of the document itself: giving every token of the line its colour through a QTextCursor without
// recognising anything. The aims: a keystroke under 1 ms, the whole line under 5 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdio>
#include <map>
#include <string>

#include "editor/blattfarbe.h"
#include "editor/rechenblatt.h"
#include "evaluation/zeilen/blattkontext.h"
#include "evaluation/zeilen/tokeniser.h"

namespace {

// The piece has 38 characters. Seven of them make 266, so the cut to 254 keeps 26 of the last one
// and the line ends inside a function name, at "-co". All cases build their text here and so
// measure the same input.
std::string zeile254() {
    const std::string stueck = "sin(x\xD1)*2,5[km/h]+\xCF(ab)-cos\xB2(y)/3[m\xB2];";
    std::string z;
    while (z.size() < 254) z += stueck;
    z.resize(254);
    return z;
}

kalvera::blattfarben farben() {
    kalvera::blattfarben f;
    f.col_op = 0x0000C0;
    f.col_za = 0x00A000;
    f.col_ko = 0x808000;
    f.col_di = 0xA000A0;
    f.col_pv = 0x0060FF;
    f.col_va = 0xC00000;
    f.col_in = 0x008080;
    f.col_fu = 0x40A0FF;
    return f;
}

// The recognisers in the order of the colouring; the number of tokens.
int tokens(const std::string& t) {
    using namespace kalvera;
    int n = 0;
    const int laenge = static_cast<int>(t.size());
    // Positions count from 1, as the recognisers are called with them. Each pass of the loop is
    // one token.
    for (int i = 1; i <= laenge; ++n) {
        int l = l_speziklammer(t, i);
        // A recogniser is asked only while those before it returned 0, so the order decides which
        // one gets a text that several would accept. Moving a line changes the token count.
        if (l == 0) l = l_oper(t, i);
        if (l == 0) l = l_zahlpc(t, i);
        if (l == 0) l = l_expo(t, i);
        if (l == 0) l = l_wurz(t, i);
        if (l == 0) l = l_dim(t, i);
        if (l == 0) l = l_func(t, i);
        if (l == 0) l = l_bez_pv(t, i);
        if (l == 0) l = l_bez_ohne_dim(t, i);
        // A character that no recogniser takes counts as a token of length 1. Without this step i
        // would stand still and the loop would not end.
        i += l > 0 ? l : 1;
    }
    return n;
}

void tokenisieren(benchmark::State& state) {
    const std::string z = zeile254();
    for (auto _ : state) benchmark::DoNotOptimize(tokens(z));
}

void setcolor_zeile(benchmark::State& state) {
    kalvera::blattkontext k;
    kalvera::rechenblatt b(k);
    b.farben = farben();
    b.setText(zeile254());
    for (auto _ : state) kalvera::setcolor(b, 0, b.length(), false, false);
}

void SetcolorZeile_ende(benchmark::State& state) {
    kalvera::blattkontext k;
    kalvera::rechenblatt b(k);
    b.farben = farben();
    b.setText(zeile254() + "\r\n" + zeile254());
    const int ende = b.box().lineLength(1);
    bool imgdp = false;
    for (auto _ : state) {
        // The selection is placed anew in each pass, so its cost is part of the measured time. The
        // text and its length are set up before the loop.
        b.setSelection(ende - 1, 0);
        kalvera::SetcolorZeile(b, ende - 1, imgdp);
    }
}

void floor_dokument(benchmark::State& state) {
    kalvera::blattkontext k;
    kalvera::rechenblatt b(k);
    b.setText(zeile254());
    const int n = tokens(zeile254());
    QTextCharFormat f;
    for (auto _ : state) {
        QTextCursor c(&b.document());
        for (int t = 0; t < n; ++t) {
            // Spreads n starts evenly over the line: with n = 100, token 50 starts at 127 and
            // token 99 at 251. As t stays below n, a is at most 253 and a + 1 still lies within
            // the 254 characters.
            const int a = t * 254 / n;
            c.setPosition(a);
            c.setPosition(a + 1, QTextCursor::KeepAnchor);
            // The red part switches between 0 and 192, so two tokens in a row differ in format and
            // each merge has a real change to make.
            f.setForeground(QColor(t & 1 ? 0xC0 : 0, 0, 0));
            c.mergeCharFormat(f);
        }
    }
}

class Sammler : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> ns;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // The cases are registered without a unit of their own, so the library's default,
        // nanoseconds, applies. The divisors in main count on that.
        for (const auto& r : runs) ns[r.benchmark_name()] = r.GetAdjustedRealTime();  // ns
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so the variable must be set
    // before that. A value from the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("tokenise 254", tokenisieren);
    benchmark::RegisterBenchmark("setcolor 254", setcolor_zeile);
    benchmark::RegisterBenchmark("SetcolorZeile at the end", SetcolorZeile_ende);
    benchmark::RegisterBenchmark("document floor", floor_dokument);
    benchmark::Initialize(&argc, argv);
    Sammler s;
    benchmark::RunSpecifiedBenchmarks(&s);
    // Reading a name that did not run, for example because of a filter, inserts 0. Hence the test
    // of boden before the division below.
    const double boden = s.ns["document floor"];
    // 1e6 ns are 1 ms: a time of 250,000 ns prints as 0.2500x. The 5 ms aim divides by 5e6 in the
    // same way.
    std::printf("tokenise 254: %.4fx 1 ms aim\n", s.ns["tokenise 254"] / 1e6);
    std::printf("setcolor 254: %.4fx 5 ms aim\n", s.ns["setcolor 254"] / 5e6);
    std::printf("setcolor 254: %.2fx document floor\n", boden > 0 ? s.ns["setcolor 254"] / boden : 0);
    std::printf("SetcolorZeile at the end: %.4fx 1 ms aim\n", s.ns["SetcolorZeile at the end"] / 1e6);
    benchmark::Shutdown();
    return 0;
}
