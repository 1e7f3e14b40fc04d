// The side panel's address and history rules.
#include "contacts/htmlverlauf.h"

#include <gtest/gtest.h>

namespace kalvera {
namespace {

// Knows a single name, blanks around it ignored. For anything else it returns nothing, which makes
// the address functions fall back on the text they were given.
std::optional<QString> beispielsuche(const QString& d) {
    if (d.trimmed() == QStringLiteral("EBM-Regelwerk")) return QStringLiteral("EBMbrowser/ebmgesamt.htm");
    return std::nullopt;
}

TEST(HtmlVerlauf, AddressOfATypedText) {
    const std::pair<const char*, const char*> faelle[] = {
        {"www.praxis.de", "https://www.praxis.de"},  // the host stays
        {"https://icd.example/10", "https://icd.example/10"},
        {"http://intranet.example", "http://intranet.example"},
        {"EBM-Regelwerk", "EBMbrowser/ebmgesamt.htm"},
        {"EBMbrowser/ebmgesamt.htm", "EBMbrowser/ebmgesamt.htm"},  // a local path passes unchanged
        {"unbekannt", "unbekannt"},
    };
    for (const auto& [ein, aus] : faelle)
        EXPECT_EQ(linkadresse(QString::fromUtf8(ein), beispielsuche), QString::fromUtf8(aus)) << ein;
    // With no hit in the lookup the text itself becomes the address, trimmed and with umlauts and
    // ß spelled out: "Größe" gives "Groesse".
    EXPECT_EQ(lokaleadresse(QStringLiteral(" Größe "), beispielsuche), QStringLiteral("Groesse"));
    EXPECT_EQ(lokaleadresse(QStringLiteral("EBM-Regelwerk"), beispielsuche),
              QStringLiteral("EBMbrowser/ebmgesamt.htm"));
}

// The newest address stands at the front. Adding A, B, A gives {A}, {B, A}, {A, B}: a repeated
// address moves forward instead of appearing twice. Going back drops the front entry and returns
// the new one, but the last remaining entry is never dropped.
TEST(HtmlVerlauf, HistoryRules) {
    struct Fall {
        QStringList einfuegen;
        int zurueck;
        QStringList verlauf;
        std::optional<QString> letztes;
    };
    const Fall faelle[] = {
        {{"A", "B", "A"}, 0, {"A", "B"}, std::nullopt},         // no second copy
        {{"C", "B", "A"}, 1, {"B", "C"}, QStringLiteral("B")},  // back shows B
        {{"C", "B", "A"}, 2, {"C"}, QStringLiteral("C")},       // twice: C
        {{"C", "B", "A"}, 3, {"C"}, std::nullopt},              // a third: at the start
        {{}, 1, {}, std::nullopt},
    };
    for (const auto& f : faelle) {
        QStringList v;
        for (const auto& a : f.einfuegen) verlaufeinfuegen(v, a);
        std::optional<QString> z;
        // Keeps the result of the last step only, so a third step back from three entries replaces
        // "C" with nothing.
        for (int i = 0; i < f.zurueck; ++i) z = verlaufzurueck(v);
        EXPECT_EQ(v, f.verlauf) << f.einfuegen.join(',').toStdString() << " " << f.zurueck;
        EXPECT_EQ(z, f.letztes) << f.einfuegen.join(',').toStdString() << " " << f.zurueck;
    }
}

TEST(HtmlVerlauf, CaptionOfLongAddresses) {
    const QString a199(199, QLatin1Char('x'));
    EXPECT_EQ(panelueberschrift(QStringLiteral(" abc "), a199), QStringLiteral("(abc)->:") + a199);
    // 186 + 64 = 250 characters. The different letters show that a shortened caption keeps the
    // last 64 characters, the end of the address, whereas 199 characters still appear in full.
    const QString a250 = QString(186, QLatin1Char('y')) + QString(64, QLatin1Char('z'));
    EXPECT_EQ(panelueberschrift(QStringLiteral("abc"), a250),
              QStringLiteral("(abc)->:...") + QString(64, QLatin1Char('z')));
}

}  // namespace
}  // namespace kalvera
