#include "evaluation/rechentabellen.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "frame/context/globale.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/fakedialogs.h"

namespace kalvera {
namespace {

class Rechentabellen : public ::testing::Test {
  protected:
    QTemporaryDir tmp;
    globale g;
    ui::FakeDialogs dialoge;
    tables::Workspace ws{tables::Settings::unbuffered()};
    void SetUp() override { g.dialoge = &dialoge; }
    QString datei(const char* name) const { return QDir(tmp.path()).filePath(name); }
};

TEST_F(Rechentabellen, CreatesEmptyTablesWithTheirIndexesAndKeepsTheSelection) {
    const tables::TableDef anders{"anders", {tables::FieldDef::C("x", 1)}, {}};
    ASSERT_TRUE(tables::Database::createFreeTable(pfad(datei("anders.dbf")), anders).isOk());
    ASSERT_TRUE(ws.useFile(pfad(datei("anders.dbf"))).isOk());
    struct Fall {
        const char* alias;
        const char* tag;
    };
    for (const Fall& f : {Fall{"pv_save", "zeit"}, Fall{"pv_res", "zeit"}, Fall{"resultate", "pvzahl"}}) {
        const QString d = datei((std::string(f.alias) + "_MAX.dbf").c_str());
        const std::string vorher = ws.selectedAlias();
        crea_excl(g, ws, f.alias, d);
        EXPECT_TRUE(QFile::exists(d)) << f.alias;
        tables::Cursor* c = ws.cursor(f.alias);
        ASSERT_NE(c, nullptr) << f.alias;
        EXPECT_EQ(c->count().valueOr(-1), 0);
        EXPECT_TRUE(c->setOrder(f.tag).isOk()) << f.alias;
        EXPECT_EQ(ws.selectedAlias(), vorher);
        // opened once more when already open
        crea_excl(g, ws, f.alias, d);
        EXPECT_NE(ws.cursor(f.alias), nullptr);
    }
    EXPECT_TRUE(dialoge.shown().isEmpty());
}

TEST_F(Rechentabellen, ResultsOrderByGroupAndNumber) {
    crea_excl(g, ws, "resultate", datei("resultate_MAX.dbf"));
    tables::Cursor* c = ws.cursor("resultate");
    ASSERT_NE(c, nullptr);
    const std::pair<double, double> zeilen[] = {{2, 1}, {1, 5}, {1, 10005}, {0, 99999}};
    for (const auto& [gruppe, nummer] : zeilen) {
        ASSERT_TRUE(c->appendBlank().isOk());
        ASSERT_TRUE(
            c->replace({{"default", tables::Value(gruppe)}, {"pvzahl", tables::Value(nummer)}}).isOk());
    }
    ASSERT_TRUE(c->setOrder("pvzahl").isOk());
    std::vector<std::pair<double, double>> reihe;
    for (Status s = c->top(); s && !c->eof(); s = c->skip())
        reihe.emplace_back(feld(*c, "default").asNumber(), feld(*c, "pvzahl").asNumber());
    const std::vector<std::pair<double, double>> erwartet = {{0, 99999}, {1, 5}, {1, 10005}, {2, 1}};
    EXPECT_EQ(reihe, erwartet);
}

TEST_F(Rechentabellen, AnotherAliasIsAProgramError) {
    crea_excl(g, ws, "va", datei("va.dbf"));
    EXPECT_FALSE(QFile::exists(datei("va.dbf")));
    EXPECT_EQ(ws.cursor("va"), nullptr);
    ASSERT_NE(dialoge.last(), nullptr);
    EXPECT_EQ(dialoge.last()->text, "PV-Programmfehler ENTER");
}

}  // namespace
}  // namespace kalvera
