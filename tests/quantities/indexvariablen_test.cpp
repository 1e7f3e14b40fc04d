/*
 * Checks how indexed variable names are read, in a character set where index digits, the separator
 * and the index star are single bytes of their own. Suffixes become plain lists such as "1;2", and
 * a number can be turned back into index characters. Further tests ask whether a generating name
 * covers a given name, pick a real root from the results in a context, and split a name from its
 * bracketed unit.
 */
#include "quantities/indexvariablen.h"

#include <gtest/gtest.h>

#include "quantities/rechenkontext.h"
#include "quantities/variablen.h"

namespace kalvera {
namespace {

#define I1 "\xD1"
#define I2 "\xD2"
#define I3 "\xD3"
#define I7 "\xD8"
#define IS "\xDB"  // separator
#define ST "\xF8"  // index star

TEST(Indexvariablen, NamesListsAndCounts) {
    EXPECT_TRUE(indexvariable("x" I1));
    EXPECT_FALSE(indexvariable(I1));
    EXPECT_FALSE(indexvariable("x"));
    EXPECT_EQ(indexposition("x" I1 I2 "  "), 2);
    EXPECT_EQ(indexposition("x"), 0);
    EXPECT_EQ(pvindexliste(" x" I1 IS I2 "[m]"), "1;2");
    EXPECT_EQ(pvindexliste("x" I1 IS I2 IS), "1;2");
    EXPECT_EQ(pvindexliste("x" IS I1), ";1");
    // A doubled separator adds no empty entry here, whereas the leading separator in the case
    // before it is kept.
    EXPECT_EQ(pvindexliste("x" I1 IS IS I2), "1;2");
    EXPECT_EQ(pvindexliste("x"), "");
    EXPECT_EQ(pvindexliste("x" ST), "*");
    EXPECT_TRUE(pvindexvariable("x" I1));
    EXPECT_TRUE(pvgenerierungsvariable("x" I1 IS I2));
    EXPECT_TRUE(pvgenerierungsvariable("x" ST));
    EXPECT_FALSE(pvgenerierungsvariable("x" I1 I2));
    EXPECT_TRUE(indexsternvariable("x" ST " "));
    EXPECT_FALSE(indexsternvariable(ST));
    // Neighbouring index digits form one number, so 1 and 7 become 17; the separator starts the
    // next entry.
    EXPECT_EQ(pvistring("a" I1 I7 IS ST), " 17;*");
    EXPECT_EQ(index_to_pv(12), I1 I2);
    EXPECT_EQ(index_to_pv(7), I7);
    EXPECT_EQ(pvdimension("x[km]"), "km");
    EXPECT_EQ(pvdimension("x[]"), "");
    EXPECT_EQ(pvindexcount("1;2;3"), 3);
    EXPECT_EQ(pvindexcount("1;;3"), 2);
    EXPECT_EQ(pvindexcount("*"), 1);
    EXPECT_EQ(pvindexcount(""), 0);
    EXPECT_EQ(maxpvindex("3;12;7"), 12);
    EXPECT_EQ(maxpvindex("*"), 0);
    EXPECT_TRUE(indexliste_ok("*"));
    EXPECT_FALSE(indexliste_ok("1;*"));
    EXPECT_TRUE(indexliste_ok("1;2"));
}

TEST(Indexvariablen, CoveredByAGeneratingNameOfTheSameBase) {
    EXPECT_TRUE(var_in_genvar("x" I2, "x" I1 IS I2));
    EXPECT_FALSE(var_in_genvar("x" I2, "y" I1 IS I2));  // the base names count
    EXPECT_FALSE(var_in_genvar("x" I3, "x" I1 IS I2));
    EXPECT_TRUE(var_in_genvar("x" I3, "x" ST));
    EXPECT_TRUE(var_in_genvar("x" I1, "x" I1));
    // Digits 1 and 2 without a separator are the single index 12, which the list 1;2 does not
    // contain.
    EXPECT_FALSE(var_in_genvar("x" I1 I2, "x" I1 IS I2));
}

TEST(Indexvariablen, RealRootAmongTheResults) {
    rechenkontext k;
    k.iresfeld[0] = "-2";
    k.iresfeld[1] = "3";
    k.iresfeld[2] = "3";
    // Positions count from one, and of the two equal results the later position is returned.
    EXPECT_EQ(realindex_iresfeld(k, "+", 3), 3);
    EXPECT_EQ(realindex_iresfeld(k, "-", 3), 1);
    k.iresfeld[0] = "1.5*10\xB9\xBD";  // 1.5e16 beats 3 though its digits read smaller
    EXPECT_EQ(realindex_iresfeld(k, "+", 3), 1);
    // With \xFF at their end none of the three counts as real, so both signs give 0.
    k.iresfeld[0] = "(1+2\xFF)";
    k.iresfeld[1] = "3\xFF";
    k.iresfeld[2] = "-1\xFF";
    EXPECT_EQ(realindex_iresfeld(k, "+", 3), 0);
    EXPECT_EQ(realindex_iresfeld(k, "-", 3), 0);
}

TEST(Variablennamen, ValidNamesAndUnits) {
    EXPECT_FALSE(varbezok("2x"));
    EXPECT_FALSE(varbezok("(a"));
    EXPECT_FALSE(varbezok("x+y"));
    EXPECT_TRUE(
        varbezok("x\xFA"
                 "a+b\xFB"));
    EXPECT_TRUE(varbezok("v[km/h]"));
    EXPECT_FALSE(varbezok("v]"));
    EXPECT_FALSE(varbezok(""));
    EXPECT_TRUE(varbezok("x" I1));
    std::string n, e;
    v_to_var_dim("v[km/h]", n, e);
    EXPECT_EQ(n, "v");
    EXPECT_EQ(e, "km/h");
    // Empty brackets are no unit: they stay in the name, while the trailing blank goes.
    v_to_var_dim("v[] ", n, e);
    EXPECT_EQ(n, "v[]");
    EXPECT_EQ(e, "");
    EXPECT_EQ(varid(" v [m]"), "v");
    EXPECT_EQ(varcount("v[m]", "v+2*v-w"), 2);
    EXPECT_TRUE(va_ist_index(I1 I2));
    EXPECT_TRUE(va_ist_index(""));
    EXPECT_FALSE(va_ist_index("x" I1));
    variable a, b;
    a.glzahl = 5;
    b.glzahl = 2;
    EXPECT_TRUE(varbereich(a, b));
    // The second value passes as 2 and again with its exponent raised; a zero is refused.
    b.glexpz = 1;
    EXPECT_TRUE(varbereich(a, b));
    b.glzahl = 0;
    EXPECT_FALSE(varbereich(a, b));
}

}  // namespace
}  // namespace kalvera
