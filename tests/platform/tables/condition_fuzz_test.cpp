// Fixed-seed fuzzing of the condition language: generated expressions of every kind and depth, mutated
// texts and the hostile inputs below go through the compiler and, when compiled, through a cursor. Each ends
// with a value or with a status that says what was wrong; none reaches SQL as text, crashes, or is reported
// as a failing file.

#include <random>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/tables/sqlcompile.h"

using namespace kalvera;
using namespace kalvera::tables;
using namespace kalvera::tables::testing;

namespace {

std::string times(std::string_view part, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += part;
    return out;
}

// Built once and shared by both tests. The entry with an explicit length of 18 keeps its embedded
// NUL, at which a plain C string would end.
const std::vector<std::string>& hostile() {
    static const std::vector<std::string> texts = {
        times("(", 1000) + "lfdnr = 1" + times(")", 1000),
        times("NOT ", 46) + "lfdnr = 1",
        times("!", 5000) + ".T.",
        "LEN(REPLICATE(SPACE(10000), 10^15)) > 0",
        "LEN(REPLICATE(\"\", 72^7)) = 0",
        "LEN(PADL(namen, 10^300)) > 0",
        "x'; DROP TABLE kontakte; --",
        "namen = 'a' OR 1=1 --",
        "lfdnr = 1; DELETE FROM kontakte",
        "namen = \"\\\"; ATTACH DATABASE '/tmp/x' AS x; --\"",
        "sqlite_version() = ''",
        "namen = [a]] OR [1]=[1]",
        "lfdnr = 1 /*",
        "lfdnr = ?99",
        "lfdnr = ?0",
        "gebdat = {^9999-12-31 23:59:59}",
        "gebdat = {^0000-00-00}",
        "gebdat = {" + std::string(1000, '9') + "}",
        "lfdnr = " + std::string(400, '9'),
        "lfdnr = 1e308 * 10",
        "betrag / 0 > 1",
        "MOD(betrag, 0) = 0",
        "ROUND(betrag, 10^20) > 0",
        "STR(betrag, 10^9, 10^9) = ''",
        "SUBSTR(namen, -10^18, 10^18) = ''",
        "LEFT(namen, -1) + RIGHT(namen, 10^15) = ''",
        "CTOD(REPLICATE('1', 1000)) = {}",
        "YEAR(gebdat + 10^15) > 0",
        "INLIST(lfdnr" + times(", 1", 2000) + ")",
        std::string("lfdnr = 1\0 OR 1=1", 18),
        "\xff\xfe lfdnr",
        "namen = 'Ä\xc3'",
    };
    return texts;
}

// Random expressions of a wanted type over the fixture's fields.
class Generator {
  public:
    // The seed fixes the sequence of random numbers. The texts made from it can still differ
    // between compilers, because the standard leaves open both the order in which the operands of
    // + are evaluated and the algorithm of the distribution.
    explicit Generator(unsigned seed) : rng_(seed) {}

    // The methods for the types call each other with the depth reduced by one, so any mix of them
    // ends at the leaves of depth 0. Rolls without a case of their own return a leaf early, here
    // 10 and 11 out of 0 to 11, which varies the shape of the trees.
    std::string logical(int depth) {
        if (depth <= 0) return pick({"privat", ".T.", ".F.", "DELETED()", "lfdnr = 1"});
        switch (roll(12)) {
            case 0:
                return number(depth - 1) + pick({" = ", " < ", " >= ", " <> ", " # "}) + number(depth - 1);
            case 1:
                return text(depth - 1) + pick({" = ", " == ", " $ ", " < ", " != "}) + text(depth - 1);
            case 2:
                return date(depth - 1) + pick({" = ", " > ", " <= "}) + date(depth - 1);
            case 3:
                return pick({"NOT ", "!", ".NOT. "}) + logical(depth - 1);
            case 4:
                return logical(depth - 1) + pick({" AND ", " OR ", " .AND. ", " .or. "}) + logical(depth - 1);
            case 5:
                return "(" + logical(depth - 1) + ")";
            case 6:
                return "EMPTY(" + any(depth - 1) + ")";
            case 7:
                return "BETWEEN(" + number(depth - 1) + ", " + number(depth - 1) + ", " + number(depth - 1) +
                       ")";
            case 8:
                return "INLIST(" + text(depth - 1) + ", " + text(depth - 1) + ", " + text(depth - 1) + ")";
            case 9:
                return "IIF(" + logical(depth - 1) + ", " + logical(depth - 1) + ", " + logical(depth - 1) +
                       ")";
            default:
                return logical(0);
        }
    }

