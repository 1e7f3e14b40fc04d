/*
 * Checks percent encoding of UTF-8 text byte by byte and the query string built on it, where names
 * and values are encoded before "=" and "&" join them.
 */
#include "platform/text/urlencode.h"

#include <gtest/gtest.h>

using namespace kalvera::text;

TEST(PercentEncode, EverythingButUnreserved) {
    // The NUL case passes its length explicitly; built from the literal alone, the string would
    // end at once.
    struct Case {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"Berlin", "Berlin"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"Bad Tölz", "Bad%20T%C3%B6lz"},
        {"Größe", "Gr%C3%B6%C3%9Fe"},
        {"ÄÖÜäöüß", "%C3%84%C3%96%C3%9C%C3%A4%C3%B6%C3%BC%C3%9F"},
        {"a&b=c", "a%26b%3Dc"},
        {"/pfad/", "%2Fpfad%2F"},
        {"?#[]@!$'()*+,;", "%3F%23%5B%5D%40%21%24%27%28%29%2A%2B%2C%3B"},
        {"100%", "100%25"},
        {"°€", "%C2%B0%E2%82%AC"},
        {std::string("\0\n", 2), "%00%0A"},
    };
    for (const auto& c : cases) EXPECT_EQ(percentEncode(c.in), c.out) << c.in;
}

TEST(Query, EncodesAndJoinsPairs) {
    EXPECT_EQ(Query().str(), "");
    EXPECT_EQ(Query().add("ort", "Bad Tölz").str(), "ort=Bad%20T%C3%B6lz");
    // An empty value keeps its name and "=", and no "&" trails.
    EXPECT_EQ(Query().add("ort", "München").add("xort", "a&b=c").add("mst", "").str(),
              "ort=M%C3%BCnchen&xort=a%26b%3Dc&mst=");
    EXPECT_EQ(Query().add("a b", "1").str(), "a%20b=1");
}
