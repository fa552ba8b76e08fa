// SPDX-License-Identifier: MIT
// The IEEE double's format in integer arithmetic: the bits of a double, the double of
// given bits, and the rounding of a wider significand to a double's precision. Integer
// work alone, so that it raises no floating-point flag and gives the same bits on every
// CPU.
#ifndef TEXTCORE_BINARY64_H
#define TEXTCORE_BINARY64_H

#include <cstdint>
#include <cstring>

namespace textcore {

// The bits of a double; a non-negative one's order as its values do. The work done
// outside any floating-point scope compares them rather than the values: a comparison
// with a subnormal operand raises the denormal flag.
inline std::uint64_t bits_of(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The double whose bits are given.
inline double from_bits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A positive value rounded to a double's precision: significand × 2^exponent.
struct DoubleRounding {
    // 53 bits (2^53 where the rounding carried out of them), fewer below 2^-1022; 0 below
    // half the least subnormal.
    std::uint64_t significand;
    int exponent;  // -1074 below 2^-1022
    int side;      // the sign of the rounded value less the exact one
};

// The positive value top × 2^exponent (top's highest bit set), plus a nonzero fraction of
// top's last unit when sticky, rounded to a double's precision with ties to even.
constexpr DoubleRounding round_to_double_precision(std::uint64_t top, int exponent, bool sticky) {
    int top_exponent = exponent + 63;  // the value lies in [2^top_exponent, 2^(top_exponent+1))
    int shift = top_exponent >= -1022 ? 11 : 11 + (-1022 - top_exponent);
    if (shift > 64) return {0, 0, -1};  // below 2^-1075, half the least subnormal
    std::uint64_t kept = shift == 64 ? 0 : top >> shift;
    std::uint64_t rest = shift == 64 ? top : top & ((std::uint64_t{1} << shift) - 1);
    std::uint64_t half = std::uint64_t{1} << (shift - 1);
    bool up = rest > half || (rest == half && (sticky || (kept & 1)));
    bool exact = rest == 0 && !sticky;
    return {kept + (up ? std::uint64_t{1} : std::uint64_t{0}), exponent + shift,
            exact ? 0
            : up  ? 1
                  : -1};
}

// The double of a rounding, negative or not: zero below half the least subnormal,
// infinity beyond the largest double.
inline double double_of(bool negative, DoubleRounding rounding) {
    constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 52;
    const std::uint64_t sign = negative ? std::uint64_t{1} << 63 : 0;
    if (rounding.significand == 0) return from_bits(sign);
    if (rounding.exponent > 1023 - 52) return from_bits(sign | 0x7ff0000000000000);
    // A normal value's leading bit adds one to the biased exponent, 0 for a subnormal
    // (at the exponent -1074); a carry out of the significand moves the exponent up, from
    // the largest double to infinity.
    std::uint64_t biased = static_cast<std::uint64_t>(rounding.exponent + 1075) << 52;
    return from_bits(sign | (biased + rounding.significand - kLeadingBit));
}

}  // namespace textcore

#endif
