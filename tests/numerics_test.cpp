// SPDX-License-Identifier: MIT
// The module's integer arithmetic and its tables: 128-bit integers in two halves, the
// powers of ten and the bounds of the common logarithm.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include "bits.h"
#include "hard_values.h"
#include "log_bounds_derivation.h"
#include "reference_search.h"
#include "textcore/wide.h"
#include "valueio/decimals.h"
#include "valueio/exact.h"
#include "valueio/numscan.h"
#include "valueio/powers.h"
#include "valueio/valueio.h"

namespace {

using textcore::Wide;
namespace vd = valueio::detail;
namespace wide = textcore;

constexpr std::uint64_t kMax = ~std::uint64_t{0};

// Each operation on a few operands that reach the carries, the borrows and the full width.
TEST(WideArithmetic, SumsDifferencesAndShifts) {
    struct Case {
        const char* name;
        Wide got, expected;
    };
    // clang-format off
    const Case cases[] = {
        {"carry into high",     wide::add({0, kMax}, {0, 1}),            {1, 0}},
        {"carry and high sum",  wide::add({5, kMax}, {7, kMax}),         {13, kMax - 1}},
        {"sum wraps",           wide::add({kMax, kMax}, {0, 1}),         {0, 0}},
        {"borrow from high",    wide::subtract({1, 0}, {0, 1}),          {0, kMax}},
        {"difference wraps",    wide::subtract({0, 0}, {0, 1}),          {kMax, kMax}},
        {"no borrow",           wide::subtract({3, 9}, {1, 9}),          {2, 0}},
        {"left by 0",           wide::shift_left({1, 2}, 0),             {1, 2}},
        {"left across",         wide::shift_left({0, kMax}, 4),          {0xf, kMax << 4}},
        {"left by 64",          wide::shift_left({7, 3}, 64),            {3, 0}},
        {"left by 127",         wide::shift_left({0, 1}, 127),           {std::uint64_t{1} << 63, 0}},
        {"right across",        wide::shift_right({0xf, 0}, 4),          {0, std::uint64_t{0xf} << 60}},
        {"right by 64",         wide::shift_right({7, 3}, 64),           {0, 7}},
        {"right by 127",        wide::shift_right({kMax, kMax}, 127),    {0, 1}},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.high, c.expected.high) << c.name;
        EXPECT_EQ(c.got.low, c.expected.low) << c.name;
    }
    EXPECT_EQ(wide::compare({1, 0}, {0, kMax}), 1);
    EXPECT_EQ(wide::compare({0, 5}, {0, 6}), -1);
    EXPECT_EQ(wide::compare({2, 5}, {2, 5}), 0);
    EXPECT_EQ(wide::leading_zeros(0), 64);
    EXPECT_EQ(wide::leading_zeros(1), 63);
    EXPECT_EQ(wide::leading_zeros(kMax), 0);
    EXPECT_EQ(wide::leading_zeros(std::uint64_t{1} << 40), 23);
}

TEST(WideArithmetic, ProductsAreExact) {
    struct Case {
        std::uint64_t a, b;
        Wide expected;
    };
    // clang-format off
    const Case cases[] = {
        {0,                     kMax,                  {0, 0}},
        {kMax,                  kMax,                  {kMax - 1, 1}},          // (2^64-1)^2
        {std::uint64_t{1} << 32, std::uint64_t{1} << 32, {1, 0}},
        {0xffffffff,            0xffffffff,            {0, 0xfffffffe00000001}},
        {10000000000000000000u, 1000,                  {0x21e, 0x19e0c9bab2400000}}, // 10^22
        {0x1fffffffffffff,      7450580596923828125,   {0xcecb8f27f4200, 0x8c3a386c05eff863}},
    };
    // clang-format on
    for (const Case& c : cases) {
        Wide p = wide::multiply(c.a, c.b);
        EXPECT_EQ(p.high, c.expected.high) << c.a << " * " << c.b;
        EXPECT_EQ(p.low, c.expected.low) << c.a << " * " << c.b;
    }
    static_assert(wide::multiply(kMax, kMax) == Wide{kMax - 1, 1}, "usable while compiling");
}

