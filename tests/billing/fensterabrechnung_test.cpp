/*
 * Runs the renaming of an EBM catalogue entry on a real table in a temporary folder and checks
 * that repeating the call changes nothing more. SetUp creates and fills the table through a
 * workspace of its own, then opens it again in the workspace that the tested call receives. The
 * checks count records through yet another workspace, so they do not move the cursor the call
 * works with.
 */
#include "billing/fensterabrechnung.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "frame/context/globale.h"
#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/fakedialogs.h"

namespace kalvera {
namespace {

class Ebmkatalog : public ::testing::Test {
  protected:
    void SetUp() override {
        auto d = tables::Database::open(std::filesystem::path(tmp.path().toStdString()) / "pvdaten.db");
        ASSERT_TRUE(d.isOk());
        db = *d;
        tables::TableDef ebm{"ebm",
                             {tables::FieldDef::C("cebmkey", 10), tables::FieldDef::C("leistung", 254),
                              tables::FieldDef::N("punkte", 6)},
                             {tables::IndexTag{"cebmkey", "cebmkey", {}, false}}};
        ASSERT_TRUE(db->createTable(ebm).isOk());
        tables::Workspace w(tables::Settings::unbuffered());
        auto c = w.use(db, "ebm");
        ASSERT_TRUE(c.isOk());
        // Only 01206 is to be renamed. The other two entries have to survive, which the total of 3
        // shows later.
        for (auto [key, text] : {std::pair{"01210", "01210 - Notfallpauschale"},
                                 {"01206", "01206 - Abklärung"},
                                 {"01205", "01205 - Abklärung Sprechzeit"}}) {
            ASSERT_TRUE((*c)->appendBlank().isOk());
            ASSERT_TRUE((*c)->replace({{"cebmkey", tables::Value(key)},
                                       {"leistung", tables::Value(text)},
                                       {"punkte", tables::Value(127)}})
                            .isOk());
        }
        g.dialoge = &dialoge;
        tables::UseOptions o;
        // The cursor is ordered by cebmkey, the same field whose value the renaming changes.
        o.order = "cebmkey";
        ASSERT_TRUE(ws.use(db, "ebm", o).isOk());
    }
    void TearDown() override { ws.closeAll(); }

    // A failed count gives -1, so a condition that cannot be evaluated is not mistaken for zero
    // matches.
    long long anzahl(const char* bedingung) {
        tables::Workspace w(tables::Settings::unbuffered());
        auto c = w.use(db, "ebm");
        auto n = (*c)->count(bedingung);
        return n ? *n : -1;
    }

    QTemporaryDir tmp;
    std::shared_ptr<tables::Database> db;
    ui::FakeDialogs dialoge;
    globale g;
    tables::Workspace ws;
    fensterabrechnung abrechnung{g};
};

TEST_F(Ebmkatalog, RenamingOf01206HappensOnce) {
    ASSERT_TRUE(abrechnung.ebmanpassung(ws).isOk());
    EXPECT_EQ(anzahl("cebmkey = '01206'"), 0);
    EXPECT_EQ(anzahl("cebmkey = '01207' AND leistung == '01207 - Abkl.-pauschale  nachts, an Wo.-enden u. "
                     "Feiertagen'"),
              1);
    // By now 01206 is gone. The call must still report success and must not add a second 01207, so
    // the total stays 3.
    ASSERT_TRUE(abrechnung.ebmanpassung(ws).isOk());
    EXPECT_EQ(anzahl("cebmkey = '01207'"), 1);
    EXPECT_EQ(anzahl(".T."), 3);
}

}  // namespace
}  // namespace kalvera