    // The switch for depth 0 returns on every roll, so the code below it runs only with depth left
    // to spend.
    std::string number(int depth) {
        if (depth <= 0) {
            switch (roll(6)) {
                case 0:
                    return "lfdnr";
                case 1:
                    return "betrag";
                case 2:
                    return std::to_string(roll(30));
                case 3:
                    return std::to_string(roll(1000)) + "." + std::to_string(roll(100));
                case 4:
                    // Besides ordinary numbers this yields extreme ones, so lengths, counts and
                    // exponents elsewhere can become huge. ?1 is bound to a number by the caller.
                    return pick({"10^15", "10^300", "0", "-1", "RECNO()", "?1"});
                default:
                    return std::to_string(roll(5));
            }
        }
        switch (roll(10)) {
            case 0:
                return number(depth - 1) + pick({" + ", " - ", " * ", " / ", " % ", " ^ ", "**"}) +
                       number(depth - 1);
            case 1:
                return pick({"-", "+"}) + number(depth - 1);
            case 2:
                return pick({"LEN(", "VAL(", "INT(LEN("}) + text(depth - 1) + (roll(2) ? ")" : "))");
            case 3:
                return "AT(" + text(depth - 1) + ", " + text(depth - 1) + ")";
            case 4:
                return pick({"YEAR(", "MONTH(", "DAY("}) + date(depth - 1) + ")";
            case 5:
                return pick({"ROUND(", "MOD(", "MAX(", "MIN("}) + number(depth - 1) + ", " +
                       number(depth - 1) + ")";
            case 6:
                return pick({"ABS(", "INT(", "CEILING(", "FLOOR("}) + number(depth - 1) + ")";
            case 7:
                return "(" + number(depth - 1) + ")";
            case 8:
                // Subtracting two dates gives a number, so this belongs here and not under the
                // dates.
                return date(depth - 1) + " - " + date(depth - 1);
            default:
                return number(0);
        }
    }

    std::string text(int depth) {
        // ?2 is bound to a text by the caller; the other leaves cover both text fields, all three
        // kinds of quoting, an empty text and letters outside ASCII.
        if (depth <= 0) return pick({"namen", "notiz", "'Müller'", "\"a\"", "[x y]", "''", "'ß'", "?2"});
        switch (roll(11)) {
            case 0:
                return text(depth - 1) + pick({" + ", " - "}) + text(depth - 1);
            case 1:
                return pick({"UPPER(", "LOWER(", "ALLTRIM(", "LTRIM(", "RTRIM(", "TRIM("}) + text(depth - 1) +
                       ")";
            case 2:
                return pick({"LEFT(", "RIGHT(", "SUBSTR("}) + text(depth - 1) + ", " + number(depth - 1) +
                       ")";
            case 3:
                return "STR(" + number(depth - 1) + ", " + number(0) + ", " + number(0) + ")";
            case 4:
                return pick({"DTOC(", "DTOS("}) + date(depth - 1) + ")";
            case 5:
                return pick({"PADL(", "PADR("}) + text(depth - 1) + ", " + number(0) + ", '*')";
            case 6:
                // The count is a leaf but can still be 10^15 or 10^300, so the engine has to limit
                // the length of its result instead of building it.
                return "REPLICATE(" + text(depth - 1) + ", " + number(0) + ")";
            case 7:
                return "SPACE(" + number(0) + ")";
            case 8:
                return "IIF(" + logical(depth - 1) + ", " + text(depth - 1) + ", " + text(depth - 1) + ")";
            default:
                return text(0);
        }
    }

