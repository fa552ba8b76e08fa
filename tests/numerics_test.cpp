// SPDX-License-Identifier: MIT
// The module's integer arithmetic: 128-bit integers in two halves.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "valueio/wide.h"

namespace {

using valueio::detail::Wide;
namespace vd = valueio::detail;

constexpr std::uint64_t kMax = ~std::uint64_t{0};

// Each operation on a few operands that reach the carries, the borrows and the full width.
TEST(WideArithmetic, SumsDifferencesAndShifts) {
    struct Case {
        const char* name;
        Wide got, expected;
    };
    // clang-format off
    const Case cases[] = {
        {"carry into high",     vd::add({0, kMax}, {0, 1}),            {1, 0}},
        {"carry and high sum",  vd::add({5, kMax}, {7, kMax}),         {13, kMax - 1}},
        {"sum wraps",           vd::add({kMax, kMax}, {0, 1}),         {0, 0}},
        {"borrow from high",    vd::subtract({1, 0}, {0, 1}),          {0, kMax}},
        {"difference wraps",    vd::subtract({0, 0}, {0, 1}),          {kMax, kMax}},
        {"no borrow",           vd::subtract({3, 9}, {1, 9}),          {2, 0}},
        {"left by 0",           vd::shift_left({1, 2}, 0),             {1, 2}},
        {"left across",         vd::shift_left({0, kMax}, 4),          {0xf, kMax << 4}},
        {"left by 64",          vd::shift_left({7, 3}, 64),            {3, 0}},
        {"left by 127",         vd::shift_left({0, 1}, 127),           {std::uint64_t{1} << 63, 0}},
        {"right across",        vd::shift_right({0xf, 0}, 4),          {0, std::uint64_t{0xf} << 60}},
        {"right by 64",         vd::shift_right({7, 3}, 64),           {0, 7}},
        {"right by 127",        vd::shift_right({kMax, kMax}, 127),    {0, 1}},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.high, c.expected.high) << c.name;
        EXPECT_EQ(c.got.low, c.expected.low) << c.name;
    }
    EXPECT_EQ(vd::compare({1, 0}, {0, kMax}), 1);
    EXPECT_EQ(vd::compare({0, 5}, {0, 6}), -1);
    EXPECT_EQ(vd::compare({2, 5}, {2, 5}), 0);
    EXPECT_EQ(vd::leading_zeros(0), 64);
    EXPECT_EQ(vd::leading_zeros(1), 63);
    EXPECT_EQ(vd::leading_zeros(kMax), 0);
    EXPECT_EQ(vd::leading_zeros(std::uint64_t{1} << 40), 23);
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
        Wide p = vd::multiply(c.a, c.b);
        EXPECT_EQ(p.high, c.expected.high) << c.a << " * " << c.b;
        EXPECT_EQ(p.low, c.expected.low) << c.a << " * " << c.b;
    }
    static_assert(vd::multiply(kMax, kMax) == Wide{kMax - 1, 1}, "usable while compiling");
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
        Wide q = vd::divide(c.x, c.d, remainder);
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
        Wide q = vd::divide(x, d, r);
        Wide back =
            vd::add(vd::add(vd::shift_left(vd::multiply(q.high, d), 64), vd::multiply(q.low, d)),
                    vd::widen(r));
        ASSERT_TRUE(r < d && back == x && vd::multiply(q.high, d).high == 0)
            << x.high << ":" << x.low << " / " << d;
    }
}

}  // namespace