// The quotient and remainder satisfy x = q d + r with r < d; the cases reach the
// corrections of each digit's estimate, divisors of one and of 64 bits, and quotients of
// 128 bits.
TEST(WideArithmetic, DivisionGivesQuotientAndRemainder) {
    struct Case {
        Wide x;
        std::uint64_t d;
        Wide quotient;
        std::uint64_t remainder;
    };
    // clang-format off
    const Case cases[] = {
        {{0, 0},               7,                     {0, 0},                 0},
        {{kMax, kMax},         1,                     {kMax, kMax},           0},
        {{kMax, kMax},         kMax,                  {1, 1},                 0},
        {{kMax, kMax},         10,                    {0x1999999999999999, 0x9999999999999999}, 5},
        {{kMax - 1, 0},        kMax,                  {0, kMax - 1},          kMax - 1},
        {{1, 0},               3,                     {0, 0x5555555555555555}, 1},
        {{0x7fffffffffffffff, 0}, 0x8000000000000001, {0, 0xfffffffffffffffc}, 4},
        {{0x21e, 0x19e0c9bab2400001}, 2384185791015625, {0, 4194304},    1},   // (10^22 + 1) / 5^22
        {{0x80000000, 0},      0x80000001,            {0, 0xfffffffe00000003}, 0x7ffffffd},
        {{0, 12345},           0x100000000,           {0, 0},                 12345},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::uint64_t remainder = 0;
        Wide q = wide::divide(c.x, c.d, remainder);
        EXPECT_EQ(q.high, c.quotient.high) << c.x.high << ":" << c.x.low << " / " << c.d;
        EXPECT_EQ(q.low, c.quotient.low) << c.x.high << ":" << c.x.low << " / " << c.d;
        EXPECT_EQ(remainder, c.remainder) << c.x.high << ":" << c.x.low << " / " << c.d;
    }
}

// On random operands of every width: q d + r gives x back, with r below d.
TEST(WideArithmetic, DivisionUndoesMultiplication) {
    std::mt19937_64 random(20261224);
    for (int i = 0; i < 100000; ++i) {
        Wide x{random() >> (i % 64), random()};
        std::uint64_t d = random() >> (i / 64 % 64);
        if (d == 0) d = 1;
        std::uint64_t r = 0;
        Wide q = wide::divide(x, d, r);
        Wide back = wide::add(
            wide::add(wide::shift_left(wide::multiply(q.high, d), 64), wide::multiply(q.low, d)),
            wide::widen(r));
        ASSERT_TRUE(r < d && back == x && wide::multiply(q.high, d).high == 0)
            << x.high << ":" << x.low << " / " << d;
    }
}

// Each power is the correctly rounded reading of its text, and the side recorded with it
// is the exact sign of its error, worked out by the test's own big integers.
TEST(PowersOfTen, AreTheNearestDoublesWithTheSideOfTheirError) {
    const log_bounds::Big one = log_bounds::Big::power_of_two(log_bounds::kFraction);
    for (int k = vd::kPowerMin; k <= vd::kPowerMax; ++k) {
        char text[8];
        std::snprintf(text, sizeof text, "1e%d", k);
        double read = -1;
        ASSERT_TRUE(vd::read_back(text, text + std::strlen(text), read)) << text;
        double power = vd::power_of_ten(k);
        EXPECT_EQ(bits_of(power), bits_of(read)) << text;
        int side = power == 0 ? -1 : log_bounds::compare_scaled(power, k, one, 0);
        EXPECT_EQ(vd::kPowersOfTen.side[k - vd::kPowerMin], side) << text;
    }
    // Powers that C libraries' pow got wrong: glibc's 10^23 and 10^210 (one unit in the
    // last place above), mingw-w64's 10^-255 (233 units off).
    EXPECT_EQ(vd::power_of_ten(23), 0x1.52d02c7e14af6p+76);
    EXPECT_EQ(vd::power_of_ten(210), 0x1.8557f31326bbbp+697);
    EXPECT_EQ(vd::power_of_ten(-255), 0x1.e07b27dd78b14p-848);
    EXPECT_EQ(vd::power_of_ten(-308), 0x0.730d67819e8d2p-1022);  // subnormal
    EXPECT_EQ(vd::power_of_ten(-324), 0.0);
}

TEST(CommonLogarithm, TheBoundsAreThoseOfTheirDerivation) {
    log_bounds::Big ln10 = log_bounds::ln10_fixed();
    for (int k = vd::kPowerMin + 1; k <= vd::kPowerMax; ++k)
        EXPECT_EQ(vd::kLogBoundSteps[k - vd::kPowerMin], log_bounds::steps_below(k, ln10))
            << "10^" << k;
}