    std::string date(int depth) {
        if (depth <= 0) return pick({"gebdat", "{^2024-02-29}", "{31.01.24}", "{}", "{^1900-01-01}"});
        switch (roll(4)) {
            case 0:
                // The offset is any number expression, so results far outside the calendar are
                // possible.
                return date(depth - 1) + pick({" + ", " - "}) + number(depth - 1);
            case 1:
                return "CTOD(" + text(depth - 1) + ")";
            case 2:
                return "TTOD(DTOT(" + date(depth - 1) + "))";
            default:
                return date(0);
        }
    }

    std::string any(int depth) {
        switch (roll(4)) {
            case 0:
                return number(depth);
            case 1:
                return text(depth);
            case 2:
                return date(depth);
            default:
                return logical(depth);
        }
    }

    // A small condition inside many levels of brackets, NOTs and calls: deep without growing wide.
    std::string deep(int levels) {
        // Closing parts are put in front of the earlier ones so that they match in reverse order.
        // A bracket followed by an IIF gives the opening "(IIF(.T., " and the closing ", .F.))".
        std::string open, close;
        for (int i = 0; i < levels; ++i) {
            switch (roll(4)) {
                case 0:
                    open += "(";
                    close = ")" + close;
                    break;
                case 1:
                    // NOT has nothing to close, so only the opening side grows.
                    open += "NOT ";
                    break;
                case 2:
                    open += "IIF(.T., ";
                    close = ", .F.)" + close;
                    break;
                default:
                    open += "EMPTY(";
                    // EMPTY yields a logical value, and comparing it with .F. keeps the level
                    // logical, so each wrapper can hold any other.
                    close = ") = .F." + close;
            }
        }
        return open + logical(2) + close;
    }

    std::string mutate(std::string s) {
        static const char* pieces[] = {"(",  ")",  "'",  "\"",   "[", "]",   "{",  "}",   ",",
                                       "?",  "?1", ".",  "!",    "$", "AND", "OR", "NOT", ";",
                                       "--", "/*", "\\", "\xc3", " ", "^",   "9"};
        // k starts at 0 to 3 and the loop includes 0, which makes one to four edits. It stops once
        // the text is empty, as there is then no position left to draw.
        for (int k = roll(4); k >= 0 && !s.empty(); --k) {
            std::size_t at = static_cast<std::size_t>(roll(static_cast<int>(s.size())));
            switch (roll(3)) {
                case 0:
                    // A length running past the end is cut off by erase, so no check is needed.
                    s.erase(at, static_cast<std::size_t>(1 + roll(3)));
                    break;
                case 1:
                    // 25 is the number of entries in pieces and must change together with that
                    // list.
                    s.insert(at, pieces[roll(25)]);
                    break;
                default:
                    // Any byte value can appear, including NUL and bytes that break a UTF-8
                    // sequence.
                    s[at] = static_cast<char>(roll(256));
            }
        }
        return s;
    }

    // Gives 0 to n - 1. n must be at least 1, since the distribution needs a range that is not
    // empty.
    int roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  private:
    std::string pick(std::initializer_list<const char*> options) {
        // The chosen text is copied into the returned string, so nothing refers to the list after
        // the call.
        return *(options.begin() + roll(static_cast<int>(options.size())));
    }
    std::mt19937 rng_;
};

class ConditionFuzz : public TablesTest {
  protected:
    void SetUp() override {
        TablesTest::SetUp();
        // A zero amount and an empty date are included so that divisions and date functions also
        // meet these values.
        c = openWith({{1, "Müller", Date{1950, 3, 1}, 10.5},
                      {2, "Mueller", Date{2024, 1, 31}, 0},
                      {3, "Schmidt", Date{}, 1234.56}});
    }

