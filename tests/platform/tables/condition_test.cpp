/*
 * Runs filter conditions in an xBase-style expression language against a small table and checks
 * which records come back or which error number refuses them. The usual path is matches(): it sets
 * the condition as the cursor's filter, walks from top to end, strings the record numbers together
 * and clears the filter for the next case. The ConditionCompile tests skip the table and look at
 * the compiler's output directly: SQL text, bound values and index key terms. The later tests
 * probe the limits on nesting, chain length and text results, from both sides of the boundary.
 */
#include "fixture.h"
#include "platform/tables/sqlcompile.h"

using namespace kalvera;
using namespace kalvera::tables;
using namespace kalvera::tables::testing;

namespace {

// The four rows are picked so that conditions can tell them apart: 1 and 4 differ by the case of
// the first letter, 2 spells the umlaut out, 3 has an empty date and 4 a negative amount. lfdnr
// equals the record number, and single digits keep a joined result such as "124" unambiguous.
// Changing or adding a row shifts the expectations of many cases at once.
class ConditionTest : public TablesTest {
  protected:
    void SetUp() override {
        TablesTest::SetUp();
        c = openWith({{1, "Müller", Date{1950, 3, 1}, 10.5},
                      {2, "Mueller", Date{2024, 1, 31}, 0},
                      {3, "Schmidt", Date{}, 1234.56},
                      {4, "müller", Date{1999, 12, 31}, -2.5}});
        // replace writes the current record, so the cursor has to stand on record 3 first. The
        // other three keep privat and notiz empty, which is what EMPTY(privat) giving "124" relies
        // on.
        ASSERT_TRUE(c->goTo(3));
        ASSERT_TRUE(c->replace({{"privat", true}, {"notiz", "Hausbesuch, Straße 5"}}));
    }

    // Record numbers of the rows meeting the condition, in record order ("!" and the message on failure).
    std::string matches(const std::string& cond, std::vector<Value> params = {}) {
        // A refused condition returns here, before any row is read and without the clearing step
        // below. That is enough because a refusal leaves the filter empty, as
        // RejectedWithoutChangingAnything checks.
        if (auto s = c->setFilter(cond, std::move(params)); !s) return "!" + std::to_string(s.number);
        std::string out;
        Status st = c->top();
        // st lives outside the loop so that an error in the middle of the walk ends it and is
        // reported as "!" plus the number, instead of passing off the rows found so far as the
        // result.
        for (; st && !c->eof(); st = c->skip()) out += std::to_string(c->recno());
        EXPECT_TRUE(c->setFilter(""));
        return st ? out : "!" + std::to_string(st.number);
    }

