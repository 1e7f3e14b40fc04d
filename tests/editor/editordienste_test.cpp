/*
 * Checks number helpers, the making of an HTML page from a picture name, a title and a
 * description, and the decisions of the error handlers. The page tests compare complete texts,
 * blanks and CRLF included: htm_seite returns the page as a string, htm_erzeugen writes one to a
 * file and asks a callback for the picture size.
 */
#include "editor/editordienste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <fstream>
#include <sstream>

#include "editor/fehlerhandler.h"
#include "evaluation/zeilen/blattkontext.h"

namespace kalvera {
namespace {

TEST(Editordienste, RoundedProductAndDoubleFactorial) {
    // Halves round away from zero for both signs. The product of 1e300 with itself overflows a
    // double, and 0 is returned for it.
    EXPECT_EQ(SK(2.5, 1), 3);
    EXPECT_EQ(SK(-2.5, 1), -3);
    EXPECT_EQ(SK(1.2, 10), 12);
    EXPECT_EQ(SK(1e300, 1e300), 0);
    // 7*5*3*1 = 105 and 8*6*4*2 = 384. For 0 and -1 the product is 1, -3 gives NaN, and 400
    // overflows to infinity.
    EXPECT_EQ(semifact(7), 105.0);
    EXPECT_EQ(semifact(8), 384.0);
    EXPECT_EQ(semifact(0), 1.0);
    EXPECT_EQ(semifact(-1), 1.0);
    EXPECT_TRUE(std::isnan(semifact(-3)));
    EXPECT_TRUE(std::isinf(semifact(400)));
    blattkontext k;
    std::vector<std::string> hinweise;
    // fakultaet reports through this callback instead of returning a value. For 5 it gives the
    // double factorial 5*3*1 = 15, right-aligned in 20 characters with ten decimals.
    k.rk.hinweis = [&](const std::string& t, double) { hinweise.push_back(t); };
    fakultaet(k, 5);
    ASSERT_EQ(hinweise.size(), 2u);
    EXPECT_EQ(hinweise[0], "Ergebnis vom Type >>>N");
    EXPECT_EQ(hinweise[1], "       15.0000000000");
    EXPECT_TRUE(signal());
}

TEST(HtmErzeugen, PageWithEscapedTextsAtThePathAsGiven) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string datei = QDir(dir.path()).filePath("Seite.HTM").toStdString();
    // The callback is given the picture path unchanged, while the page holds the bare file name in
    // lower case with "<" and ">" escaped.
    const auto hw = [](const std::string& bild) {
        EXPECT_EQ(bild, "C:\\Bilder\\Graf<1>.BMP");
        return std::pair<int, int>{320, 200};
    };
    ASSERT_TRUE(htm_erzeugen(datei, "C:\\Bilder\\Graf<1>.BMP", "a<b & \"c\"",
                             "z1\r\nz\xAA"
                             "2",
                             hw));
    // Binary mode keeps the CRLF line ends as they are in the file on any platform.
    std::ifstream in(datei, std::ios::binary);
    ASSERT_TRUE(in) << "the file name keeps its case";
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(),
              "<html>\r\n<head>\r\n</head>\r\n<body bgcolor=#FFFFFF>\r\n"
              "<address><b>a&lt;b &amp; &quot;c&quot;</b></address>  <address> </address>  "
              "<address>z1</address><address>z&pi;2</address><address> </address>  "
              "<p><img border=\"0\" src=\"graf&lt;1&gt;.bmp\" width=\"320\" height=\"200\"></p> "
              "</body>\r\n</html>\r\n");
    // A missing folder is not created; the call returns false.
    EXPECT_FALSE(htm_erzeugen(QDir(dir.path()).filePath("fehlt/x.htm").toStdString(), "", "k", "d"));
}

TEST(HtmErzeugen, DescriptionLines) {
    // an empty piece ends the splitting: the rest is one element; no picture without a name, size 0 unset
    EXPECT_EQ(htm_seite("", "k", "a\r\n\r\nb\r\nc"),
              "<html>\r\n<head>\r\n</head>\r\n<body bgcolor=#FFFFFF>\r\n<address><b>k</b></address>  "
              "<address> </address>  <address>a</address><address>\r\nb\r\nc</address><address> </address>  "
              "</body>\r\n</html>\r\n");
    EXPECT_NE(htm_seite("bild.png", "k", "").find("width=\"0\" height=\"0\""), std::string::npos);
    std::string lang;
    // Of 120 lines the first 100 become elements of their own, where the splitting stops.
    for (int i = 0; i < 120; ++i) lang += "z\r\n";
    const std::string seite = htm_seite("", "k", lang);
    std::size_t n = 0;
    for (auto p = seite.find("<address>z</address>"); p != std::string::npos;
         p = seite.find("<address>z</address>", p + 1))
        ++n;
    EXPECT_EQ(n, 100u);
}

TEST(Fehlerhandler, IgnoringGoesOnAndTheOtherEndsTheProgram) {
    globale g;
    EXPECT_EQ(Fehlerignorieren(g, fehlerfall{1705, "x", " ", "p", 1}), fehlerentscheidung::weiter);
    // The call runs in a child process, so its exit with code 1 does not end the test run.
    EXPECT_EXIT(fehlerbehandlung_anm(g, fehlerfall{12, "x", " ", "p", 1}), ::testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace kalvera