    // Compiles and, when it compiles as a condition, runs the text as a filter over the table.
    void attack(const std::string& cond) {
        // Bound to ?1 and ?2 in the generated texts. The second is itself shaped like SQL and must
        // be handled as a plain value.
        std::vector<Value> params{Value(3), Value("x'; DROP TABLE kontakte; --")};
        auto compiled = compileText(cond, c->fields(), params, {}, std::nullopt);
        if (!compiled) {
            int n = compiled.status().number;
            // These three are the only acceptable refusals; any other number, such as one for a
            // file error, fails the test.
            EXPECT_TRUE(n == err::Syntax || n == err::FieldNotFound || n == err::InvalidValue)
                << n << " for " << cond.substr(0, 120);
            return;
        }
        // Texts of the condition never become SQL text: only the engine's own words and placeholders.
        for (const char* smuggled : {";", "--", "/*", "DROP", "ATTACH", "sqlite_"})
            EXPECT_EQ(compiled->sql.find(smuggled), std::string::npos) << cond.substr(0, 120);
        ++compiledCount;
        // A text can compile to a number, text or date, which cannot serve as a filter. It counts
        // as compiled but is not run.
        if (compiled->type != ExprType::Logical) return;
        // Whatever compiled as a condition must also be accepted as a filter with the same
        // parameters.
        Status s = c->setFilter(cond, params);
        ASSERT_TRUE(s) << cond.substr(0, 120) << ": " << s.message;
        // At most four moves, top and then up to three skips, which is enough to pass the end of
        // the three rows. A failed move ends the walk and leaves its status for the check below.
        for (int step = 0; s && step < 4 && !c->eof(); ++step) s = step == 0 ? c->top() : c->skip();
        // A condition may compile and still fail on the values of a row, so an invalid value is
        // allowed here.
        EXPECT_TRUE(s.isOk() || s.number == err::InvalidValue)
            << s.number << " for " << cond.substr(0, 120) << ": " << s.message;
        ++ranCount;
        // Clears the filter so that the next text starts from the whole table. A failed ASSERT
        // leaves only this method, and the calling loop goes on with its next text.
        ASSERT_TRUE(c->setFilter(""));
    }

    Cursor* c = nullptr;
    int compiledCount = 0, ranCount = 0;
};

TEST_F(ConditionFuzz, HostileInputsEndInAStatus) {
    for (const auto& text : hostile()) attack(text);
    // The table and its three rows must survive every text, which shows that none was carried out
    // as a statement.
    EXPECT_TRUE(db->hasTable("kontakte"));
    EXPECT_EQ(*c->recCount(), 3);
}

TEST_F(ConditionFuzz, GeneratedAndMutatedConditions) {
    Generator g(1104);
    for (int i = 0; i < 6000; ++i) {
        // Every 37th text is 20 to 79 levels deep but narrow; the others have a depth of 0 to 5,
        // because branching makes them grow fast.
        std::string cond = i % 37 == 0 ? g.deep(20 + g.roll(60)) : g.logical(g.roll(6));
        // Every third text is damaged first, and every fifth round adds a damaged text from the
        // hostile list. Round 0 does both, while round 5 runs its own text unchanged and then a
        // mutation of the list's entry 5.
        attack(i % 3 == 0 ? g.mutate(cond) : cond);
        if (i % 5 == 0) attack(g.mutate(hostile()[static_cast<std::size_t>(i) % hostile().size()]));
    }
    // The generator must reach the cursor often, or it tests only the refusals.
    EXPECT_GT(ranCount, 2000);
    EXPECT_EQ(*c->recCount(), 3);
}

}  // namespace
