// SPDX-License-Identifier: MIT
// The formula's arithmetic: hand-picked operations with the results that the x87 gives,
// on every platform; where long double is the x87's format, a random differential against
// it; and powers that the C libraries round wrongly.
#include "app/extended.h"
#include "bits.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

using springrate::Extended;

// significand × 2^exponent, negative with a minus: for the tables.
Extended x(std::uint64_t significand, int exponent) {
    // The parts are stored as given, with no normalising, so a caller passes a significand whose
    // top bit is set, or x(0, 0) for zero.
    return Extended{significand, exponent, false};
}
// Flips the sign of a copy. It works on zero as well: neg(x(0, 0)) is the tables' negative zero,
// and neg applied to a negative value makes it positive.
Extended neg(Extended value) {
    value.negative = !value.negative;
    return value;
}
// It is also the top bit of a 64-bit significand, so kOne + 1 at exponent -63 is the next extended
// value above 1.0, which is 1 + 2^-63.
constexpr std::uint64_t kOne = std::uint64_t{1} << 63;  // 1.0 at exponent -63

std::string text(Extended value) {
    // The longest text takes 33 characters and a terminator: a minus, "0x", 16 hex digits, " 2^"
    // and an exponent of at most 11 characters.
    char line[48];
    std::snprintf(line, sizeof line, "%s0x%016llx 2^%d", value.negative ? "-" : "",
                  static_cast<unsigned long long>(value.significand), value.exponent);
    return line;
}

::testing::AssertionResult same(Extended got, Extended want) {
    // The exponent of a zero carries no value, so it is left out of the comparison; the sign is
    // not, since -0 and +0 must stay apart. The exponents of nonzero values must match exactly, so
    // a result equal in value but not normalised would fail.
    if (got.significand == want.significand && got.negative == want.negative &&
        (got.significand == 0 || got.exponent == want.exponent))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << text(got) << ", want " << text(want);
}