    // Points to the cursor that openWith returns and is not freed here. It is set anew in SetUp
    // for each test.
    Cursor* c = nullptr;
};

// Some expectations need working out. AT('l', namen) is 3 for "Müller" since characters are
// counted, not bytes; LEN(namen) is 10 in each row because the field is padded to its width.
// MOD(-7, 3) is 2, taking the divisor's sign, and ROUND(10.5, 0) is 11, away from zero. From 31
// January to 1 March 2024 is 30 days, the leap day included. Two-digit years split by century: 24
// is 2024, 99 is 1999. STR(1234.56, 3) gives stars because 1235 does not fit in three places.
TEST_F(ConditionTest, CasesAsTable) {
    struct Case {
        const char* cond;
        const char* rows;
    } cases[] = {
        {"lfdnr = 2", "2"},
        {"lfdnr >= 2 .AND. lfdnr < 4", "23"},
        {"lfdnr = 1 OR lfdnr = 4", "14"},
        {"NOT lfdnr = 1 AND !(lfdnr = 2)", "34"},
        {"lfdnr <> 3 and lfdnr # 1 and lfdnr != 2", "4"},
        {"namen = 'Müller'", "1"},  // exact on: trailing blanks ignored, case counts
        {"namen == \"Müller\"", "1"},
        {"namen = [Mü]", ""},   // exact: no prefix match
        {"namen < 'N'", "12"},  // binary order: lower case after upper case
        {"UPPER(namen) = 'MÜLLER'", "14"},
        {"'ll' $ namen", "124"},
        {"'üll' $ namen", "14"},
        {"'' $ namen", ""},
        {"'x' $ UPPER(namen)", ""},
        {"LEFT(namen, 2) = 'Mu'", "2"},
        {"RIGHT(ALLTRIM(namen), 3) = 'idt'", "3"},
        {"SUBSTR(namen, 2, 3) = 'üll'", "14"},
        {"LEN(ALLTRIM(namen)) = 6", "14"},
        {"LEN(namen) = 10", "1234"},
        {"AT('l', namen) = 3", "14"},
        {"betrag * 2 > 20", "13"},
        {"betrag / 4 = 2.625", "1"},
        {"lfdnr % 2 = 0", "24"},
        {"lfdnr ^ 2 = 9 AND 2 ** 3 = 8", "3"},
        {"-betrag > 0", "4"},
        {"INT(betrag) = 10 AND ROUND(betrag, 0) = 11 AND ABS(-lfdnr) = 1", "1"},
        {"ROUND(betrag, 1) = -2.5", "4"},
        {"MOD(-7, 3) = 2 AND lfdnr = 1", "1"},
        {"MAX(lfdnr, 3) = 3 AND MIN(lfdnr, 2) = lfdnr", "12"},
        {"CEILING(betrag) = 11 OR FLOOR(betrag) = -3", "14"},
        {"gebdat = {^2024-01-31}", "2"},
        {"gebdat = {31.01.24}", "2"},
        {"gebdat < {01.01.2000} AND !EMPTY(gebdat)", "14"},
        {"EMPTY(gebdat)", "3"},
        {"gebdat = {}", "3"},
        {"gebdat + 1 = {^2024-02-01}", "2"},
        {"{^2024-03-01} - gebdat = 30", "2"},
        {"gebdat - 1 = {30.01.24}", "2"},
        {"YEAR(gebdat) = 1999 AND MONTH(gebdat) = 12 AND DAY(gebdat) = 31", "4"},
        {"DTOS(gebdat) = '19500301'", "1"},
        {"DTOC(gebdat) = '01.03.50'", "1"},
        {"DTOC(gebdat, 1) = '20240131'", "2"},
        {"CTOD('31.12.99') = gebdat", "4"},
        {"STR(lfdnr, 3) = '  2'", "2"},
        {"STR(betrag, 8, 2) = ' 1234,56'", "3"},
        {"STR(betrag, 3) = '***'", "3"},
        {"VAL('12,5') = 12.5 AND lfdnr = 1", "1"},
        {"privat", "3"},
        {"privat = .T.", "3"},
        {"!privat AND lfdnr < 3", "12"},
        {"EMPTY(privat)", "124"},
        {"'Straße' $ notiz", "3"},
        {"EMPTY(notiz)", "124"},
        {"IIF(lfdnr > 2, 'groß', 'klein') = 'groß'", "34"},
        {"BETWEEN(lfdnr, 2, 3)", "23"},
        {"BETWEEN(namen, 'M', 'N')", "12"},
        {"INLIST(lfdnr, 1, 3, 9)", "13"},
        {"INLIST(namen, 'Schmidt', 'Mueller')", "23"},
        {"PADL(ALLTRIM(STR(lfdnr)), 3, '0') = '004'", "4"},
        {"PADR('ab', 4) + '|' = 'ab  |' AND lfdnr = 1", "1"},
        {"SPACE(2) + 'x' = '  x' AND REPLICATE('ab', 2) = 'abab' AND lfdnr = 2", "2"},
        {"LOWER(namen) = 'müller'", "14"},
        {"TRIM(namen) + '!' = 'Schmidt!'", "3"},
        {"LTRIM('  a') = 'a' AND RTRIM(namen) - 'x' = 'Müllerx' AND lfdnr = 1", "1"},
        {"DELETED()", ""},
        {"RECNO() = 2", "2"},
        {"TTOC(DTOT(gebdat)) = '31.01.24 00:00:00'", "2"},
        {"TTOD(DTOT(gebdat)) = gebdat AND lfdnr = 4", "4"},
        {"(lfdnr + 1) * 2 = 6", "2"},
        {"lfdnr = 1.0", "1"},
    };
    // The cases share this one line, so the condition is printed to show which of them failed.
    for (const auto& cs : cases) EXPECT_EQ(matches(cs.cond), cs.rows) << cs.cond;
}

TEST_F(ConditionTest, InexactComparisonWhenExactIsOff) {
    // With exact off, = compares just as far as the right-hand text reaches. So namen = 'Mü' finds
    // record 1 and an empty right side matches each row, while 'Mü' = namen finds none, the padded
    // field on the right being longer. INLIST follows the same rule; == stays exact.
    ws->settings().exact = false;
    struct Case {
        const char* cond;
        const char* rows;
    } cases[] = {
        {"namen = 'Mü'", "1"}, {"namen = ''", "1234"}, {"namen <> 'M'", "34"},
        {"namen == 'Mü'", ""}, {"'Mü' = namen", ""},   {"INLIST(namen, 'Sch', 'mü')", "34"},
    };
    for (const auto& cs : cases) EXPECT_EQ(matches(cs.cond), cs.rows) << cs.cond;
}

// Parameters are values and are not read as condition text: the quote and semicolon in the second
// case are merely compared with namen, which leaves lfdnr = 3 as the one match. A placeholder
// without a matching parameter, or one whose Value is empty, is refused with 10, the number of
// err::Syntax.
TEST_F(ConditionTest, ParametersCarryTypedText) {
    EXPECT_EQ(matches("UPPER(?1) $ UPPER(namen)", {Value("üll")}), "14");
    EXPECT_EQ(matches("namen = ?1 OR lfdnr = ?2", {Value("x'; DROP TABLE kontakte; --"), Value(3)}), "3");
    EXPECT_EQ(matches("gebdat > ?1", {Value(Date{2000, 1, 1})}), "2");
    EXPECT_EQ(matches("lfdnr = ?2", {Value(1)}), "!10");
    EXPECT_EQ(matches("lfdnr = ?1", {Value()}), "!10");
}

// The two error numbers separate unreadable text from readable text that names an unknown field.
// An unknown function counts as syntax, as do mismatched types, a date that is not in the calendar
// such as 30 February, and an expression like lfdnr whose result is not logical. A stray quote
// gives Syntax even where the name before it is no field either.
TEST_F(ConditionTest, RejectedWithoutChangingAnything) {
    struct Case {
        const char* cond;
        int error;
    } cases[] = {
        {"x'; DROP TABLE kontakte; --", err::Syntax},
        {"x = 1 OR 1=1", err::FieldNotFound},
        {"namen = 'x'; DROP TABLE kontakte; --'", err::Syntax},
        {"1=1 --", err::Syntax},
        {";", err::Syntax},
        {"lfdnr = 1; DELETE FROM kontakte", err::Syntax},
        {"lfdnr = 1 /* */", err::Syntax},
        {"namen = \"abc", err::Syntax},
        {"lfdnr = 1)", err::Syntax},
        {"(lfdnr = 1", err::Syntax},
        {"AND", err::Syntax},
        {"gebdat = {^2024-02-30}", err::Syntax},
        {"gebdat = {hallo}", err::Syntax},
        {"nosuchfield = 1", err::FieldNotFound},
        {"lfdnr = 'eins'", err::Syntax},
        {"namen + 1 = 2", err::Syntax},
        {"lfdnr AND privat", err::Syntax},
        {"lfdnr", err::Syntax},  // not a condition
        {"UPPER(lfdnr) = 'A'", err::Syntax},
        {"SYSTEM('rm -rf')", err::Syntax},
        {"LEFT(namen) = 'a'", err::Syntax},
        {"sqlite_version() = 1", err::Syntax},
        {"namen = 'a' COLLATE NOCASE", err::Syntax},
        {"12abc = 1", err::Syntax},
        {"lfdnr = .5.", err::Syntax},
        {"@lfdnr = 1", err::Syntax},
    };
    for (const auto& cs : cases) {
        // Calls setFilter directly rather than matches(), because the filter has to be looked at
        // right after the refusal, before anything clears it.
        Status s = c->setFilter(cs.cond);
        EXPECT_EQ(s.number, cs.error) << cs.cond << ": " << s.message;
        EXPECT_EQ(c->filter(), "") << cs.cond;
    }
    // After the whole run the table, its four rows and the cursor must still work, so a refused
    // text has not been executed in part.
    EXPECT_TRUE(db->hasTable("kontakte"));
    EXPECT_EQ(*c->recCount(), 4);
    EXPECT_EQ(matches("lfdnr > 0"), "1234");
}

// Plain TEST without the fixture: compileText needs a field list but no database.
TEST(ConditionCompile, LiteralsBecomeBindsNotSqlText) {
    std::vector<FieldDef> fields{FieldDef::C("namen", 10), FieldDef::N("lfdnr", 5)};
    auto e = compileText("namen = 'O''Brien' OR lfdnr = 12345", fields, {}, {}, ExprType::Logical);
    // The quote inside the double-quoted text is part of the value; the SQL text holds only placeholders.
    auto e2 = compileText("namen = \"O'Brien\" OR lfdnr = 12345", fields, {}, {}, ExprType::Logical);
    ASSERT_FALSE(e);  // 'O''Brien' is two texts side by side
    ASSERT_TRUE(e2) << e2.status().message;
    // Searching for fragments rather than comparing the whole SQL keeps the test independent of
    // how the compiler phrases it.
    EXPECT_EQ(e2->sql.find("Brien"), std::string::npos);
    EXPECT_EQ(e2->sql.find("12345"), std::string::npos);
    // Binds follow the order of the literals in the condition. The size is asserted first because
    // the next lines index into the vector.
    ASSERT_EQ(e2->binds.size(), 2u);
    EXPECT_EQ(e2->binds[0].asText(), "O'Brien");
    EXPECT_EQ(e2->binds[1].asNumber(), 12345);
}

// SQLite does not allow bound parameters in an index expression, so here the literal has to stand
// in the SQL itself, with its quote doubled: it's becomes 'it''s'. For the same reason ?1 is
// refused in a key. The last case fails because the tag's third member is a condition, and a text
// field is not logical.
TEST(ConditionCompile, IndexKeysInlineLiteralsSafely) {
    std::vector<FieldDef> fields{FieldDef::C("namen", 10)};
    auto t = compileTag({"t", "namen + \"it's\"", "", false}, fields);
    ASSERT_TRUE(t) << t.status().message;
    EXPECT_NE(t->keyTerm.find("'it''s'"), std::string::npos) << t->keyTerm;
    EXPECT_EQ(compileTag({"t", "namen = ?1", "", false}, fields).status().number, err::Syntax);
    EXPECT_EQ(compileTag({"bad name", "namen", "", false}, fields).status().number, err::InvalidValue);
    EXPECT_EQ(compileTag({"t", "namen", "namen", false}, fields).status().number, err::Syntax);
}

std::string repeated(std::string_view part, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += part;
    return out;
}

// The closing part is repeated as often as the opening one, so an opening that starts three calls
// needs three brackets in close, as in the LEN(ALLTRIM(STR( form below.
std::string nested(std::string_view open, std::string_view inner, std::string_view close, int n) {
    return repeated(open, n) + std::string(inner) + repeated(close, n);
}

// The first term is written before the loop, so orChain(3) gives lfdnr = 1 OR lfdnr = 2 OR lfdnr =
// 3, and any count below 2 gives the single first term.
std::string orChain(int terms) {
    std::string out = "lfdnr = 1";
    for (int i = 1; i < terms; ++i) out += " OR lfdnr = " + std::to_string(i + 1);
    return out;
}

// Absurd nesting and chains are refused by the compiler with a syntax status before any statement exists;
// what the bounds let through runs in SQLite.
TEST_F(ConditionTest, NestingAndLengthBoundsAsTable) {
    struct Case {
        // A std::string, not a pointer as in the other tables, because these conditions are built
        // at run time and a pointer into the temporary would dangle.
        std::string cond;
        const char* rows;  // "!10": refused as syntax
    } cases[] = {
        {nested("(", "lfdnr = 1", ")", 1000), "!10"},
        {nested("(", "lfdnr = 1", ")", kMaxNesting), "1"},
        {nested("(", "lfdnr = 1", ")", kMaxNesting + 1), "!10"},
        {repeated("NOT ", 46) + "lfdnr = 1", "!10"},  // would overflow SQLite's parser
        {repeated("NOT ", 1000) + "lfdnr = 1", "!10"},
        {repeated("NOT ", 10) + "lfdnr = 1", "1"},
        {repeated(".NOT. ", 11) + "lfdnr = 1", "234"},
        {nested("UPPER(", "namen", ")", 10) + " = 'MÜLLER'", "14"},
        {nested("UPPER(", "namen", ")", 40) + " = 'MÜLLER'", "!10"},
        {"lfdnr = " + repeated("-", 1000) + "1", "!10"},
        {"lfdnr = " + repeated("2^", 500) + "1", "!10"},
        {orChain(200), "1234"},  // a long flat chain is no nesting
        {orChain(kMaxTreeDepth + 10), "!10"},
    };
    for (const auto& cs : cases) {
        // Compiling separately before running shows that a refusal comes from the compiler and not
        // from SQLite. Among the accepted cases, an even number of NOTs keeps the sense and an odd
        // one turns it: 10 give "1", 11 give "234".
        auto compiled = compileText(cs.cond, c->fields(), {}, {}, ExprType::Logical);
        bool refused = std::string_view(cs.rows) == "!10";
        EXPECT_EQ(compiled.isOk(), !refused) << cs.cond.substr(0, 60) << ": " << compiled.status().message;
        if (refused) {
            EXPECT_EQ(compiled.status().number, err::Syntax) << cs.cond.substr(0, 60);
        }
        EXPECT_EQ(matches(cs.cond), cs.rows) << cs.cond.substr(0, 60);
    }
}

// The deepest expression of each kind that the compiler lets through is read by SQLite, as a filter on an
// ordered cursor and as an index key.
TEST_F(ConditionTest, WhatTheBoundLetsThroughSqliteReads) {
    struct Form {
        const char *open, *inner, *close, *tail;
    } forms[] = {
        {"UPPER(", "namen", ")", " = 'X'"},
        {"LEN(ALLTRIM(STR(", "lfdnr", ")))", " = 1"},
        {"NOT ", "lfdnr = 1", "", ""},
        {"-(", "lfdnr", ")", " = 1"},
        {"IIF(lfdnr = 1, ", "betrag", ", 0)", " > 1"},
    };
    ASSERT_TRUE(c->setOrder("namen"));
    for (const auto& f : forms) {
        int deepest = 0;
        // Looks for the limit by trial instead of naming it, so the test follows when the bound is
        // changed. The last depth before the first refusal is kept.
        for (int n = 1; n < 100; ++n) {
            std::string cond = nested(f.open, f.inner, f.close, n) + f.tail;
            if (!compileText(cond, c->fields(), {}, {}, ExprType::Logical)) break;
            deepest = n;
        }
        // Guards against an empty success: a form refused from the start would leave deepest at 0
        // and test nothing.
        ASSERT_GT(deepest, 3) << f.open;
        std::string cond = nested(f.open, f.inner, f.close, deepest) + f.tail;
        ASSERT_TRUE(c->setFilter(cond)) << cond;
        for (Status s = c->top(); !c->eof(); s = c->skip()) ASSERT_TRUE(s) << cond << ": " << s.message;
        // locate takes the condition by a different call than the filter, so it is tried as well;
        // what matters is that it ran, not what it found.
        auto located = c->locate(cond);
        EXPECT_TRUE(located) << cond << ": " << located.status().message;
        ASSERT_TRUE(c->setFilter(""));
    }
    ASSERT_TRUE(c->setOrder(""));
    int deepest = 0;
    for (int n = 1; n < 100; ++n) {
        // No result type is demanded here, since an index key may be text, whereas a filter has to
        // be logical.
        if (!compileText(nested("UPPER(", "namen", ")", n), c->fields(), {}, {}, std::nullopt)) break;
        deepest = n;
    }
    // The workspace has to let go of the table before its tags can change. The cursor c must not
    // be used after this.
    ws.reset();
    Status added = db->addTag("kontakte", {"tief", nested("UPPER(", "namen", ")", deepest), "", false});
    EXPECT_TRUE(added) << added.message;
}

// A text function's result has a bound; beyond it the statement fails with a status, not an exhausted
// memory or a minute of work.
TEST_F(ConditionTest, TextFunctionResultsAreBounded) {
    // It is the result that is bounded, not the count: an empty text repeated about 10^13 times is
    // still empty. The next line takes the longest allowed result for a two-letter text, 2 *
    // 8388592 = 16777184; one more repetition is refused below.
    EXPECT_EQ(matches("LEN(REPLICATE('', 72^7)) = 0"), "1234");
    EXPECT_EQ(matches("LEN(REPLICATE('ab', 8388592)) = 16777184 AND lfdnr = 1"), "1");
    // The first case asks for 10^4 * 10^15 = 10^19 characters, more than a signed 64-bit number
    // holds, so a length check that multiplied carelessly would wrap round.
    for (const char* cond : {"LEN(REPLICATE(SPACE(10000), 10^15)) > 0", "LEN(REPLICATE('ab', 8388593)) > 0",
                             "LEN(SPACE(10^9)) > 0", "LEN(PADL(namen, 10^12)) > 0"}) {
        // The condition itself is well formed and is accepted; the length comes out when a row is
        // evaluated, so the error appears at top().
        ASSERT_TRUE(c->setFilter(cond)) << cond;
        Status s = c->top();
        EXPECT_EQ(s.number, err::InvalidValue) << cond << ": " << s.message;
        ASSERT_TRUE(c->setFilter(""));
    }
}

}  // namespace
