// The per-user tables as a log-on leaves them, with the engine's tables plugged into the log-on.
#include <gtest/gtest.h>

#include "evaluation/rechentabellen.h"
#include "frame/anmeldtestkontext.h"
#include "frame/logon/anmeld.h"

namespace kalvera::test {
namespace {

// Runs a log-on with the engine's own table object. The workspace belongs to the fixture and not
// to the form, so the tables opened by a log-on can be looked at after the form is gone.
class RechentabellenAnmeldung : public anmeldtest {
  protected:
    engine_rechentabellen echt;
    tables::Workspace ws;

    void anmelden(const QString& mark) {
        // The user object must stand in g before the form is built on it. Mark and password are
        // filled in after Load and Init and before Start1, which carries out the log-on.
        g.nutzer = std::make_unique<nutzer>();
        anmeld form(g, *g.nutzer, ws, umgebung);
        form.Load();
        form.Init();
        form.NUTZER1 = mark;
        form.KENNWORT1 = "geheim";
        form.Start1();
        ASSERT_TRUE(g.nutzer->angemeldet);
    }
    // Pairs each file with the index tag it must have. The names belong to the current user
    // object, so this is called after a log-on.
    std::vector<std::pair<QString, const char*>> dateien() const {
        const nutzer& n = *g.nutzer;
        return {{n.pv_savedn, "zeit"}, {n.pv_resdn, "zeit"}, {n.resultatedn, "pvzahl"}};
    }
};

TEST_F(RechentabellenAnmeldung, EveryLogOnLeavesTheThreeFilesEmptyWithTheirTags) {
    umgebung.rechenwerk = &echt;
    tabellenAnlegen();
    nutzerAnlegen({"MAX", "geheim", "", false, std::nullopt, ""});
    for (int anmeldung = 1; anmeldung <= 2; ++anmeldung) {
        anmelden("MAX");
        for (const char* a : {"pv_save", "pv_res", "resultate"}) EXPECT_NE(ws.cursor(a), nullptr) << a;
        for (const auto& [datei, tag] : dateien()) {
            // A separate workspace looks at the files themselves, not at the cursors that ws holds
            // open.
            tables::Workspace w(tables::Settings::unbuffered());
            auto c = w.useFile(pfad(datei));
            ASSERT_TRUE(c.isOk()) << datei.toStdString() << ": " << c.status().message;
            EXPECT_EQ((*c)->recCount().valueOr(-1), 0) << anmeldung << " " << datei.toStdString();
            EXPECT_TRUE((*c)->setOrder(tag).isOk()) << datei.toStdString();
            // rows that the next log-on must not find
            ASSERT_TRUE((*c)->appendBlank().isOk());
        }
        ws.closeAll();
    }
}

}  // namespace
}  // namespace kalvera::test