::testing::AssertionResult same(double got, double want) {
    // Comparing bits rather than using == tells -0.0 from 0.0, which several rows of the tables
    // depend on.
    if (bits_of(got) == bits_of(want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hexfloat << got << ", want " << want;
}

// Where long double is the x87's format, the x87 itself to check against.
bool long_double_is_x87() { return LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384; }

// Exact only where long double holds 64 significant bits, so callers ask long_double_is_x87()
// first. Its exponent range also takes the tables' extremes, such as 2^5063 from x(kOne, 5000).
long double to_long_double(Extended value) {
    long double magnitude = std::ldexp(static_cast<long double>(value.significand), value.exponent);
    // Negating the finished magnitude, rather than subtracting it from zero, keeps the sign of a
    // negative zero.
    return value.negative ? -magnitude : magnitude;
}

// The inverse of to_long_double, under the same condition on the format.
Extended from_long_double(long double value) {
    int exponent = 0;
    // The fraction lies in [0.5, 1), so scaling it by 2^64 gives a whole number with the top bit
    // set. For 1.0 it is 0.5 with exponent 1, which becomes kOne with exponent 1 - 64 = -63.
    long double fraction = std::frexp(std::fabs(value), &exponent);
    auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    // A zero gets exponent 0, as x(0, 0) has; signbit still sees the minus of -0, where a
    // comparison with zero would not.
    return Extended{significand, significand == 0 ? 0 : exponent - 64, std::signbit(value)};
}

// Each row gives two operands and the exact 64-bit result. In the tie that goes up, 1.5 x (1 +
// 2^-63) is 0xc000000000000000 plus 1.5 units of the last place, halfway between 1 and 2 units, so
// the even 2 is wanted; with kOne + 3 it is 4.5 units, and 4 is wanted.
TEST(Extended, OperationsRoundAsTheX87) {
    enum Op { Divide, Subtract, Multiply };
    struct Case {
        const char* what;
        Op op;
        Extended a, b, want;
    };
    // At exponent -64 this is 1 - 2^-64, the largest value below 1; at -63 it is 2 - 2^-63, the
    // largest below 2. Rounding either one up must carry into the exponent.
    const std::uint64_t kAllOnes = ~std::uint64_t{0};
    // clang-format off
    const Case cases[] = {
        {"1/3",                      Divide,   x(kOne, -63), x(3 * (kOne >> 1), -62),
                                               x(0xaaaaaaaaaaaaaaab, -65)},
        {"2/3: below half, down",    Divide,   x(kOne, -62), x(3 * (kOne >> 1), -62),
                                               x(0xaaaaaaaaaaaaaaab, -64)},
        {"1/(1 - 2^-64): just up",   Divide,   x(kOne, -63), x(kAllOnes, -64),
                                               x(kOne + 1, -63)},
        {"(2 - 2^-63)/(1 + 2^-63)",  Divide,   x(kAllOnes, -63), x(kOne + 1, -63),
                                               x(0xfffffffffffffffd, -63)},
        {"a quotient of doubles",    Divide,   springrate::extend(27.94),
                                               springrate::extend(3.9878),
                                               x(0xe0342da7f2f498b9, -61)},
        // Quotients of doubles within 2^-117 of a midpoint of 64-bit values, above it and
        // below: rounded first to 113 bits they would be ties, and go to even, here wrongly.
        {"just above a midpoint",    Divide,   springrate::extend(0x1.11808227608f4p0),
                                               springrate::extend(0x1.571ce706bd42bp0),
                                               x(0xcc1006277642dabf, -64)},
        {"just below a midpoint",    Divide,   springrate::extend(0x1.529114b7a0ba5p0),
                                               springrate::extend(0x1.a2850293b7813p0),
                                               x(0xcf182df9e8d9890d, -64)},
        {"0 / -5: a negative zero",  Divide,   x(0, 0), neg(springrate::extend(5)),
                                               neg(x(0, 0))},
        {"beyond the double range",  Divide,   springrate::extend(DBL_MAX),
                                               springrate::extend(DBL_TRUE_MIN),
                                               x(0xfffffffffffff800, 2034)},
        {"a tie, to even: up",       Multiply, x(0xc000000000000000, -63), x(kOne + 1, -63),
                                               x(0xc000000000000002, -63)},
        {"a tie, to even: down",     Multiply, x(0xc000000000000000, -63), x(kOne + 3, -63),
                                               x(0xc000000000000004, -63)},
        {"all ones squared",         Multiply, x(kAllOnes, -64), x(kAllOnes, -64),
                                               x(0xfffffffffffffffe, -64)},
        {"-0 x 3",                   Multiply, neg(x(0, 0)), x(3 * (kOne >> 1), -62),
                                               neg(x(0, 0))},
        {"beyond the double range",  Multiply, springrate::extend(DBL_MAX),
                                               springrate::extend(DBL_MAX),
                                               x(0xfffffffffffff000, 1984)},
        {"a carry to 2^64",          Subtract, x(kOne, -63), x(kOne, -133), x(kOne, -63)},
        {"a tie up, carried to 2",   Subtract, x(kAllOnes, -63), neg(x(kOne, -127)),
                                               x(kOne, -62)},
        {"a tie down, to even",      Subtract, x(kAllOnes - 1, -63), neg(x(kOne, -127)),
                                               x(kAllOnes - 1, -63)},
        {"cancellation: exact",      Subtract, x(kOne + 1, -63), x(kOne, -63), x(kOne, -126)},
        {"cancellation by one bit",  Subtract, x(kOne, -63), x(kAllOnes, -64), x(kOne, -127)},
        {"1.7 taken from L/d",       Subtract, x(0xe0342da7f2f498b9, -61),
                                               springrate::extend(1.7),
                                               x(0xa9cdc7418c8e32b9, -61)},
        {"x - x is +0",              Subtract, x(kOne + 5, -3), x(kOne + 5, -3), x(0, 0)},
        {"-x - -x is +0",            Subtract, neg(x(kOne + 5, -3)), neg(x(kOne + 5, -3)),
                                               x(0, 0)},
        {"-0 - +0 is -0",            Subtract, neg(x(0, 0)), x(0, 0), neg(x(0, 0))},
        {"+0 - +0 is +0",            Subtract, x(0, 0), x(0, 0), x(0, 0)},
        {"0 - x",                    Subtract, x(0, 0), x(kOne + 5, -3), neg(x(kOne + 5, -3))},
        {"far apart",                Subtract, x(kOne + 1, 0), x(kOne, -300), x(kOne + 1, 0)},
        // A half and a little more, taken or added: the bit shifted out decides.
        {"below a tie: down",        Subtract, x(kOne + 2, 0), x(kOne + 1, -64), x(kOne + 1, 0)},
        {"above a tie: up",          Subtract, x(kOne, 0), neg(x(kOne + 1, -64)), x(kOne + 1, 0)},
    };
    // clang-format on
    for (const Case& c : cases) {
        // An operation other than Divide and Subtract falls through to multiply, here and in the
        // x87 expression below, so a new Op needs a branch in both.
        Extended got = c.op == Divide     ? springrate::divide(c.a, c.b)
                       : c.op == Subtract ? springrate::subtract(c.a, c.b)
                                          : springrate::multiply(c.a, c.b);
        EXPECT_TRUE(same(got, c.want)) << c.what;
        // The table's own check, where the x87 is at hand.
        if (long_double_is_x87()) {
            // The operands convert without rounding, so the one rounding is that of the operation
            // itself. A wrong entry in the table then fails here under its own message, apart from
            // a failure of the tested functions.
            long double a = to_long_double(c.a);
            long double b = to_long_double(c.b);
            long double x87 = c.op == Divide ? a / b : c.op == Subtract ? a - b : a * b;
            EXPECT_TRUE(same(from_long_double(x87), c.want)) << c.what << " on the x87";
        }
    }
}

// Going from 64 bits to 53 drops 11, so half a unit of the double is 1 << 10. kOne + (1 << 10)
// lies midway between 1 and 1 + 2^-52 and goes to the even 1.0; three such halves go up to 1 +
// 2^-51. A subnormal keeps fewer bits, so its rounding point moves up: x(kOne, -1138) is 2^-1075,
// half the smallest double, and goes to 0.
TEST(Extended, ConversionToDoubleRoundsOnceToNearestEven) {
    struct Case {
        const char* what;
        Extended value;
        double want;
    };
    // clang-format off
    const Case cases[] = {
        {"exact",                       x(kOne, -63),                  1.0},
        {"a tie at 53 bits, to even",   x(kOne + (1 << 10), -63),      1.0},
        {"a tie, up to even",           x(kOne + (3 << 10), -63),      0x1.0000000000002p0},
        {"just above a tie",            x(kOne + (1 << 10) + 1, -63),  0x1.0000000000001p0},
        {"a carry into the exponent",   x(~std::uint64_t{0}, -64),     1.0},
        {"the largest double",          x(0xfffffffffffff800, 960),    DBL_MAX},
        {"below half an ulp past it",   x(0xfffffffffffffbff, 960),    DBL_MAX},
        {"half an ulp past it",         x(0xfffffffffffffc00, 960),    INFINITY},
        {"far beyond",                  neg(x(kOne, 5000)),            -INFINITY},
        {"up to the smallest normal",   x(~std::uint64_t{0}, -1086),   DBL_MIN},
        {"a subnormal",                 x(kOne, -1136),                0x1p-1073},
        {"a subnormal tie, up to even", x(3 * (kOne >> 1), -1137),     0x1p-1073},
        {"a subnormal tie, down",       x(5 * (kOne >> 2), -1136),     0x1p-1073},
        {"half the smallest: to 0",     x(kOne, -1138),                0.0},
        {"just above half of it",       x(kOne + 1, -1138),            DBL_TRUE_MIN},
        {"far below",                   neg(x(kOne, -5000)),           -0.0},
        {"-0",                          neg(x(0, 0)),                  -0.0},
        {"+0",                          x(0, 0),                       0.0},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_TRUE(same(springrate::to_double(c.value), c.want)) << c.what;
        if (long_double_is_x87()) {
            // The cast rounds the 64-bit value straight to double, a single step as in to_double,
            // so ties and subnormals must agree too.
            EXPECT_TRUE(same(static_cast<double>(to_long_double(c.value)), c.want))
                << c.what << " on the x87";
        }
    }

    // Every double comes back from its extended value as it was.
    for (double v : {0x1.5f212d77319p-1, -DBL_TRUE_MIN, 0x1.fffffffffffffp-1023, DBL_MAX, -0.0})
        EXPECT_TRUE(same(springrate::to_double(springrate::extend(v)), v)) << v;
}

TEST(Extended, ProductsAndDifferencesOfDoublesRoundOnce) {
    // 1 + 2^-53 + 2^-105 lies above a midpoint of doubles: rounded first to 64 bits (the
    // x87) it becomes the midpoint itself, and then goes down to even.
    EXPECT_TRUE(same(springrate::difference(1.0, -0x1.0000000000001p-53), 0x1.0000000000001p0));
    // Twice the largest double overflows to infinity.
    EXPECT_TRUE(same(springrate::product(DBL_MAX, 2.0), INFINITY));
    // The exact product is -2^-1076, less than half the smallest double; it vanishes but must keep
    // its minus.
    EXPECT_TRUE(same(springrate::product(-0x1p-538, 0x1p-538), -0.0));
    // Equal operands give +0, yet -0 minus +0 on the next line stays -0; the bitwise comparison
    // tells the two apart.
    EXPECT_TRUE(same(springrate::difference(0.5, 0.5), 0.0));
    EXPECT_TRUE(same(springrate::difference(-0.0, 0.0), -0.0));
    // The fixed cases above have run by now, so only the random part is skipped.
    if (FLT_EVAL_METHOD != 0)
        GTEST_SKIP() << "double arithmetic here is evaluated wider (FLT_EVAL_METHOD "
                     << FLT_EVAL_METHOD << "): no reference for the random part";
    // Against the platform's double arithmetic, which rounds each operation once.
    std::mt19937_64 random(25);
    for (int i = 0; i < 1000000; ++i) {
        std::uint64_t bits[2] = {random(), random()};
        if (i % 2 == 0) {  // exponents near each other, for cancellation and ties
            // Keeps the second value's sign and fraction but takes the first one's exponent field.
            bits[1] = (bits[1] & 0x800fffffffffffff) | (bits[0] & 0x7ff0000000000000);
            // Raises the exponent field by 0 to 127. A sum past 2047 carries into the sign bit:
            // 2000 + 100 leaves field 52 and a flipped sign, which is still a usable double.
            bits[1] += (random() % 128) << 52;
        }
        double a, b;
        std::memcpy(&a, &bits[0], sizeof a);
        std::memcpy(&b, &bits[1], sizeof b);
        // Random bits can spell an infinity or a NaN. With finite operands neither operation can
        // give a NaN, so comparing bits is sound, and an overflow to infinity is compared like any
        // other result.
        if (!std::isfinite(a) || !std::isfinite(b)) continue;
        // ASSERT ends the test at the first mismatch, so a systematic error does not print a
        // million messages.
        ASSERT_TRUE(same(springrate::product(a, b), a * b)) << std::hexfloat << a << " x " << b;
        ASSERT_TRUE(same(springrate::difference(a, b), a - b)) << std::hexfloat << a << " - " << b;
    }
}

// The wanted values are the exact powers rounded once. For 262143, which is 2^18 - 1, the cube is
// odd and needs 54 bits, so it lies midway between two doubles that are 2 apart; the even one is
// the upper. Odd exponents keep the base's minus, also on zero, and even ones drop it.
TEST(Power, IsCorrectlyRounded) {
    struct Case {
        double base;
        int exponent;
        double want;
    };
    // clang-format off
    const Case cases[] = {
        {0x1.5f212d77319p-1,  4, 0x1.c505c99a5bcc3p-3},   // glibc: ...c4
        {3.0,                 4, 81.0},
        {-3.0,                3, -27.0},
        {-0.0,                3, -0.0},
        {-0.0,                4, 0.0},
        {0x1p-300,            4, 0.0},                    // below half the smallest double
        {0x1.ce08383e0f6cep-1, 3, 0x1.78400255330c1p-1},  // glibc: ...c2
        {0x1.761d5e82ca08cp+0, 4, 0x1.23e74c495bdbap+2},  // glibc: ...b9
        {262143.0,            3, 0x1.fffe800060000p+53},  // 54 bits: a tie, up to even
        {262141.0,            3, 0x1.fffb80035fff2p+53},  // a tie, down to even
        {0x1p-268,            4, 0x1p-1072},              // a subnormal, exact
        {0x1.8p-269,          4, DBL_TRUE_MIN},           // 1.27 of the smallest: down
        {0x1p256,             4, INFINITY},
        {-0x1p342,            3, -INFINITY},
        {0x1.fffffffffffffp255, 4, 0x1.ffffffffffffcp1023},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_TRUE(same(springrate::power(c.base, c.exponent), c.want))
            << std::hexfloat << c.base << " to the " << c.exponent;
}

TEST(Extended, AgreesWithTheX87OnRandomOperands) {
    if (!long_double_is_x87())
        GTEST_SKIP() << "long double has a " << LDBL_MANT_DIG
                     << "-bit significand here, not the x87's 64";
    // The fixed seed makes each run draw the same operands, so a failure can be repeated.
    std::mt19937_64 random(22);
    // Significands of every kind: random bits, and runs of ones or zeros near the
    // rounding bits.
    auto significand = [&random]() {
        // Setting the top bit makes every draw a normalised significand; the cases below keep that
        // bit or set it again.
        std::uint64_t bits = random() | kOne;
        switch (random() % 4) {
        case 0: return bits;
        // Sets the lowest 0 to 19 bits; a draw of 3 gives the mask 7, and a draw of 0 leaves the
        // bits as they are.
        case 1: return bits | ((std::uint64_t{1} << (random() % 20)) - 1);
        // The two shift counts are drawn separately. The left shift leaves zeros at the bottom,
        // and because the shifts may move or push out the top bit, kOne is put back; | binds last
        // here.
        case 2: return (bits >> (random() % 20)) << (random() % 20) | kOne;
        // At most 63 units above a power of two, so nearly all the bits are zero.
        default: return kOne | (random() % 64);
        }
    };
    // Draws a binary exponent e from -spread to spread - 1 and a random sign; the - 63 puts the
    // magnitude in [2^e, 2^(e+1)). With a spread of 1100 the values pass both ends of the double
    // range, while their products and quotients stay well inside the x87's.
    auto value = [&](int spread) {
        int exponent = static_cast<int>(random() % static_cast<std::uint64_t>(2 * spread)) - spread;
        return Extended{significand(), exponent - 63, (random() & 1) != 0};
    };
    int failures = 0;
    // Stops once 10 operations have failed. The count is tested between rounds of three
    // operations, so slightly more may be reported.
    for (int i = 0; i < 1000000 && failures < 10; ++i) {
        Extended a = value(1100);
        Extended b = value(i % 2 == 0 ? 70 : 1100);  // near a and far from it
        // In every third round the drawn exponent is replaced by a's own or one beside it, so that
        // subtraction meets cancellation and operands that overlap almost fully.
        if (i % 3 == 0) b.exponent = a.exponent + static_cast<int>(random() % 3) - 1;
        long double la = to_long_double(a);
        long double lb = to_long_double(b);
        struct {
            const char* what;
            Extended got;
            long double want;
        } results[] = {
            {"/", springrate::divide(a,   b), la / lb},
            {"-", springrate::subtract(a, b), la - lb},
            {"x", springrate::multiply(a, b), la * lb},
        };
        for (const auto& r : results) {
            // Checks the 64-bit result and also its conversion to double, which brings results
            // beyond the double range and subnormal ones to to_double.
            bool ok = same(r.got, from_long_double(r.want)) &&
                      same(springrate::to_double(r.got), static_cast<double>(r.want));
            if (!ok) ++failures;
            // Joining the two checks into a bool drops their own messages, so the operands are
            // printed, in hex so that no bit is lost.
            EXPECT_TRUE(ok) << std::hexfloat << la << " " << r.what << " " << lb;
        }
    }
}

}  // namespace
