// Search tags: "text $ key" on a tag's key answers from the tag's index exactly what computing the key of
// every row answers, and the index stays right whoever writes the table.

#include <sqlite3.h>

#include <random>

#include "fixture.h"
#include "platform/tables/sqlfunctions.h"

namespace kalvera::tables::testing {
namespace {

const char* const kKey = "UPPER(RTRIM(namen) + \"|\" + RTRIM(vornamen) + \"|\" + STR(plz, 10))";
// The same key written so that it is not the tag's key: the engine computes it for every row.
const std::string kComputed = std::string("?1 $ (") + kKey + " + \"\")";
const std::string kViaTag = std::string("?1 $ ") + kKey;

TableDef searchDef(bool withTags = true) {
    TableDef def{
        "suche",
        {FieldDef::C("namen", 12), FieldDef::C("vornamen", 10), FieldDef::N("plz", 5), FieldDef::M("notiz")},
        {IndexTag{"namen", "namen", "", false}}};
    if (withTags) def.searchTags = {{"gross", kKey}, {"notiz", "notiz"}};
    return def;
}

class SearchTags : public TablesTest {
  protected:
    void SetUp() override {
        TablesTest::SetUp();
        ASSERT_TRUE(db->createTable(searchDef()));
        ws = std::make_unique<Workspace>(Settings::unbuffered(), "test");
        auto c = ws->use(db, "suche");
        ASSERT_TRUE(c) << c.status().message;
        cur = *c;
    }

    void add(Cursor& c, const std::string& namen, const std::string& vornamen, int plz,
             const std::string& notiz = "") {
        const Status s = c.appendBlank();
        ASSERT_TRUE(s) << s.message;
        ASSERT_TRUE(c.replace(
            {{"namen", namen}, {"vornamen", vornamen}, {"plz", plz}, {"notiz", Value::memo(notiz)}}));
    }

    std::int64_t hits(const std::string& condition, const std::string& text) {
        auto n = cur->count(condition, {Value(text)});
        EXPECT_TRUE(n) << n.status().message;
        return n ? *n : -1;
    }

    // Every text answers through the tag what the computed key answers, the count and the first hit.
    void agreeFor(const std::vector<std::string>& texts) {
        for (const auto& t : texts) {
            ASSERT_EQ(hits(kViaTag, t), hits(kComputed, t)) << "\"" << t << "\"";
            ASSERT_TRUE(cur->setFilter(kViaTag, {Value(t)}));
            ASSERT_TRUE(cur->top());
            const std::int64_t viaTag = cur->eof() ? 0 : cur->recno();
            ASSERT_TRUE(cur->setFilter(kComputed, {Value(t)}));
            ASSERT_TRUE(cur->top());
            EXPECT_EQ(viaTag, cur->eof() ? 0 : cur->recno()) << "\"" << t << "\"";
            ASSERT_TRUE(cur->setFilter(""));
        }
    }

    // The full-text index agrees with the copies of the keys it indexes.
    void indexIntact() {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(db->file().c_str(), &raw), SQLITE_OK);
        for (const char* t : {"\"_kvt_suche$gross\"", "\"_kvt_suche$notiz\""}) {
            const std::string sql =
                std::string("INSERT INTO ") + t + " (" + t + ") VALUES ('integrity-check')";
            EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
                << sqlite3_errmsg(raw);
        }
        sqlite3_close(raw);
    }

