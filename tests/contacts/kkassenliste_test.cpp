#include "contacts/kkassenliste.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "daten/stammtabellen.h"
#include "frame/services/tabellenwerte.h"
#include "platform/tables/cursor.h"
#include "platform/tables/database.h"
#include "platform/tables/workspace.h"
#include "platform/uicore/fakedialogs.h"

namespace kalvera {
namespace {

std::vector<kkassenzeile> liste(std::initializer_list<const char*> namen) {
    std::vector<kkassenzeile> z;
    for (const char* n : namen)
        z.push_back({static_cast<std::int64_t>(z.size()) + 1, QString::fromUtf8(n), 2.3});
    return z;
}

TEST(Kkloc, TableOfCases) {
    const auto l = liste({"Allianz", "DKV", "Gothaer", "gkv-Test", "Hallesche", "KVB", "KVB III", "Post-B"});
    const std::pair<const char*, int> faelle[] = {
        {"KVB", 5},      // exactly that insurer, not the first with its initial
        {"KVB III", 6},  //
        {"KVB   ", 5},   // trailing blanks do not count
        {"kvb", 5},      // no exact match (case counts): the first with the initial
        {"GG", 2},       // the letter button for G
        {"g", 2},        //
        {"Z", -1},       // nothing: no insurer is current
        {"", -1},        //
        {"Debeka", 1},   // an unknown name: the first with its initial
    };
    for (const auto& [name, erwartet] : faelle) {
        const auto i = kkloc(l, QString::fromUtf8(name));
        EXPECT_EQ(i.value_or(-1), erwartet) << name;
    }
}

class KkassenListe : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(std::filesystem::path(tmp.path().toStdString()) / "daten");
        db = *tables::Database::openProgramFolder(tmp.path().toStdString());
        ASSERT_TRUE(db->createTable(daten::kkassen()).isOk());
        tables::UseOptions o;
        o.order = "kasse";
        c = *ws.use(db, "kkassen", o);
        for (auto [name, faktor] : {std::pair{"Post-B", 1.9}, {"DKV", 2.3}, {"KVB", 2.2}, {"DKV", 2.3}}) {
            ASSERT_TRUE(c->appendBlank().isOk());
            ASSERT_TRUE(
                c->replace({{"kasse", tables::Value(name)}, {"faktor", tables::Value(faktor)}}).isOk());
        }
        ASSERT_TRUE(c->commit().isOk());
        l = std::make_unique<kkassenliste>(*c, d, [this] { return recht; });
    }
    QStringList namen() {
        QStringList r;
        const auto z = l->zeilen();
        for (const auto& k : *z) r << k.kasse;
        return r;
    }

    QTemporaryDir tmp;
    std::shared_ptr<tables::Database> db;
    tables::Workspace ws;
    tables::Cursor* c = nullptr;
    ui::FakeDialogs d;
    bool recht = true;
    std::unique_ptr<kkassenliste> l;
};

TEST_F(KkassenListe, AlphabeticalAndTakenOver) {
    EXPECT_EQ(namen(), QStringList({"DKV", "DKV", "KVB", "Post-B"}));
    const auto z = *l->zeilen();
    const auto w = l->uebernahme(z[2].satznr);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->kasse, QStringLiteral("KVB"));
    EXPECT_EQ(w->ckkfaktor, QStringLiteral("2,200"));
    EXPECT_TRUE(l->vorhanden(QStringLiteral("Post-B ")));
    EXPECT_FALSE(l->vorhanden(QStringLiteral("post-b")));
    // a cancel, and a number that names no row, change nothing
    for (std::int64_t nr : {std::int64_t{0}, std::int64_t{99}}) {
        d.clear();
        EXPECT_FALSE(l->uebernahme(nr));
        EXPECT_EQ(d.last()->text, QStringLiteral("Abbruch KKassenuebernahme!"));
    }
}

TEST_F(KkassenListe, NewCorrectDelete) {
    auto nr = l->neu();
    ASSERT_TRUE(nr.isOk());
    ASSERT_GT(*nr, 0);
    EXPECT_EQ(d.last()->text, QStringLiteral("%1. Satz mit ?").arg(*nr, 10));
    // "?" stands at the top of the list, at the standard multiplier, and is stored for everyone
    EXPECT_EQ(l->zeilen()->front().kasse, QStringLiteral("?"));
    EXPECT_DOUBLE_EQ(l->zeilen()->front().faktor, 2.3);
    tables::Workspace andere(tables::Settings::unbuffered());
    auto fremd = andere.use(db, "kkassen");
    EXPECT_EQ((*fremd)->count().valueOr(0), 5);

    ASSERT_TRUE(l->korrigieren(*nr, QStringLiteral("Universa"), 1.8).isOk());
    EXPECT_EQ(l->uebernahme(*nr)->ckkfaktor, QStringLiteral("1,800"));

    // deleting an insurer whose name occurs twice removes both rows; No removes nothing
    const std::int64_t dkv = l->zeilen()->front().satznr;
    d.queueAnswer(ui::Answer::No);
    EXPECT_FALSE(*l->loeschen(dkv));
    d.queueAnswer(ui::Answer::Yes);
    EXPECT_TRUE(*l->loeschen(dkv));
    EXPECT_EQ(namen(), QStringList({"KVB", "Post-B", "Universa"}));
    EXPECT_TRUE(d.shownTexts().contains(QStringLiteral("DKV löschen?")));
    EXPECT_TRUE(d.shownTexts().contains(QStringLiteral("DKVwird gelöscht")));
}

TEST_F(KkassenListe, ChangesNeedTheAdministrationRight) {
    recht = false;
    const std::int64_t kvb = (*l->zeilen())[2].satznr;
    EXPECT_EQ(*l->neu(), 0);
    EXPECT_FALSE(l->korrigieren(kvb, QStringLiteral("KVB"), 3.5).isOk());
    EXPECT_FALSE(*l->loeschen(kvb));
    EXPECT_EQ(namen(), QStringList({"DKV", "DKV", "KVB", "Post-B"}));
    EXPECT_EQ(l->uebernahme(kvb)->ckkfaktor, QStringLiteral("2,200"));
    EXPECT_EQ(d.shown().size(), 3);  // each refusal says why
    // taking an insurer over needs no right
    EXPECT_TRUE(l->uebernahme(kvb));
}

}  // namespace
}  // namespace kalvera
