/*
 * Checks how a function name leads to the address of its encyclopedia article, and whether the
 * seeded article table is fit for that. The first test looks names up through geturl_fu while it
 * changes the language and the host in the calculation state. The second walks the table itself
 * and compares each record with the function table.
 */
#include "evaluation/rechnen/funktionslink.h"

#include <gtest/gtest.h>

#include <set>

#include "evaluation/rechnen/funktionen.h"
#include "evaluation/rechnen/rechentest.h"
#include "platform/tables/cursor.h"
#include "platform/tables/workspace.h"

namespace kalvera {
namespace {

using Funktionslink = test::Rechentest;

TEST_F(Funktionslink, ArticleOfAFunctionByNameAndLanguage) {
    struct Fall {
        const char* sprache;
        std::string name;
        // An empty optional is a regular answer, not an error: the call still succeeds when a name
        // is no function or has no article.
        std::optional<std::string> adresse;
    };
    // The name may end at a bracket or carry arguments, and case is ignored, but it has to match
    // from the first character to the bracket or the end. So sinus does not count as sin, and
    // x+sin( is not searched for a function inside it.
    const Fall faelle[] = {
        {"deu", "sin", "http://de.wikipedia.org/wiki/Sinus_und_Kosinus"},
        {"eng", "SIN(", "http://en.wikipedia.org/wiki/Sine_and_cosine"},
        {"deu", "fac(5)", "http://de.wikipedia.org/wiki/Fakult%C3%A4t_(Mathematik)"},
        {"eng", "H\xD1", "http://en.wikipedia.org/wiki/Bessel_function"},
        // every language but German reads the English title
        {"fra", "ARCCSCH", "http://en.wikipedia.org/wiki/Inverse_hyperbolic_functions"},
        {"deu", "ArMi", "http://de.wikipedia.org/wiki/Arithmetisches_Mittel"},
        // a function without an article, names that are no function
        {"deu", "init", std::nullopt},
        {"deu", "sinus", std::nullopt},
        {"eng", "x+sin(", std::nullopt},
        {"deu", "", std::nullopt},
    };
    for (const Fall& f : faelle) {
        k->rk.aplsprache = f.sprache;
        auto r = geturl_fu(k->rk, k->db, f.name);
        ASSERT_TRUE(r.isOk()) << r.status().message;
        EXPECT_EQ(*r, f.adresse) << f.name << " " << f.sprache;
    }
    // The host setting for German replaces only the host; the path and the article title stay the
    // same.
    k->rk.wikihost_deu = "lexikon.example";
    k->rk.aplsprache = "deu";
    EXPECT_EQ(geturl_fu(k->rk, k->db, "exp").value(), "http://lexikon.example/wiki/Exponentialfunktion");
    // without the table there is no address either
    EXPECT_EQ(geturl_fu(k->rk, nullptr, "sin").value(), std::nullopt);
}

TEST_F(Funktionslink, EverySeededArticleBelongsToOneFunctionAndFitsIntoAnAddress) {
    tables::Workspace ws(tables::Settings::unbuffered());
    auto c = ws.use(k->db, "pv_sens");
    ASSERT_TRUE(c.isOk());
    std::set<int> nummern;
    // A title goes into the address as it is stored, so it may hold only characters that need no
    // escaping there, plus the percent sign of escapes already made. An empty title fails too. The
    // unsigned char keeps bytes above 127 from reaching isalnum as negative values.
    auto adresstauglich = [](const std::string& t) {
        for (unsigned char ch : t)
            if (!std::isalnum(ch) &&
                std::string_view("-._~%()").find(static_cast<char>(ch)) == std::string::npos)
                return false;
        return !t.empty();
    };
    for (Status s = (*c)->top(); s && !(*c)->eof(); s = (*c)->skip()) {
        const int nr = static_cast<int>((*c)->value("funr")->asNumber());
        EXPECT_EQ((*c)->value("senschar")->trimmed(), "F");
        EXPECT_FALSE(funktionsname(nr).empty()) << nr;
        // A second record for the same function makes the insert report false.
        EXPECT_TRUE(nummern.insert(nr).second) << "twice: " << nr;
        for (const char* f : {"wiki_deu", "wiki_eng"})
            EXPECT_TRUE(adresstauglich((*c)->value(f)->trimmed())) << nr << " " << f;
    }
    // Without a lower bound, an empty table would pass, since the loop would check nothing.
    EXPECT_GT(nummern.size(), 50u);
}

}  // namespace
}  // namespace kalvera
