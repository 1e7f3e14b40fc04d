/*
 * Translates readable text into the codes of the calculator font. programmzeichen decodes one
 * character at a time, and code looks up its number in two constant tables. The first character
 * without a code ends the conversion with an empty result.
 */
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "daten/einheitentabellen.h"
#include "platform/text/utf8.h"

namespace kalvera::daten {
namespace {

// The code points by which the calculator font's upper codes are shown; a code that is shown as
// itself is not listed.
struct zeichen {
    // Font code on the left, Unicode code point on the right; code searches by `punkt` and answers
    // `code`.
    int code;
    char32_t punkt;
};
constexpr zeichen anzeige[] = {
    {130, 915},  {131, 916},  {132, 920},  {133, 923},  {134, 926},  {135, 928},  {136, 931},  {137, 934},
    {138, 936},  {139, 937},  {140, 8788}, {152, 945},  {153, 946},  {154, 947},  {155, 948},  {156, 949},
    {159, 950},  {161, 951},  {162, 977},  {163, 953},  {164, 954},  {165, 955},  {166, 957},  {168, 958},
    {169, 959},  {170, 960},  {171, 961},  {172, 963},  {173, 175},  {174, 964},  {175, 965},  {177, 966},
    {182, 967},  {184, 969},  {187, 8308}, {188, 8309}, {189, 8310}, {190, 8311}, {191, 8312}, {192, 8313},
    {193, 8314}, {194, 8315}, {195, 697},  {207, 8730}, {208, 8320}, {209, 8321}, {210, 8322}, {211, 8323},
    {212, 8324}, {213, 8325}, {215, 8326}, {216, 8327}, {217, 8328}, {218, 8329}, {219, 7522}, {221, 197},
    {222, 952},  {224, 8463}, {225, 968},  {226, 7788}, {227, 8490}, {229, 8451}, {230, 8457}, {231, 7768},
    {236, 8317}, {237, 8318}, {243, 8747}, {244, 8706}, {245, 8240}, {247, 8711}, {248, 857},  {249, 163},
    {250, 123},  {251, 125},  {253, 8364}, {254, 8227}, {255, 8505}};
// Upper codes shown as the Latin-1 character of their own number.
constexpr int selbst[] = {167, 176, 178, 179, 180, 181, 183, 185, 186, 196, 214, 220, 223, 228, 246, 252};

// Numbers below 128 stay as they are, so 123 gives 123 although code 250 is shown as the same
// character. Above that, a matching number alone proves nothing: code point 163 becomes 249, while
// code 163 stands for code point 953.
std::optional<int> code(char32_t cp) {
    if (cp < 128) return static_cast<int>(cp);
    for (int c : selbst)
        if (static_cast<char32_t>(c) == cp) return c;
    for (const auto& z : anzeige)
        if (z.punkt == cp && z.punkt >= 128) return z.code;
    return std::nullopt;
}

}  // namespace

// Empty text gives an empty string, which is a success and differs from nullopt.
std::optional<std::string> programmzeichen(std::string_view text) {
    std::string r;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // decode moves `pos` past the character it read, which is what drives the loop forward.
        const auto c = code(text::decode(text, pos));
        if (!c) return std::nullopt;
        text::append(r, static_cast<char32_t>(*c));
    }
    return r;
}

}  // namespace kalvera::daten
