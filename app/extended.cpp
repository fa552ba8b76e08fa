// SPDX-License-Identifier: MIT
#include "app/extended.h"

#include "textcore/binary64.h"
#include "textcore/wide.h"

namespace springrate {

namespace {

using textcore::bits_of;
using textcore::from_bits;
using textcore::Wide;
namespace wide = textcore;

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

Extended zero(bool negative) { return Extended{0, 0, negative}; }

int leading_zeros(Wide value) {
    return value.high != 0 ? wide::leading_zeros(value.high) : 64 + wide::leading_zeros(value.low);
}

// An exact result, bits × 2^exponent, with sticky set when something non-zero lies below
// bits; zero when bits is 0 (sticky is then clear).
struct Exact {
    Wide bits;
    int exponent;
    bool sticky;
    bool negative;
};

bool is_zero(Wide bits) { return bits.high == 0 && bits.low == 0; }

// Rounded to a 64-bit significand, ties to even.
Extended rounded(Exact exact) {
    if (is_zero(exact.bits)) return zero(exact.negative);
    int shift = leading_zeros(exact.bits);
    Wide bits = wide::shift_left(exact.bits, shift);
    Extended result{bits.high, exact.exponent - shift + 64, exact.negative};
    bool up = bits.low > kTopBit || (bits.low == kTopBit && (exact.sticky || (bits.high & 1) != 0));
    if (up && ++result.significand == 0) {
        result.significand = kTopBit;
        ++result.exponent;
    }
    return result;
}

// The leading 64 bits of a positive value (top bit set), what lies below them (sticky)
// and the exponent of the top bit, rounded to double with ties to even.
double rounded_to_double(bool negative, std::uint64_t top, bool sticky, int top_exponent) {
    return textcore::double_of(negative,
                               textcore::round_to_double_precision(top, top_exponent - 63, sticky));
}

// Rounded to double once, from the exact value.
double rounded_double(Exact exact) {
    if (is_zero(exact.bits)) return from_bits(exact.negative ? kTopBit : 0);
    int shift = leading_zeros(exact.bits);
    Wide bits = wide::shift_left(exact.bits, shift);
    return rounded_to_double(exact.negative, bits.high, exact.sticky || bits.low != 0,
                             exact.exponent - shift + 127);
}

// A finite non-zero double as an integer of at most 53 bits times a power of two.
void split(double value, std::uint64_t& integer, int& exponent) {
    std::uint64_t bits = bits_of(value);
    int biased = static_cast<int>((bits >> 52) & 0x7ff);
    integer = bits & 0xfffffffffffff;
    if (biased == 0) {
        exponent = -1074;
    } else {
        integer |= std::uint64_t{1} << 52;
        exponent = biased - 1075;
    }
}

}  // namespace

Extended extend(double value) {
    bool negative = (bits_of(value) & kTopBit) != 0;
    if (value == 0) return zero(negative);
    std::uint64_t integer;
    int exponent;
    split(value, integer, exponent);
    int shift = wide::leading_zeros(integer);
    return Extended{integer << shift, exponent - shift, negative};
}

bool is_zero(Extended value) { return value.significand == 0; }

namespace {

Exact exact_quotient(Extended dividend, Extended divisor) {
    bool negative = dividend.negative != divisor.negative;
    if (is_zero(dividend)) return Exact{wide::widen(0), 0, false, negative};
    // The quotient of the significands with 64 bits more, floor(a 2^64 / b), lies in
    // (2^63, 2^65); one bit more is had from the remainder, so that at least one bit lies
    // below the 64 kept, and whatever remains is the sticky part.
    std::uint64_t remainder;
    Wide quotient = wide::divide(Wide{dividend.significand, 0}, divisor.significand, remainder);
    const std::uint64_t b = divisor.significand;
    bool half = remainder >= b - remainder;  // 2 r >= b, without overflowing
    bool sticky = half ? remainder != b - remainder : remainder != 0;
    quotient = wide::add(wide::shift_left(quotient, 1), wide::widen(half ? 1 : 0));
    return Exact{quotient, dividend.exponent - divisor.exponent - 65, sticky, negative};
}

Exact exact_product(Extended a, Extended b) {
    bool negative = a.negative != b.negative;
    if (is_zero(a) || is_zero(b)) return Exact{wide::widen(0), 0, false, negative};
    return Exact{wide::multiply(a.significand, b.significand), a.exponent + b.exponent, false,
                 negative};
}

Exact exact_sum(Extended a, Extended b) {
    if (is_zero(b)) {
        if (is_zero(a)) return Exact{wide::widen(0), 0, false, a.negative && b.negative};
        return Exact{wide::widen(a.significand), a.exponent, false, a.negative};
    }
    if (is_zero(a)) return Exact{wide::widen(b.significand), b.exponent, false, b.negative};
    bool a_larger =
        a.exponent != b.exponent ? a.exponent > b.exponent : a.significand >= b.significand;
    const Extended& large = a_larger ? a : b;
    const Extended& small = a_larger ? b : a;
    // Both significands with their top bit at bit 126, the smaller one shifted right to
    // the larger's exponent. Bits shifted out are kept as a 1 in the lowest bit (sticky):
    // they go only where the shift is 2 or more, which leaves the sum at least half the
    // larger, with 60 bits and more between its rounding bit and that lowest bit.
    Wide large_bits = wide::shift_left(wide::widen(large.significand), 63);
    Wide small_bits = wide::shift_left(wide::widen(small.significand), 63);
    int shift = large.exponent - small.exponent;
    if (shift > 126) {
        small_bits = wide::widen(1);
    } else if (shift > 0) {
        Wide shifted = wide::shift_right(small_bits, shift);
        if (wide::compare(wide::shift_left(shifted, shift), small_bits) != 0) shifted.low |= 1;
        small_bits = shifted;
    }
    Wide sum = a.negative == b.negative ? wide::add(large_bits, small_bits)
                                        : wide::subtract(large_bits, small_bits);
    // An exact zero difference is +0.
    return Exact{sum, large.exponent - 63, false, !is_zero(sum) && large.negative};
}

Extended negated(Extended value) {
    value.negative = !value.negative;
    return value;
}

}  // namespace

Extended divide(Extended dividend, Extended divisor) {
    return rounded(exact_quotient(dividend, divisor));
}

Extended multiply(Extended a, Extended b) { return rounded(exact_product(a, b)); }

Extended subtract(Extended minuend, Extended subtrahend) {
    return rounded(exact_sum(minuend, negated(subtrahend)));
}

double product(double a, double b) { return rounded_double(exact_product(extend(a), extend(b))); }

double difference(double minuend, double subtrahend) {
    return rounded_double(exact_sum(extend(minuend), negated(extend(subtrahend))));
}

double to_double(Extended value) {
    if (is_zero(value)) return from_bits(value.negative ? kTopBit : 0);
    return rounded_to_double(value.negative, value.significand, false, value.exponent + 63);
}

double power(double base, int exponent) {
    bool negative = (bits_of(base) & kTopBit) != 0 && exponent % 2 == 1;
    if (base == 0) return from_bits(negative ? kTopBit : 0);
    std::uint64_t integer;
    int scale;
    split(base, integer, scale);
    // The exact power of the integer in 64-bit limbs, lowest first: 53 bits to the 4th
    // is at most 212 bits.
    std::uint64_t limbs[4] = {integer, 0, 0, 0};
    int count = 1;
    for (int i = 1; i < exponent; ++i) {
        std::uint64_t carry = 0;
        for (int j = 0; j < count; ++j) {
            Wide product = wide::add(wide::multiply(limbs[j], integer), wide::widen(carry));
            limbs[j] = product.low;
            carry = product.high;
        }
        if (carry != 0) limbs[count++] = carry;
    }
    // Its leading 64 bits and whether anything below them is non-zero.
    int top = count - 1;
    int shift = wide::leading_zeros(limbs[top]);
    std::uint64_t below = top > 0 ? limbs[top - 1] : 0;
    std::uint64_t leading = shift == 0 ? limbs[top] : limbs[top] << shift | below >> (64 - shift);
    bool sticky = shift == 0 ? below != 0 : (below << shift) != 0;
    for (int j = top - 2; j >= 0; --j) sticky = sticky || limbs[j] != 0;
    int top_exponent = top * 64 + 63 - shift + exponent * scale;
    return rounded_to_double(negative, leading, sticky, top_exponent);
}

}  // namespace springrate
