/*
 * Checks free helper functions that search and rewrite text byte by byte: comparisons, brackets,
 * function arguments, assignments, units and root signs. Positions count from 1, and 0 means that
 * nothing was found. The bytes \xFA and \xFB act as a bracket pair whose content is passed over by
 * the searches tested with it. The remaining tests cover a check on dimensions, the lists of
 * function names and the choice of wiki host.
 */
#include "quantities/rechenhilfen.h"

#include <gtest/gtest.h>

#include "quantities/element.h"
#include "quantities/rechenkontext.h"

namespace kalvera {
namespace {

TEST(Blatttexttests, LogicComparisonsBracketsAndAssignments) {
    EXPECT_FALSE(logiktest("a:=b<c"));
    EXPECT_TRUE(logiktest("a<b"));
    EXPECT_FALSE(logiktest("=a<b"));
    EXPECT_FALSE(logiktest("x+1"));
    EXPECT_TRUE(logiktest("true\xF8"));
    EXPECT_FALSE(
        logiktest("\xFA"
                  "a<b\xFB"));  // inside the special brackets nothing counts
    EXPECT_TRUE(groessenvergleich("a<b"));
    EXPECT_FALSE(groessenvergleich("a<b|c>d"));
    EXPECT_FALSE(groessenvergleich("NOT(a<b)"));
    EXPECT_FALSE(groessenvergleich("a+b"));
    EXPECT_EQ(ruklazahl("((a)"), 1);
    EXPECT_EQ(ruklaset("((a"), "((a))");
    EXPECT_EQ(ruklaset("a))"), "((a))");
    EXPECT_EQ(ruklaset("(a)"), "(a)");
    EXPECT_EQ(poskofu("sin", "2*SIN(x)"), 3);
    EXPECT_EQ(poskofu("cos", "2*SIN(x)"), 0);
    EXPECT_EQ(kofuarg("f(a(b)c)", "f"), "a(b)c");
    EXPECT_EQ(kofuarg("1+F()", "f"), "");
    EXPECT_EQ(kofuarg("g(x)", "f"), "");
    EXPECT_EQ(doppelpunktvor("x<=3"), 0);
    EXPECT_EQ(doppelpunktvor("x==3"), 0);
    // Only a lone "=" is reported; one that belongs to "<=", "==" or ":=" gives 0.
    EXPECT_EQ(doppelpunktvor("x=3"), 2);
    EXPECT_EQ(doppelpunktvor("x:=3"), 0);
    EXPECT_EQ(doppelpunktvor("x+3"), 0);
    bool fix = false;
    std::string z;
    fixdimvar("v[km/h]", fix, z);
    EXPECT_TRUE(fix);
    EXPECT_EQ(z, "var[dim]:=");
    // Brackets in the wrong order do not count as a unit, and fix is reset although the call
    // before set it.
    fixdimvar("v]x[", fix, z);
    EXPECT_FALSE(fix);
    EXPECT_EQ(z, "var:=");
    // The third argument asks for the second "a", at position 5.
    EXPECT_EQ(atpv("a", "bab a", 2), 5);
    EXPECT_EQ(atpv("a",
                   "\xFA"
                   "a\xFB"
                   "a"),
              4);
}

TEST(Blatttexttests, CharacterInsideTheBracketedUnit) {
    //                      1234567890
    const std::string t = "5[km*s]*x";
    EXPECT_EQ(at_im_gdp('*', 3, t), 5);  // forwards up to the "]"
    EXPECT_EQ(at_im_gdp('k', 5, t), 3);  // backwards down to the "["
    // The "x" stands at 9, behind the closing bracket at 7, where the search ends.
    EXPECT_EQ(at_im_gdp('x', 3, t), 0);
}

TEST(Hochzeichen, TrimmingRootIndexesAndCurrencySigns) {
    EXPECT_EQ(trimr_expozeichen("m\xB2"), "m");
    EXPECT_EQ(trimr_expozeichen("\xB2\xB3"), "");
    EXPECT_EQ(trimr_expozeichen("m\xC2\xB2"), "m\xC2");
    EXPECT_EQ(expo2wurz("\xB2\xCF"
                        "x"),
              "\xC7\xCF"
              "x");
    // Only the run directly before \xCF is converted; the \xB2 before the plus sign stays.
    EXPECT_EQ(expo2wurz("x\xB2+\xB3\xB2\xCF"
                        "y"),
              "x\xB2+\xC8\xC7\xCF"
              "y");
    EXPECT_EQ(syn2dim("5$+3\xF9"), "5USD+3GBP");
    EXPECT_EQ(syn2dim("5"), "5");
}

TEST(Einzeldimension, ExactlyOnePhysicalBaseDimension) {
    element e;
    e.pz_mol = -1;
    EXPECT_FALSE(einzeldimension(e));
    e.pz_mol = 1;
    EXPECT_TRUE(einzeldimension(e));
    // pz_w does not count as a further dimension, while pz_rad does.
    e.pz_w = 1;
    EXPECT_TRUE(einzeldimension(e));
    e.pz_rad = 1;
    EXPECT_FALSE(einzeldimension(e));
}

TEST(Funktionslisten, NamesInTheirSlots) {
    const std::string l1 = fu_liste1();
    EXPECT_EQ(l1.substr(0, 7), "(\xCF(SIN(");
    EXPECT_NE(l1.find("(?\?(P(Q(PM(QM(\x82(GAMMA("), std::string::npos);
    EXPECT_EQ(l1.substr(l1.size() - 9), "(ARCCSCH(");
    EXPECT_EQ(std::count(l1.begin(), l1.end(), '('), 65);
    EXPECT_EQ(fu_liste4().size(), 1u + 8);
    const std::string x = fu_listex();
    // One leading character is followed by slots of eight, so slot 6 starts at offset 1 + 6*8 =
    // 49.
    EXPECT_EQ((x.size() - 1) % 8, 0u);
    EXPECT_EQ(x.substr(1 + 6 * 8, 8), "?\?(.....");
    EXPECT_EQ(fu_liste2(), "(J(N(Y(H\xD1(H\xD2(ATNXY(P(Q(..");
}

TEST(Httpwiki, HostByLanguage) {
    rechenkontext k;
    EXPECT_EQ(httpwiki(k, "Meter"), "http://de.wikipedia.org/wiki/Meter");
    // A language without its own host here falls back to the English one.
    k.aplsprache = "spa";
    EXPECT_EQ(httpwiki(k, "Metre"), "http://en.wikipedia.org/wiki/Metre");
}

}  // namespace
}  // namespace kalvera