    Cursor* cur = nullptr;
};

const std::vector<std::string> kTexts = {
    "MEI",   "ME",   "M",     "MEIER", "EIER|H", "ÄRZ", "ärz",  "ÖZKAN",
    "GROSS", "GROß", "12345", "234",   "  12",   "\"",  "A\"B", "\"AB\"",
    "*",     "ME*",  "AND",   "OR X",  "NEAR(",  "|",   "||",   "ZZZZZZZZZZZZZZZZZZZZZZZZZZZ",
    "R H",
};

TEST_F(SearchTags, AnswerWhatComputingTheKeyAnswers) {
    add(*cur, "Meier", "Hans", 12345);
    add(*cur, "Ärztin", "Großmann", 79100);
    add(*cur, "Özkan", "Ali", 1234);
    add(*cur, "A\"B*AND", "or x", 0);
    add(*cur, "  Near(", "meier", 99999);
    add(*cur, "", "", 0);
    agreeFor(kTexts);

    // Random names of syllables with umlauts, quotes and blanks, and texts cut out of them.
    std::mt19937 rng(11);
    const char* silben[] = {"Mei", "er", "Ö", "ß", "\"", " ", "ärz", "AN", "d", "*", "Zz", "|"};
    auto name = [&] {
        std::string s;
        for (int i = 0, n = 1 + static_cast<int>(rng() % 4); i < n; ++i) s += silben[rng() % 12];
        return s;
    };
    for (int i = 0; i < 200; ++i) add(*cur, name(), name(), static_cast<int>(rng() % 100000));
    std::vector<std::string> texts;
    for (int i = 0; i < 60; ++i) {
        std::string s = name() + name();
        for (char& ch : s)
            if (ch >= 'a' && ch <= 'z' && rng() % 2) ch = static_cast<char>(ch - 32);
        texts.push_back(s.substr(0, 1 + rng() % 5));
    }
    agreeFor(texts);
}

TEST_F(SearchTags, AConditionOnTheKeyReadsTheIndexAndOtherConditionsDoNot) {
    add(*cur, "Meier", "Hans", 12345);
    add(*cur, "Krause", "Otto", 79100);
    // A key copy changed behind the engine's back shows which conditions read it.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db->file().c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "UPDATE \"_kvs_suche$gross\" SET \"key\" = 'XYZZY' WHERE \"_recno\" = 2",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(raw);
    sqlite3_close(raw);
    EXPECT_EQ(hits(kViaTag, "XYZZY"), 1);  // the index
    EXPECT_EQ(hits(kViaTag, "ZZ"), 1);     // the key copies
    EXPECT_EQ(hits(kComputed, "XYZZY"), 0);
    // a needle that is not fixed, or a key of other options, is computed
    EXPECT_EQ(*cur->count(std::string("UPPER(RTRIM(vornamen)) $ ") + kKey), 2);
    EXPECT_EQ(hits("?1 $ notiz", "XYZZY"), 0);
}

TEST_F(SearchTags, StayRightAfterInsertChangeDeleteAndWritesOfAnotherConnection) {
    const std::vector<std::string> texts = {"MEIER", "MEI", "KRAUSE", "OTTO", "SCHULZ", "791", "12345", "E"};
    add(*cur, "Meier", "Hans", 12345, "Akute Bronchitis");
    add(*cur, "Krause", "Otto", 79100);
    add(*cur, "Schulz", "Petra", 12345);
    agreeFor(texts);
    EXPECT_EQ(hits(kViaTag, "MEIER"), 1);

    ASSERT_TRUE(cur->goTo(1));
    ASSERT_TRUE(cur->replace("namen", Value("Schulze")));  // a change of the key
    EXPECT_EQ(hits(kViaTag, "MEIER"), 0);
    EXPECT_EQ(hits(kViaTag, "SCHULZ"), 2);
    ASSERT_TRUE(cur->replace("notiz", Value::memo("Kopfschmerz")));  // a change of another tag's key only
    EXPECT_EQ(hits("?1 $ notiz", "Bronch"), 0);
    EXPECT_EQ(hits("?1 $ notiz", "schmerz"), 1);
    agreeFor(texts);

    ASSERT_TRUE(cur->goTo(2));
    ASSERT_TRUE(cur->deleteRecord());  // hidden, then removed by pack
    EXPECT_EQ(hits(kViaTag, "KRAUSE"), 0);
    ASSERT_TRUE(cur->goTo(2));
    ASSERT_TRUE(cur->recall());
    EXPECT_EQ(hits(kViaTag, "KRAUSE"), 1);
    ASSERT_TRUE(cur->goTo(2));
    ASSERT_TRUE(cur->deleteRecord());
    ASSERT_TRUE(cur->pack());
    agreeFor(texts);
    indexIntact();

    // Another connection to the same database (another program) writes, buffered and at once.
    {
        auto other = Database::open(db->file());
        ASSERT_TRUE(other) << other.status().message;
        Workspace w(Settings::form(), "anderer");
        auto c = w.use(*other, "suche");
        ASSERT_TRUE(c) << c.status().message;
        add(**c, "Meier", "Otto", 79100);
        ASSERT_TRUE((*c)->goTo(3));
        ASSERT_TRUE((*c)->replace("vornamen", Value("Paula")));
        ASSERT_TRUE((*c)->commit());
        ASSERT_EQ(*(*c)->replaceWhere({{"plz", Value(55555)}}, "plz = 12345"), 2);
        ASSERT_TRUE((*c)->commit());
    }
    EXPECT_EQ(hits(kViaTag, "MEIER|OTTO|     79100"), 1);
    EXPECT_EQ(hits(kViaTag, "PETRA"), 0);
    EXPECT_EQ(hits(kViaTag, "PAULA|     55555"), 1);
    agreeFor(texts);
    indexIntact();

    ASSERT_TRUE(cur->zap());
    EXPECT_EQ(hits(kViaTag, "MEI"), 0);
    EXPECT_EQ(hits(kViaTag, "E"), 0);
    indexIntact();
}

TEST_F(SearchTags, AreAddedToATableWithRowsAndDroppedWithIt) {
    ASSERT_TRUE(db->createTable([] {
        TableDef d = searchDef(false);
        d.name = "alt";
        return d;
    }()));
    {
        Workspace w(Settings::unbuffered(), "alt");
        auto c = w.use(db, "alt");
        ASSERT_TRUE(c);
        add(**c, "Meier", "Hans", 12345);
        add(**c, "Krause", "Otto", 79100);
    }
    TableDef upgraded = searchDef();
    upgraded.name = "alt";
    auto added = db->ensureTable(upgraded);
    ASSERT_TRUE(added) << added.status().message;
    EXPECT_EQ(*added, (std::vector<std::string>{"gross", "notiz"}));
    EXPECT_EQ(db->definition("alt")->searchTags, upgraded.searchTags);
    {
        Workspace w(Settings::unbuffered(), "alt");
        auto c = w.use(db, "alt");
        ASSERT_TRUE(c);
        EXPECT_EQ(*(*c)->count(kViaTag, {Value("KRAUSE|OTTO")}), 1);
        add(**c, "Krause", "Eva", 1);
        EXPECT_EQ(*(*c)->count(kViaTag, {Value("KRAUSE")}), 2);
    }
    ASSERT_TRUE(db->dropTable("alt"));
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db->file().c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT count(*) FROM sqlite_schema WHERE name LIKE '%alt$%'", -1, &st,
                                 nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 0);
    sqlite3_finalize(st);
    sqlite3_close(raw);
    // a key that is no text is refused
    TableDef bad = searchDef(false);
    bad.name = "falsch";
    bad.searchTags = {{"zahl", "plz"}};
    EXPECT_EQ(db->createTable(bad).number, err::Syntax);
    EXPECT_FALSE(db->hasTable("falsch"));
}

}  // namespace
}  // namespace kalvera::tables::testing
