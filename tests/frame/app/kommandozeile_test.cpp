/*
 * Runs the command line reader and the character table on fixed inputs and compares the results.
 * One function turns a switch text into a language code, another splits an argument list into
 * options and positional parameters, and zeichensatz maps codes to code points and names. The
 * tests share no state, so their order is free.
 */
#include "frame/app/kommandozeile.h"

#include <gtest/gtest.h>

#include "frame/context/globale.h"
#include "qstring_druck.h"

namespace kalvera {
namespace {

// Case and surrounding text do not matter. Of two switches the later one counts here, so "L:SL:I"
// gives ita; text without a valid switch, such as "L-E", gives deu.
TEST(Kommandozeile, LanguageSwitch) {
    const struct {
        const char* schalter;
        const char* sprache;
    } faelle[] = {{"L:D", "deu"},    {"L:E", "eng"}, {"l:e", "eng"},      {"x L:F y", "fra"},
                  {"L:I", "ita"},    {"L:S", "spa"}, {"L:EL:D", "deu"},   {"L:E L:D", "deu"},
                  {"L:SL:I", "ita"}, {"", "deu"},    {"englisch", "deu"}, {"L-E", "deu"}};
    for (const auto& f : faelle)
        EXPECT_EQ(spracheAusSchalter(QString::fromLatin1(f.schalter)), QString::fromLatin1(f.sprache))
            << f.schalter;
}

TEST(Kommandozeile, PositionalParametersAndOptions) {
    // The option takes the next argument as its value and is not counted. Three arguments remain,
    // and the language switch fills p2 like any other.
    auto k = kommandozeileLesen({"--programmordner", "/opt/pv", "start.pvd", "L:E", "p3"});
    EXPECT_EQ(k.programmordner, QString("/opt/pv"));
    EXPECT_EQ(k.apldatei, QString("start.pvd"));
    EXPECT_EQ(k.p2, QString("L:E"));
    EXPECT_EQ(k.p3, QString("p3"));
    EXPECT_FALSE(k.p4);
    EXPECT_EQ(k.parameterzahl, 3);

    k = kommandozeileLesen({"--programmordner=pv"});
    EXPECT_EQ(k.programmordner, QString("pv"));
    EXPECT_FALSE(k.apldatei);
    EXPECT_EQ(k.parameterzahl, 0);
}

TEST(Zeichensatz, CodePointsAndReferences) {
    const zeichensatz z;
    const struct {
        int code, punkt;
        const char* name;
    } faelle[] = {{65, 65, ""},          {1, 1, ""},          {127, 127, ""},        {128, 63, ""},
                  {130, 915, "Gamma"},   {141, 63, ""},       {207, 8730, "#x221A"}, {192, 8313, "#x2079"},
                  {206, 8313, "#x2079"}, {232, 63, "#x20"},   {242, 63, "?"},        {248, 857, "#x0359"},
                  {250, 123, "lang"},    {253, 8364, "euro"}, {255, 8505, "#x2139"}, {240, 63, ""}};
    for (const auto& f : faelle) {
        EXPECT_EQ(z.uint[f.code], f.punkt) << f.code;
        EXPECT_EQ(z.u[f.code], QString::fromLatin1(f.name)) << f.code;
    }
    EXPECT_EQ(zeichensatz::chr(228), QString("ä"));
    EXPECT_EQ(zeichensatz::code(QChar(0xe4)), 228);
    // 0x20ac is 8364, which the table lists under 253, yet the static code() answers -1: it does
    // not look there.
    EXPECT_EQ(zeichensatz::code(QChar(0x20ac)), -1);
    EXPECT_EQ(chr13chr10, QString("\r\n"));
    EXPECT_EQ(chr10chr13, QString("\n\r"));
}

}  // namespace
}  // namespace kalvera
