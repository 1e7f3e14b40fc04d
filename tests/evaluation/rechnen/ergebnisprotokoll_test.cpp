/*
 * Checks that a run writes one log record when it first copies a system constant to the user's
 * constants. The test sets up a user with a result table in a temporary folder and connects the
 * log to the calculation state. It then evaluates expressions outside and inside a run and reads
 * the table back from disk.
 */
#include "evaluation/rechnen/ergebnisprotokoll.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "evaluation/rechentabellen.h"
#include "evaluation/rechnen/rechentest.h"
#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/workspace.h"

namespace kalvera {
namespace {

using Ergebnisprotokoll = test::Rechentest;
using test::codes;

// Reads the table through a workspace of its own, so the result shows what reached the file. If
// the file can't be opened, the check fails and the list comes back empty.
std::vector<std::vector<QString>> protokoll(const QString& datei) {
    tables::Workspace ws(tables::Settings::unbuffered());
    auto c = ws.useFile(pfad(datei));
    EXPECT_TRUE(c.isOk()) << c.status().message;
    std::vector<std::vector<QString>> r;
    if (!c) return r;
    for (Status s = (*c)->top(); s && !(*c)->eof(); s = (*c)->skip())
        r.push_back({textvon(**c, "nutzer"), QString::number(zahlvon(**c, "znr")), textvon(**c, "anw"),
                     textvon(**c, "kommentar")});
    return r;
}

TEST_F(Ergebnisprotokoll, TheFirstUseOfASystemConstantInARunIsLogged) {
    QTemporaryDir tmp;
    globale g;
    QStringList fehler;
    g.fehlerbehandlung = [&](globale&, const fehlerfall& f) {
        fehler << f.meldung;
        return fehlerentscheidung::weiter;
    };
    g.nutzer = std::make_unique<nutzer>();
    g.nutzer->kennzeichen = "anna";
    g.nutzer->pv_resdn = QDir(tmp.path()).filePath("pv_res_anna.dbf");
    tables::Workspace ws(tables::Settings::unbuffered());
    res_init(g, ws);
    ergebnisprotokoll_anschliessen(k->rk, g);

    // outside a run nothing is logged
    EXPECT_EQ(code(rechne("e͙*1")), "000");
    // Only evaluations after this switch may log. The constant used before it leaves no record,
    // the second use of the other one finds its copy, and 1+1 needs no constant, so one record
    // remains.
    k->rk.runmodus = true;
    EXPECT_EQ(code(rechne("h͙*2")), "000");
    EXPECT_EQ(code(rechne("h͙*3")), "000");  // copied already
    EXPECT_EQ(code(rechne("1+1")), "000");
    const auto r = protokoll(g.nutzer->pv_resdn);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0], (std::vector<QString>{"anna", "0", QString::fromStdString(programmtext(codes("h͙"))),
                                          "Planck-Konstante"}));
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(" ").toStdString();
}

}  // namespace
}  // namespace kalvera