// floor(log10 x) as a correctly rounded log10 gives it: up to a power of ten's exponent
// some doubles below it (none below 10, 24 below 10^23), exact elsewhere.
TEST(CommonLogarithm, FloorsTheCorrectlyRoundedLogarithm) {
    struct Case {
        std::uint64_t bits;
        int expected;
    };
    // clang-format off
    const Case cases[] = {
        {0x44b52d02c7e14af6, 23},   // the double nearest to 1e23, below it
        {0x44b52d02c7e14adf, 23},   // 23 units below it: still rounds to 23
        {0x44b52d02c7e14ade, 22},
        {0x4480f0cf064dd57f, 22},   // 19 below 1e22, which is exact
        {0x4480f0cf064dd57e, 21},
        {0x3fb999999999999a, -1},   // 0.1, above 1e-1
        {0x3fb9999999999998, -1},
        {0x3fb9999999999997, -2},
        {0x7fe1ccf385ebc759, 308},
        {0x7fe1ccf385ebc758, 307},
        {0x000730d67819e84e, -308}, // subnormal
        {0x000730d67819e84d, -309},
        {0x4024000000000000, 1},    // 10
        {0x4023ffffffffffff, 0},    // no double below 10 rounds to 1
        {0x3ff0000000000000, 0},
        {0x3fefffffffffffff, -1},
        // Logarithms that C libraries round wrongly: glibc's log10 gives -303 (its
        // floor), mingw-w64's 119 and -270.
        {0x0105f1ca8205102f, -304},
        {0x58a3d3e238802960, 118},
        {0x081521bc6a6b53d7, -269},
        {0x0000000000000001, -324}, // the least subnormal
        {0x7fefffffffffffff, 308},  // the largest double
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(vd::rounded_log10_floor(from_bits(c.bits)), c.expected) << std::hex << c.bits;
}

// A value rounded to one significant digit, D * 10^k, reads back as itself when it is the
// double nearest to that number. Claimed, with D and k, for every such double of 1 or more
// (but the few that the leading 64 bits of 5^k leave open), for no double next to one, and
// nowhere below 1 or beyond the finite doubles. ndp, which settles count 0 with it before
// its search, agrees with the search alone on all of them.
TEST(FirstDigit, ReadsBackOnlyAsTheNearestDoubleToItsNumber) {
    const double kInf = std::numeric_limits<double>::infinity();
    auto claimed = [](double v) {
        std::uint64_t digit = 0;
        int exponent = 0;
        return vd::first_digit_reads_back(v, digit, exponent);
    };
    auto agrees = [](double v) {
        for (const char* spec : {"le", "lG"})
            EXPECT_EQ(valueio::ndp(&v, spec), vd::decimals_search(v, false, spec[1], 0, nullptr))
                << spec << " " << std::hexfloat << v;
    };
    int numbers = 0, open = 0;
    for (int k = 0; k <= vd::kPowerMax; ++k) {
        for (int d = 1; d <= 9; ++d) {
            char text[8];
            int length = std::snprintf(text, sizeof text, "%de%d", d, k);
            double nearest = 0;
            ASSERT_TRUE(vd::read_back(text, text + length, nearest)) << text;
            if (nearest == kInf) continue;
            ++numbers;
            for (double v : {nearest, -nearest}) {
                std::uint64_t digit = 0;
                int exponent = 0;
                if (vd::first_digit_reads_back(v, digit, exponent)) {
                    EXPECT_EQ(digit, static_cast<std::uint64_t>(d)) << text;
                    EXPECT_EQ(exponent, k) << text;
                } else {
                    open += v > 0 ? 1 : 0;
                    EXPECT_FALSE(claimed(-v)) << text << ": not by its sign";
                }
            }
            agrees(nearest);
            double below = nearest, above = nearest;
            for (int step = 1; step <= 3; ++step) {
                below = std::nextafter(below, 0.0);
                above = std::nextafter(above, kInf);
                EXPECT_FALSE(claimed(below)) << text << " less " << step;
                EXPECT_FALSE(claimed(above)) << text << " plus " << step;
                agrees(below);
                agrees(above);
            }
        }
    }
    EXPECT_EQ(numbers, 309 * 9 - 8);          // 2e308 to 9e308 lie beyond every double
    EXPECT_LE(open, 10) << "of " << numbers;  // 5 today
    for (double v : {0.0, 0.5, 0x1.fffffffffffffp-1, 5e-324, kInf, -kInf, std::nan(""),
                     0x1.fffffffffffffp+1023})
        EXPECT_FALSE(claimed(v)) << std::hexfloat << v;
}

// The doubles nearest to D * 10^k and their neighbours, where a rendering of few digits
// reads back as the value itself or as a double next to it: ndp, and the search without
// its start, agree with the plain search (snprintf and strtod) on each, with e, f and g,
// and on its negation.
TEST(DecimalsSearch, AgreesWithThePlainSearchNextToPowersOfTen) {
    const double kInf = std::numeric_limits<double>::infinity();
    for (int k = -12; k <= vd::kPowerMax; ++k) {
        for (int d = 1; d <= 9; ++d) {
            char text[16];
            int length = std::snprintf(text, sizeof text, "%de%d", d, k);
            double nearest = 0;
            ASSERT_TRUE(vd::read_back(text, text + length, nearest)) << text;
            if (nearest == kInf) continue;
            double below = nearest, above = nearest;
            for (int step = 0; step <= 3; ++step) {
                for (double v : {below, above, -above}) {
                    for (const char* spec : {"le", "lG", "lf"}) {
                        int expected = reference::decimals(v, false, spec[1]);
                        ASSERT_EQ(valueio::ndp(&v, spec), expected)
                            << spec << " " << std::hexfloat << v;
                        ASSERT_EQ(vd::decimals_search(v, false, spec[1], 0, nullptr), expected)
                            << spec << " " << std::hexfloat << v << ", without the start";
                    }
                }
                below = std::nextafter(below, 0.0);
                above = std::nextafter(above, kInf);
            }
        }
    }
}

// The search without its start, from count 0, against the plain search on the hard values
// (tests/hard_values.h): every count decided from the digits on the finest grid, or by
// its literal trial.
TEST(DecimalsSearch, WithoutItsStartAgreesWithThePlainSearchOnHardValues) {
    hard_values::Generator values;
    for (long i = 0; i < 200000; ++i) {
        hard_values::Hard h = values.next();
        ASSERT_EQ(vd::decimals_search(h.value, h.single, h.letter, 0, nullptr),
                  reference::decimals(h.value, h.single, h.letter))
            << h.spec << " " << std::hexfloat << h.value;
    }
}

// The edges of the search's arithmetic against the plain search, for ndp and for the
// search without its start: the powers of two where the neighbours' distance crosses the
// threshold (2^23 for doubles, 2^-6 for floats) and where f's fixed grid ends, ties of the
// rendering and of the reading back, subnormals, grids beyond 10^22, g's counts 0 and 1.
TEST(DecimalsSearch, AgreesWithThePlainSearchAtTheEdgesOfItsArithmetic) {
    const double kInf = std::numeric_limits<double>::infinity();
    const double edges[] = {
        0x1p23,
        std::nextafter(0x1p23, 0.0),
        std::nextafter(0x1p23, kInf),
        0x1p22,
        std::nextafter(0x1p22, 0.0),
        0x1p24,
        std::nextafter(0x1p24, 0.0),
        0x1p53 - 1.5,
        8388607.5,
        8388608.5,
        4194304.5,
        8388608 + 1e-9,
        8388608 - 1e-9,
        4194304 - 1.4e-9,
        2.5,
        0.125,
        0.375,
        1e-9,
        0.5e-9,
        std::nextafter(0.5e-9, 1.0),
        1.5e-9,
        2.5e-9,
        0x1p-6,
        std::nextafter(0x1p-6, 1.0),
        0x1.fffffep-7,
        0x1p-5,
        16777215.0,
        16777217.0,
        3.4028234663852886e38,
        1e-40,
        1e-30,
        5e-324,
        2.2250738585072014e-308,
        4.9e-310,
        1e23,
        9.999999999999999e22,
        5e22,
        1.2345678901234567e24,
        1.7976931348623157e308,
        0.5,
        7e5,
        9.5,
        99.95,
        0.0009999,
        3e6 - 9.3e-10,
    };
    for (double edge : edges) {
        for (double v : {edge, -edge}) {
            for (const char* spec : {"lf", "le", "lg", "f", "e", "g"}) {
                bool single = spec[0] != 'l';
                char letter = spec[single ? 0 : 1];
                float f = static_cast<float>(v);
                double w = single ? static_cast<double>(f) : v;
                int expected = reference::decimals(w, single, letter);
                EXPECT_EQ(single ? valueio::ndp(&f, spec) : valueio::ndp(&v, spec), expected)
                    << spec << " " << std::hexfloat << w;
                EXPECT_EQ(vd::decimals_search(w, single, letter, 0, nullptr), expected)
                    << spec << " " << std::hexfloat << w << ", without the start";
            }
        }
    }
}

}  // namespace
