// SPDX-License-Identifier: MIT
// Unsigned 128-bit integers as a pair of 64-bit halves, in portable arithmetic: the same
// code on every CPU and compiler, 32-bit ones included. Sums and differences wrap modulo
// 2^128; products and quotients are exact.
#ifndef TEXTCORE_WIDE_H
#define TEXTCORE_WIDE_H

#include <cstdint>

namespace textcore {

// high * 2^64 + low.
struct Wide {
    std::uint64_t high;
    std::uint64_t low;
};

constexpr Wide widen(std::uint64_t low) { return {0, low}; }

constexpr bool operator==(Wide a, Wide b) { return a.high == b.high && a.low == b.low; }
constexpr bool operator!=(Wide a, Wide b) { return !(a == b); }

// -1, 0 or 1 as a is below, equal to or above b.
constexpr int compare(Wide a, Wide b) {
    if (a.high != b.high) return a.high < b.high ? -1 : 1;
    return a.low < b.low ? -1 : a.low > b.low ? 1 : 0;
}

constexpr Wide add(Wide a, Wide b) {
    std::uint64_t low = a.low + b.low;
    return {a.high + b.high + (low < a.low ? 1 : 0), low};
}

constexpr Wide subtract(Wide a, Wide b) {
    return {a.high - b.high - (a.low < b.low ? 1 : 0), a.low - b.low};
}

// For 0 <= n < 128.
constexpr Wide shift_left(Wide x, int n) {
    if (n == 0) return x;
    if (n >= 64) return {x.low << (n - 64), 0};
    return {x.high << n | x.low >> (64 - n), x.low << n};
}

// For 0 <= n < 128.
constexpr Wide shift_right(Wide x, int n) {
    if (n == 0) return x;
    if (n >= 64) return {0, x.high >> (n - 64)};
    return {x.high >> n, x.low >> n | x.high << (64 - n)};
}

// The count of leading zero bits; 64 for 0.
constexpr int leading_zeros(std::uint64_t x) {
    if (x == 0) return 64;
    int count = 0;
    if (x >> 32 == 0) count += 32, x <<= 32;
    if (x >> 48 == 0) count += 16, x <<= 16;
    if (x >> 56 == 0) count += 8, x <<= 8;
    if (x >> 60 == 0) count += 4, x <<= 4;
    if (x >> 62 == 0) count += 2, x <<= 2;
    if (x >> 63 == 0) count += 1;
    return count;
}

// The exact product, from four products of 32-bit halves.
constexpr Wide multiply(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t kHalf = 0xffffffff;
    std::uint64_t a0 = a & kHalf, a1 = a >> 32, b0 = b & kHalf, b1 = b >> 32;
    if (b1 == 0) {  // two products: the common case of a small power
        std::uint64_t low = a0 * b0, high = a1 * b0;
        std::uint64_t sum = low + (high << 32);
        return {(high >> 32) + (sum < low ? 1 : 0), sum};
    }
    std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    // Three terms below 2^32 each: no carry out of 64 bits.
    std::uint64_t middle = (p00 >> 32) + (p01 & kHalf) + (p10 & kHalf);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), middle << 32 | (p00 & kHalf)};
}

namespace wide_detail {

// (high * 2^64 + low) / d for high < d, whose quotient fits in 64 bits: long division by
// 32-bit digits of the divisor normalised to its top bit, each digit's estimate from the
// leading digits corrected at most twice.
constexpr std::uint64_t divide_narrow(std::uint64_t high, std::uint64_t low, std::uint64_t d,
                                      std::uint64_t& remainder) {
    constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
    constexpr std::uint64_t kDigit = kBase - 1;
    int s = leading_zeros(d);
    d <<= s;
    std::uint64_t d1 = d >> 32, d0 = d & kDigit;
    // The dividend shifted alike: three digits' worth above, two below.
    std::uint64_t top = s == 0 ? high : high << s | low >> (64 - s);
    std::uint64_t bottom = low << s;
    std::uint64_t u1 = bottom >> 32, u0 = bottom & kDigit;

    std::uint64_t q1 = top / d1, rest = top - q1 * d1;
    while (q1 >= kBase || q1 * d0 > (rest << 32 | u1)) {
        --q1;
        rest += d1;
        if (rest >= kBase) break;
    }
    std::uint64_t middle = (top << 32 | u1) - q1 * d;  // wraps to the true value, below d

    std::uint64_t q0 = middle / d1;
    rest = middle - q0 * d1;
    while (q0 >= kBase || q0 * d0 > (rest << 32 | u0)) {
        --q0;
        rest += d1;
        if (rest >= kBase) break;
    }
    remainder = ((middle << 32 | u0) - q0 * d) >> s;
    return q1 << 32 | q0;
}

}  // namespace wide_detail

// x / d for d != 0: the quotient (it may need 128 bits) and the remainder.
constexpr Wide divide(Wide x, std::uint64_t d, std::uint64_t& remainder) {
    if (x.high == 0) {  // one machine division
        remainder = x.low % d;
        return {0, x.low / d};
    }
    std::uint64_t high = x.high / d;
    std::uint64_t low = wide_detail::divide_narrow(x.high % d, x.low, d, remainder);
    return {high, low};
}

}  // namespace textcore

#endif
