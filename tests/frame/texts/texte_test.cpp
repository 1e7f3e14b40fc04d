/*
 * Checks how texts are looked up by key and language, joined with a second language, and filled
 * with parameters for error messages. The fixture's table in memory stands behind all look-ups,
 * and its entries carry extra blanks so that the trimming shows. Language and user settings are
 * changed between calls on the same context, so each test sets what it relies on. Wrong parameters
 * are reported through the fake dialogs while the text is still returned.
 */
#include "frame/texts/texte.h"

#include <gtest/gtest.h>

#include "frame/context/globale.h"
#include "frame/context/nutzer.h"
#include "frame/testtexte.h"
#include "platform/uicore/fakedialogs.h"
#include "qstring_druck.h"

namespace kalvera {
namespace {

class Texte : public ::testing::Test {
  protected:
    Texte() {
        g.nutzer = std::make_unique<nutzer>();
        g.dialoge = &dialoge;
        g.textquelle = &texte;
        texte.ct("165", "Hinweis   ", "Notice  ");
        texte.ct("300", "  Kontakte ", "  contacts ");
        texte.tt("TT0019", "Formular schließen", "close form ");
        texte.me("303window", "Datum %s nicht heute", "date %s not today");
        texte.me("310drei", "%s-%s-%s", "%s/%s/%s");
        texte.me("311zwei", "%s und %s", "%s and %s");
        // The last argument switches on the mark, the character 248 that fehlertext puts at the
        // end.
        texte.me("320stern", "markiert  ", "marked  ", true);
    }
    globale g;
    ui::FakeDialogs dialoge;
    test::testtexte texte;
};

// Unknown and empty languages fall back to English. Trailing blanks are removed from whichever
// text is chosen.
TEST_F(Texte, TransDefisChoosesByLanguage) {
    const struct {
        const char* sprache;
        const char* erwartet;
    } faelle[] = {{"deu", "d"}, {"eng", "e"}, {"fra", "f"}, {"ita", "i"},
                  {"spa", "s"}, {"xyz", "e"}, {"", "e"}};
    for (const auto& f : faelle) {
        g.aplsprache = QString::fromLatin1(f.sprache);
        EXPECT_EQ(trans_defis(g, "d  ", "e ", "f", "i", "s   "), QString::fromLatin1(f.erwartet))
            << f.sprache;
    }
}

TEST_F(Texte, CtAndTInBothLanguagesAndMissingKeys) {
    const struct {
        const char* sprache;
        // A function pointer lets ct and T share one table.
        QString (*f)(globale&, const QString&);
        const char* schluessel;
        // A missing key gives a visible substitute instead of an empty text: ct puts CT before the
        // number, T returns the key itself. French and Spanish use the English column here.
        QString erwartet;
    } faelle[] = {
        {"deu", ct, "165", "Hinweis"},
        {"eng", ct, "165", "Notice"},
        {"fra", ct, "165", "Notice"},
        {"deu", ct, "300", "  Kontakte"},  // leading blanks stay
        {"deu", ct, "999", "CT999"},
        {"eng", ct, "999", "CT999"},
        {"deu", T, "TT0019", "Formular schließen"},
        {"spa", T, "TT0019", "close form"},
        {"deu", T, "TT9999", "TT9999"},
    };
    for (const auto& f : faelle) {
        g.aplsprache = QString::fromLatin1(f.sprache);
        EXPECT_EQ(f.f(g, QString::fromLatin1(f.schluessel)), f.erwartet) << f.sprache << " " << f.schluessel;
    }
}

// Only German and English complement each other. The text in parentheses loses its leading blanks,
// while the main text keeps them. A switch for the current language adds nothing.
TEST_F(Texte, SecondLanguageInParentheses) {
    const struct {
        const char* sprache;
        bool deu2, eng2, fra2;
        QString erwartet;
    } faelle[] = {
        {"deu", false, true, false, "  Kontakte (contacts)"},
        {"deu", false, false, true, "  Kontakte"},  // French adds nothing
        {"deu", true, false, false, "  Kontakte"},
        {"eng", true, false, false, "  contacts (Kontakte)"},
        {"eng", false, true, false, "  contacts"},
        {"ita", true, true, true, "  contacts"},
    };
    for (const auto& f : faelle) {
        g.aplsprache = QString::fromLatin1(f.sprache);
        g.nutzer->pv_deu2 = f.deu2;
        g.nutzer->pv_eng2 = f.eng2;
        g.nutzer->pv_fra2 = f.fra2;
        EXPECT_EQ(ct2(g, "300"), f.erwartet) << f.sprache;
    }
    g.aplsprache = "deu";
    // The last row above left all three switches on, so this also shows that German takes only the
    // English addition.
    g.nutzer->pv_eng2 = true;
    EXPECT_EQ(t2(g, "TT0019"), QString("Formular schließen (close form)"));
    // A missing key yields its substitute once, without a second one in parentheses.
    EXPECT_EQ(ct2(g, "4711"), QString("CT4711"));
    EXPECT_EQ(t2(g, "TT4711"), QString("TT4711"));
}

TEST_F(Texte, FehlertextFillsPlaceholders) {
    const QString lang = QString(100, QLatin1Char('x'));
    const struct {
        const char* sprache;
        const char* schluessel;
        // An empty parameter matters only if a placeholder is still open at its step; the first
        // rows leave p2 and p3 out without any report.
        textparameter p1, p2, p3;
        // The code in front is the first three characters of the stored key, as msglen is 3 by
        // default. 303WINDOW shows that upper and lower case in the key make no difference.
        QString erwartet;
    } faelle[] = {
        {"deu", "303window", QString("1.2.24"), {}, {}, "303: Datum 1.2.24 nicht heute"},
        {"eng", "303WINDOW", QString("1.2.24"), {}, {}, "303: date 1.2.24 not today"},
        {"fra", "303window", QString("x"), {}, {}, "303: date x not today"},
        {"deu", "310drei", QString("a"), QString("b"), QString("c"), "310: a-b-c"},
        {"deu", "311zwei", QString("a"), QString("b"), QString("c"), "311: a und b"},
        // a parameter holding a placeholder has it filled by the next parameter
        {"deu", "311zwei", QString("a%s"), QString("b"), QString("c"), "311: ab und c"},
        // at most 80 characters stay behind a filled placeholder
        {"deu", "303window", lang, {}, {}, "303: Datum " + lang + " nicht heute"},
        {"deu", "nix", {}, {}, {}, "999      undefinierter Fehler>>>nix<<<"},
    };
    for (const auto& f : faelle) {
        g.aplsprache = QString::fromLatin1(f.sprache);
        EXPECT_EQ(fehlertext(g, QString::fromLatin1(f.schluessel), f.p1, f.p2, f.p3), f.erwartet)
            << f.schluessel;
    }
    // Holds for the unknown key too: its substitute text has no placeholder, so the missing
    // parameters go unnoticed.
    EXPECT_TRUE(dialoge.shown().isEmpty());
}

TEST_F(Texte, FehlertextCutsAfterEachFilling) {
    // Ninety b stand between the placeholders. Filling the first keeps 80 characters behind it,
    // which drops ten b together with the second placeholder and the C.
    texte.me("330lang", "A%s" + QString(90, QLatin1Char('b')) + "%sC", "");
    g.aplsprache = "deu";
    // 80 characters remain after the first filling, so the second placeholder is gone
    EXPECT_EQ(fehlertext(g, "330lang", QString("1"), QString("2")),
              "330: A1" + QString(80, QLatin1Char('b')));
}

TEST_F(Texte, FehlertextReportsAParameterThatIsNoText) {
    g.aplsprache = "deu";
    // The number is reported and skipped, leaving both placeholders open. So b fills the first and
    // c the second, and nothing is left over.
    const QString t = fehlertext(g, "311zwei", 5.0, QString("b"), QString("c"));
    EXPECT_EQ(t, QString("311: b und c"));
    ASSERT_EQ(dialoge.shown().size(), 1);
    EXPECT_EQ(dialoge.shown()[0].kind, ui::FakeDialogs::Kind::WaitForKey);
    EXPECT_EQ(dialoge.shown()[0].text,
              QString(">>>Parameterfehler im Fehlertextaufruf >>>311zwei<<<-->ZRK! ENTER typeps1=N"));

    dialoge.clear();
    // Here a fills the first placeholder. Date and truth value both fail on the second, which
    // gives two reports and leaves %s in the text.
    EXPECT_EQ(fehlertext(g, "311zwei", QString("a"), QDate(2024, 1, 2), true), QString("311: a und %s"));
    ASSERT_EQ(dialoge.shown().size(), 2);  // the later steps do not name the type
    EXPECT_EQ(dialoge.shown()[0].text,
              QString(">>>Parameterfehler im Fehlertextaufruf >>>311zwei<<<-->ZRK! ENTER"));

    // left out: the placeholder waits through all three steps, each reports
    dialoge.clear();
    EXPECT_EQ(fehlertext(g, "303window"), QString("303: Datum %s nicht heute"));
    ASSERT_EQ(dialoge.shown().size(), 3);
    EXPECT_TRUE(dialoge.shown()[0].text.endsWith(" typeps1=L"));
    EXPECT_TRUE(dialoge.shown()[2].text.endsWith("ZRK! ENTER"));
}

// The code is cut from the stored key, which is padded to 10 characters. Length 9 gives 303window
// without a blank, while 12 exceeds the field and gives all ten characters, including the blank
// before the colon.
TEST_F(Texte, FehlertextCodeLengthAndMark) {
    g.aplsprache = "deu";
    const struct {
        int msglen;
        const char* schluessel;
        QString erwartet;
    } faelle[] = {
        {9, "303window", "303window: Datum x nicht heute"},
        {12, "303window", "303window : Datum x nicht heute"},  // the field is 10 wide
        {3, "320stern", "320: markiert" + QString(QChar(248))},
        {9, "320stern", "320stern : markiert" + QString(QChar(248))},
    };
    for (const auto& f : faelle) {
        g.nutzer->msglen = f.msglen;
        EXPECT_EQ(fehlertext(g, QString::fromLatin1(f.schluessel), QString("x")), f.erwartet) << f.msglen;
    }
    // The substitute for an unknown key carries no mark.
    EXPECT_FALSE(fehlertext(g, "fehlt").endsWith(QChar(248)));
}

}  // namespace
}  // namespace kalvera
