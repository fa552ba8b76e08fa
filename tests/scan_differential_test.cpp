// SPDX-License-Identifier: MIT
// The number scanner against glibc's sscanf, the reader it reproduces on every platform:
// the same texts give the same values, bit for bit (the random texts hold no long
// hexadecimal subnormal, which glibc 2.36 rounds down where the scanner rounds to
// nearest; the number scanner test pins one). Built where the C library is glibc.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <type_traits>

#include "value_helpers.h"
#include "valueio/numscan.h"

namespace detail = valueio::detail;

namespace {

template <typename T>
bool same(T a, T b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// One text with one conversion, read by both; the values compared by their bits.
template <typename T>
::testing::AssertionResult reads_as_sscanf(const char* conversion, const std::string& text) {
    T ours{}, theirs{};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"  // the conversions of the callers
    bool expected = std::sscanf(text.c_str(), conversion, &theirs) == 1;
#pragma GCC diagnostic pop
    bool got = detail::scan(text.c_str(), conversion, ours);
    if (got == expected && (!got || same(ours, theirs))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << conversion << " \"" << text << "\": sscanf "
           << (expected ? "reads " : "reads nothing") << (expected ? std::to_string(theirs) : "")
           << ", scan " << (got ? "reads " : "reads nothing") << (got ? std::to_string(ours) : "");
}

void expect_all_conversions(const std::string& text) {
    EXPECT_TRUE(reads_as_sscanf<long long>("%lld", text));
    EXPECT_TRUE(reads_as_sscanf<unsigned long long>("%llu", text));
    for (const char* conversion : {"%f", "%e", "%G"})
        EXPECT_TRUE(reads_as_sscanf<float>(conversion, text));
    for (const char* conversion : {"%lf", "%le", "%lG"})
        EXPECT_TRUE(reads_as_sscanf<double>(conversion, text));
}

TEST(ScanDifferential, TrickyTexts) {
    // clang-format off
    const char* texts[] = {
        // blanks and signs
        "", " ", " \t\n\v\f\r7", "+", "-", "+-5", "-+5", "- 5", "--5", "+.5", "-.",
        // hexadecimal: the "0x" commits, its digits, its p exponent
        "0x", "0X", "-0x", "0xg", "0x.", "-0x.", "0x.p1", "0xp3", "0x1p", "0x1p+", "0x1P-2",
        "0x1.8p1", "0XFFp0", "0xe", "0x1e+5", "0x1p99999", "0x1p-1074", "0x1p-1075",
        "0x1.8p-1075", "0x.8", "00x1", "0x0x1", "0x1.fffffffffffff8p1023", "0x1.fffffep127",
        "0x1.ffffffp127", "0x1p-149", "0x1p-150", "0x1.000001p0",
        // words
        "inf", "INF", "-Inf", "infx", "infi", "infinit", "infinity", "INFINITYx", "infix",
        "in", "i", "nan", "NaN", "-nan", "nan(12)", "nan(", "nanx", "na", "n",
        // exponents and points
        "1e", "1e+", "1e-", "1ex", "1e+-5", "1E5", "1e5e5", ".e1", ".", "5.", ".5", "5..5",
        "1.2.3", "e5", "1e-400", "1e999", "-1e999", "3e-324", "2.4703282292062328e-324",
        "2.4703282292062327e-324", "1.7976931348623158e308", "1.7976931348623159e308",
        "1e-46", "1e39", "3.4028235e38", "3.4028236e38", "1e99999999999999999999",
        "0.000000000000000000000000000000000000000000000000001e-300",
        "100000000000000000000000000000000000000000e-400",
        "1.00000005960464477539", "1.000000059604644775391", "0.1", "2.5", "1,5",
        // integers: wrap and saturation
        "32767", "65536", "-1", "2147483648", "4294967296", "9223372036854775807",
        "9223372036854775808", "-9223372036854775808", "-9223372036854775809",
        "18446744073709551615", "18446744073709551616", "-18446744073709551615",
        "-18446744073709551616", "99999999999999999999999999999999999999", "007", "0x10",
    };
    // clang-format on
    for (const char* text : texts) expect_all_conversions(text);
}

// Texts far longer than any answer: exponents that must be counted beyond what any
// exponent of the range needs, since the digits move the point as far, and numbers too
// long to be handed to the C library as they stand.
TEST(ScanDifferential, LongTexts) {
    const std::string zeros(100001, '0');
    // clang-format off
    const std::string texts[] = {
        "1" + zeros + "e-1000000",           // 10^100001 times 10^-1000000: 0
        "1" + zeros + "e-100002",            // 0.1
        "-1" + zeros + "e-100310",           // a subnormal
        "0." + zeros + "1e100000",           // 10^-100002 times 10^100000
        "0." + zeros + "1e1000000000000000000000",
        "1" + zeros,                          // an infinity
        "1." + std::string(396, '7'),         // 398 characters
        "0." + std::string(500, '0') + "1",   // below the range
        // The tie between two doubles, and a non-zero digit far after it: rounds up.
        "9007199254740993." + std::string(1000, '0') + "1",
        "9007199254740993." + std::string(1000, '0'),
        "0x1" + std::string(500, '0') + "p-2000",  // 16^500 times 2^-2000: 1
        "0x." + std::string(600, '0') + "8p2400",
        "0x1" + std::string(300, '0') + "p+",
    };
    // clang-format on
    for (const std::string& text : texts) expect_all_conversions(text);
}

// Random texts from the characters that matter to numbers, short enough to hit the words
// and the hexadecimal forms often.
TEST(ScanDifferential, RandomTexts) {
    const char alphabet[] = "0123456789012345678901234567890.+-eEpPxXabcdfinfINFtyATY( \t";
    std::mt19937_64 random(20261222);
    std::uniform_int_distribution<std::size_t> length(0, 12), pick(0, sizeof alphabet - 2);
    for (int i = 0; i < 100000; ++i) {
        std::string text;
        for (std::size_t n = length(random); n > 0; --n) text += alphabet[pick(random)];
        if (i % 5 == 0) text = (i % 10 ? "0x" : "-0X") + text;
        if (i % 7 == 0) text.insert(0, i % 14 ? "1e" : "inf");
        ASSERT_TRUE(reads_as_sscanf<double>("%lf", text));
        ASSERT_TRUE(reads_as_sscanf<float>("%f", text));
        ASSERT_TRUE(reads_as_sscanf<long long>("%lld", text));
        ASSERT_TRUE(reads_as_sscanf<unsigned long long>("%llu", text));
    }
    // Decimal numbers with many digits, near the rounding boundaries of float and double.
    std::uniform_int_distribution<int> digits(1, 40), decade(-330, 310), digit(0, 9);
    for (int i = 0; i < 50000; ++i) {
        std::string text = i % 2 ? "-" : "";
        int n = digits(random);
        for (int k = 0; k < n; ++k) {
            text += static_cast<char>('0' + digit(random));
            if (k == 0) text += '.';
        }
        text += "e" + std::to_string(decade(random));
        ASSERT_TRUE(reads_as_sscanf<double>("%lf", text));
        ASSERT_TRUE(reads_as_sscanf<float>("%f", text));
    }
}

// Every answer line for every numeric code, read by vin and by the C library's sscanf with
// the code's own conversion, then kept at the destination's width. The integer codes are
// scanned at 64 bits: glibc reads %hd, %d and %ld alike into a long, which saturates at
// 64 bits on x86-64 and at 32 on a 32-bit CPU, and vin reads as on x86-64 everywhere.
template <typename Stored, typename Scanned>
void expect_read_as_sscanf(const char* spec, const char* conversion, const char* line) {
    Scanned scanned{};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"  // the conversions of the table below
    bool yielded = std::sscanf(line, conversion, &scanned) == 1;
#pragma GCC diagnostic pop
    Stored def = static_cast<Stored>(7);
    auto r = ask<Stored>("Q", spec, 7, "", std::string(line) + "\n");
    Stored expected = yielded ? static_cast<Stored>(scanned) : def;
    if (std::is_floating_point_v<Stored> && std::isnan(static_cast<double>(expected))) {
        EXPECT_TRUE(std::isnan(static_cast<double>(r.value))) << spec << " \"" << line << "\"";
    } else {
        EXPECT_EQ(r.value, expected) << spec << " \"" << line << "\"";
    }
}

TEST(PromptedInput, ReadsAnswersAsTheCLibraryDoes) {
    // clang-format off
    const char* lines[] = {
        "0x1p3", "0x10", "0X1.8P1", "-0x.8", "0x", "0xg", "0x1p", "  0x1P-2",    // hexadecimal
        "inf", "-INF", "infinity", "infinit", "in", "nan", "NaN(12)", "nanx", "nan(",
        "+5", "-5", "+-5", "- 5", "--5", " \t 42", "\v42", "42abc", "4 2",        // signs, blanks
        "1e5", "1e+", "1ex", ".5", "5.", ".", ".e1", "1e-400", "1e999", "-1e999",
        "99999999999999999999999999999999999999",                               // overlong
        "32767", "32768", "-32769", "65535", "65536", "70000", "-1", "-65536",    // wrap
        "2147483647", "2147483648", "-2147483649", "4294967295", "4294967296",
        "9223372036854775807", "9223372036854775808", "-9223372036854775809",   // saturation
        "18446744073709551615", "18446744073709551616", "-18446744073709551616",
        "", "x", "3in", "1,5",
    };
    // clang-format on
    for (const char* line : lines) {
        expect_read_as_sscanf<std::int16_t, long long>("hd", "%lld", line);
        expect_read_as_sscanf<std::uint16_t, unsigned long long>("hu", "%llu", line);
        expect_read_as_sscanf<std::int16_t, long long>("d", "%lld", line);
        expect_read_as_sscanf<std::int16_t, long long>("i", "%lld", line);
        expect_read_as_sscanf<std::uint16_t, unsigned long long>("u", "%llu", line);
        expect_read_as_sscanf<std::int32_t, long long>("ld", "%lld", line);
        expect_read_as_sscanf<std::uint32_t, unsigned long long>("lu", "%llu", line);
        expect_read_as_sscanf<float, float>("f", "%f", line);
        expect_read_as_sscanf<float, float>("G", "%G", line);
        expect_read_as_sscanf<double, double>("lf", "%lf", line);
        expect_read_as_sscanf<double, double>("le", "%le", line);
    }
}

}  // namespace
