// SPDX-License-Identifier: MIT
// The number reader of vin and of the decimal searches.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "valueio/numscan.h"

namespace detail = valueio::detail;

namespace {

const double kInf = std::numeric_limits<double>::infinity();

TEST(NumberScan, ReadsTheLongestNumberAtTheStart) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // clang-format off
    const Case cases[] = {
        {"2.5",      true,  2.5},     {"  \t2.5",  true,  2.5},
        {"3in",      true,  3},       {"1,5",      true,  1},
        {"+2",       true,  2},       {"-2",       true,  -2},
        {".5",       true,  0.5},     {"5.",       true,  5},
        {"1e5x",     true,  1e5},     {"1ex",      true,  1},
        {"0x10",     true,  16},      {"0x1p3",    true,  8},     // hexadecimal, as sscanf
        {"0X1.8P1",  true,  3},       {"-0x.8",    true,  -0.5},
        {"1e999",    true,  kInf},    {"-1e999",   true,  -kInf},
        {"1e-400",   true,  0},       {"3e-324",   true,  5e-324},
        {"inf",      true,  kInf},    {"-Infinity", true, -kInf},
        {"infinit",  false, 0},       // a beginning of "infinity" is no number
        {"in",       false, 0},       {"0x",       false, 0},
        {"infx",     true,  kInf},    {"infix",    false, 0},     // "infi" commits to infinity
        {"-0x",      false, 0},       {"0xg",      false, 0},     // "0x" alone is no number
        {"0x.",      true,  0},       {"0x1p",     true,  1},     // the 0 before the x; no exponent
        {"1e+",      true,  1},       {"1e+-5",    true,  1},
        {"0x1p-1075", true, 0},       {"0x1.8p-1075", true, 5e-324},  // ties to even
        {"2.4703282292062328e-324", true, 5e-324},
        {"0x1p99999", true, kInf},    {"1e99999999999999999999", true, kInf},
        {"",         false, 0},       {"   ",      false, 0},
        {"x",        false, 0},       {".",        false, 0},
        {"--2",      false, 0},       {"+-2",      false, 0},
        {"- 2",      false, 0},       {"e5",       false, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        double v = -7;
        EXPECT_EQ(detail::scan(c.text, "%lf", v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : -7) << c.text;
    }
    double v;
    ASSERT_TRUE(detail::scan("nan(12)", "%lg", v));
    EXPECT_TRUE(std::isnan(v));
    ASSERT_TRUE(detail::scan("-NaN", "%lg", v));
    EXPECT_TRUE(std::isnan(v) && std::signbit(v));
    float f;
    ASSERT_TRUE(detail::scan("0.1", "%f", f));
    EXPECT_EQ(f, 0.1f);  // rounded once, to single precision
    // Just above the midpoint of two floats: rounded through a double it would be down.
    ASSERT_TRUE(detail::scan("1.000000059604644775391", "%f", f));
    EXPECT_EQ(f, std::nextafter(1.0f, 2.0f));
    ASSERT_TRUE(detail::scan("1e39", "%f", f));
    EXPECT_EQ(f, std::numeric_limits<float>::infinity());
    long long n;
    ASSERT_TRUE(detail::scan("-99999999999999999999", "%lld", n));
    EXPECT_EQ(n, std::numeric_limits<long long>::min());
    unsigned long long u;
    ASSERT_TRUE(detail::scan("-1", "%llu", u));
    EXPECT_EQ(u, std::numeric_limits<unsigned long long>::max());
}

// With a floating from_chars the value of a number is rounded to nearest; without one (libc++
// before 17) it is the C library's strtod's, which glibc 2.36 truncates for some long
// hexadecimal subnormals.
TEST(NumberScan, RoundsALongHexadecimalSubnormalAsItsReaderDoes) {
    const char* text = "0xa.96c574218640cp-1026";
    double v = 0;
    ASSERT_TRUE(detail::scan(text, "%lf", v));
    double expected =
        VALUEIO_HAVE_FLOATING_FROM_CHARS ? 0x0.a96c574218641p-1022 : std::strtod(text, nullptr);
    EXPECT_EQ(v, expected) << std::hexfloat << v;
}

TEST(NumberScan, TakesOnlyItsOwnConversions) {
    double d = -7;
    float f = -7;
    long long n = -7;
    unsigned long long u = 7;
    // A conversion of another type, or one that is not a plain numeric conversion, never
    // reaches the C library.
    const char* wrong_for_double[] = {"%f", "%lx", "%ld", "%s", "%lf%n", "%5lf", "%Lf", "lf", ""};
    for (const char* conversion : wrong_for_double)
        EXPECT_FALSE(detail::scan("1", conversion, d)) << conversion;
    EXPECT_FALSE(detail::scan("1", "%lf", f));
    EXPECT_FALSE(detail::scan("1", "%d", n));
    EXPECT_FALSE(detail::scan("1", "%lld", u));
    EXPECT_EQ(d, -7);
    EXPECT_EQ(f, -7);
    EXPECT_EQ(n, -7);
    EXPECT_EQ(u, 7u);
}

TEST(NumberScan, ReadsBackWhatTheFormatterWrites) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // clang-format off
    const Case cases[] = {
        {"1.34",        true,  1.34},    {"-0.000",  true,  0},
        {"1.0e+003",    true,  1000},    {"inf",     true,  kInf},
        {"2e+308",      true,  kInf},    // DBL_MAX at no decimals lies beyond the range
        {"4.9e-324",    true,  5e-324},  {"1.34 ",   false, 0},
        {"",            false, 0},       {"x",       false, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        double v = 0;
        EXPECT_EQ(detail::read_back(c.text, c.text + std::strlen(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

}  // namespace
