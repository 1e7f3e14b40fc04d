// Fixed-seed fuzzing of the German number and date texts: typed texts of every shape, the hostile ones
// below among them, must be read or refused without a crash, and what is read must write back to itself.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/text/germanformat.h"

using namespace kalvera;
using namespace kalvera::text;

namespace {

// Built once and shared by reference. The text with a NUL inside is given its length of 3, because
// a plain literal would end at the NUL, and it is split in two so that the 2 is not read as part
// of the octal escape.
const std::vector<std::string>& corpus() {
    static const std::vector<std::string> texts = {
        "",
        " ",
        "-",
        "+",
        ",",
        ".",
        "-,",
        "1.",
        ".5",
        "1.000",
        "1.000,5",
        "1.00,5",
        "12.345.678,90",
        "1e308",
        "1e309",
        "-0",
        "0,0000000000000000000000001",
        std::string(400, '9'),
        std::string(400, '9') + ",5",
        "9.999.999.999.999.999.999,99",
        "1,2,3",
        "1..000",
        "\t12 ",
        std::string("1\0"
                    "2",
                    3),
        "\xff\xfe",
        "12\xc3",
        "٣",
        "31.12.99",
        "29.02.23",
        "29.02.2024",
        "00.00.00",
        "31.13.24",
        "1.1.0",
        "1.1.10000",
        "  .  .  ",
        "  .  .    ",
        "31.01.24 25:00",
        "31.01.24 23:59:60",
        "31.01.24 14:05",
        "31.01.2024 14:05:09",
        "31.01.24 14:",
        "31.01.24 :05",
        "99999999999.1.1",
        "-1.-1.-1",
        "1.1.1 1:1:1:1",
        std::string(10000, '.'),
        std::string(5000, '1') + ".1.1",
    };
    return texts;
}

// Random texts over the characters that numbers and dates are made of, with a byte of anything now and then.
std::string randomText(std::mt19937& rng) {
    static const std::string alphabet = "0123456789.,-+ :\t";
    // Both ends of these ranges are included: a text has 0 to 24 characters, and one character in
    // 41 on average is an arbitrary byte, which often makes the text invalid UTF-8.
    std::uniform_int_distribution<int> len(0, 24), pick(0, static_cast<int>(alphabet.size()) - 1), odd(0, 40),
        byte(0, 255);
    std::string s;
    for (int n = len(rng); n > 0; --n)
        s += odd(rng) == 0 ? static_cast<char>(byte(rng)) : alphabet[static_cast<std::size_t>(pick(rng))];
    return s;
}

// Makes up to three edits, each erasing, inserting or overwriting one byte, so a multi-byte
// character can be torn apart. It stops once the text is empty, since s.size() - 1 would then wrap
// around; an empty text comes back unchanged.
std::string mutate(std::string s, std::mt19937& rng) {
    std::uniform_int_distribution<int> op(0, 2), byte(0, 255);
    for (int k = 0; k < 3 && !s.empty(); ++k) {
        // Made anew in each round because the edit before may have changed the length.
        std::uniform_int_distribution<std::size_t> at(0, s.size() - 1);
        switch (op(rng)) {
            case 0:
                s.erase(at(rng), 1);
                break;
            case 1:
                s.insert(at(rng), 1, static_cast<char>(byte(rng)));
                break;
            default:
                s[at(rng)] = "0123456789.,:- "[byte(rng) % 15];
        }
    }
    return s;
}

// The corpus comes first, unchanged. Of the generated texts every third starts from a corpus entry
// and every second is mutated: i = 0 is a plain corpus text, 1 a mutated random one, 3 a mutated
// corpus one. The seed repeats the list on one standard library, but another may draw differently
// from its distributions.
std::vector<std::string> inputs(unsigned seed, int count) {
    std::mt19937 rng(seed);
    std::vector<std::string> out = corpus();
    for (int i = 0; i < count; ++i) {
        std::string base = i % 3 == 0 ? corpus()[rng() % corpus().size()] : randomText(rng);
        out.push_back(i % 2 ? mutate(base, rng) : base);
    }
    return out;
}

Formats withCentury() {
    Formats f;
    f.century = true;
    return f;
}

TEST(GermanFormatFuzz, NumbersReadBackAsTheyAreWritten) {
    for (const std::string& in : inputs(20240131, 150000)) {
        auto v = parseNumber(in);
        (void)leadingNumber(in);
        if (!v) {
            EXPECT_EQ(v.status().number, err::InvalidValue) << in;
            continue;
        }
        // 400 nines exceed the range of a double, so such a text must be refused and not read as
        // infinity.
        ASSERT_TRUE(std::isfinite(*v)) << in;
        // With -1 the decimals are not fixed, so nothing may be rounded away: the value read again
        // must be equal, not just close. The thousands points are written too and must be accepted
        // on the way back.
        auto again = parseNumber(numberText(*v, -1, {}, true));
        ASSERT_TRUE(again) << in << " -> " << numberText(*v, -1);
        EXPECT_EQ(*again, *v) << in;
    }
}

TEST(GermanFormatFuzz, FixedNumbersKeepTheirWidth) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-20, 320), width(1, 40), decimals(0, 18);
    const double odd[] = {NAN, INFINITY, -INFINITY, 1e300, -1e300, 5e-324, -0.0, 999.995};
    for (int i = 0; i < 60000; ++i) {
        // Every 50th round takes the next odd value, so i = 450 gives odd[1], infinity. The others
        // have exponents from -40 to 300 and stay finite.
        double v = i % 50 == 0 ? odd[i / 50 % 8] : mantissa(rng) * std::pow(10.0, exponent(rng) - 20);
        int w = width(rng), d = decimals(rng);
        // The width holds even for NaN and infinity, and when the decimals alone exceed it, as
        // with width 1 and 18 decimals.
        EXPECT_EQ(fixedNumber(v, w, d).size(), static_cast<std::size_t>(w)) << v << " " << w << " " << d;
    }
}

TEST(GermanFormatFuzz, DatesAndTimesReadBackAsTheyAreWritten) {
    const Formats century = withCentury();
    for (const std::string& in : inputs(19991231, 100000)) {
        for (const Formats& f : {Formats{}, century}) {
            auto d = parseDate(in, f);
            if (d) {
                // A blank date form is read as the empty date, which has no day to check.
                if (d->empty()) continue;
                ASSERT_TRUE(Date::valid(d->year, d->month, d->day)) << in;
                // Written with four-digit years whatever f says: 1929 written as 29 would come
                // back as 2029.
                auto again = parseDate(dateText(*d, century), century);
                ASSERT_TRUE(again) << in;
                EXPECT_EQ(*again, *d) << in;
            } else {
                EXPECT_EQ(d.status().number, err::InvalidValue) << in;
            }
            auto t = parseDateTime(in, f);
            if (t && !t->empty()) {
                ASSERT_GE(t->seconds, 0) << in;
                // Adding up "23:59:60" from the corpus would give exactly 86400, one past the last
                // second of a day.
                ASSERT_LT(t->seconds, 86400) << in;
                auto again = parseDateTime(dateTimeText(*t, century), century);
                ASSERT_TRUE(again) << in;
                EXPECT_EQ(*again, *t) << in;
            }
        }
    }
}

}  // namespace
