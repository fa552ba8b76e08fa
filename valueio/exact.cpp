// SPDX-License-Identifier: MIT
#include "valueio/exact.h"

#include <cmath>
#include <cstring>

#include "valueio/powers.h"

namespace valueio::detail {
namespace {

// Unsigned 128-bit integers: a double's 53-bit significand times 10^22 still fits.
__extension__ typedef unsigned __int128 Wide;

// 10^k for k up to 22 (above 2^64 from 10^20 on).
Wide ten_to(int k) {
    const std::uint64_t* integer = kPowersOfTen.integer;
    return k <= kIntegerPowerMax ? Wide{integer[k]}
                                 : Wide{integer[kIntegerPowerMax]} * integer[k - kIntegerPowerMax];
}

// A positive finite double as significand times a power of two.
struct Binary {
    std::uint64_t significand;
    int exponent;
};
Binary binary_of(double magnitude) {
    std::uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    int field = static_cast<int>(bits >> 52 & 0x7ff);
    std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (field == 0) return {fraction, -1074};
    return {fraction | std::uint64_t{1} << 52, field - 1075};
}

bool fits_64(Wide x) { return (x >> 64) == 0; }

// x / 2^shift rounded with ties to even.
bool round_shifted(Wide x, int shift, std::uint64_t& out) {
    if (shift == 0) {
        if (!fits_64(x)) return false;
        out = static_cast<std::uint64_t>(x);
        return true;
    }
    if (shift >= 128) {  // x < 2^127: below one half
        out = 0;
        return true;
    }
    Wide quotient = x >> shift;
    Wide rest = x & ((Wide{1} << shift) - 1);
    Wide half = Wide{1} << (shift - 1);
    if (rest > half || (rest == half && (quotient & 1))) ++quotient;
    if (!fits_64(quotient)) return false;
    out = static_cast<std::uint64_t>(quotient);
    return true;
}

// x / d rounded with ties to even; d is even.
bool round_divided(Wide x, Wide d, std::uint64_t& out) {
    Wide quotient = x / d;
    Wide twice_rest = 2 * (x % d);
    if (twice_rest > d || (twice_rest == d && (quotient & 1))) ++quotient;
    if (!fits_64(quotient)) return false;
    out = static_cast<std::uint64_t>(quotient);
    return true;
}

// The sign of magnitude - 10^power, or 2 when the arithmetic does not reach.
int compare_to_power(Binary b, int power) {
    if (power > kExactPowerMax || power < -kExactPowerMax) return 2;
    if (power >= 0) {
        Wide p = ten_to(power);
        Wide m;
        if (b.exponent >= 0) {
            if (b.exponent > 74) return 1;  // beyond 2^127 > 10^22
            m = Wide{b.significand} << b.exponent;
        } else {
            if (-b.exponent > 53) return -1;  // below 2^53 * 2^-54 < 1
            m = b.significand;
            p <<= -b.exponent;
        }
        return m < p ? -1 : m > p ? 1 : 0;
    }
    // significand * 2^exponent * 10^-power against 1.
    Wide scaled = Wide{b.significand} * ten_to(-power);
    if (b.exponent >= 0) return 1;
    if (-b.exponent >= 128) return -1;
    Wide one = Wide{1} << -b.exponent;
    return scaled < one ? -1 : scaled > one ? 1 : 0;
}

}  // namespace

int common_log_floor(double magnitude) {
    int exponent;
    if (decimal_exponent(magnitude, exponent)) {
        // Away from the powers of ten by more than log10's error can bridge, its floor is
        // the exact one. The ratio is off by a rounding or two at most.
        double ratio = exponent >= 0 ? magnitude / kPowersOfTen.exact[exponent]
                                     : magnitude * kPowersOfTen.exact[-exponent];
        if (ratio > 1 + 1e-13 && ratio < 10 - 1e-12) return exponent;
    }
    return static_cast<int>(std::floor(std::log10(magnitude)));
}

bool decimal_exponent(double magnitude, int& exponent) {
    if (!(magnitude >= 1e-22 && magnitude < 1e22)) return false;
    Binary b = binary_of(magnitude);
    int bits = 64 - __builtin_clzll(b.significand);
    // floor(log2) times log10(2): the exponent or one below it.
    int estimate = ((b.exponent + bits - 1) * 78913) >> 18;
    // Against the powers as doubles. 10^k for k < 0 is no double: a value above (below)
    // the nearest double to it is above (below) it, and one equal to that double is judged
    // exactly.
    auto at_least = [&](int k) {
        if (k > kExactPowerMax) return false;
        if (k < -kExactPowerMax) return true;
        double power = k >= 0 ? kPowersOfTen.exact[k] : kPowersOfTen.inverse[-k];
        if (magnitude != power || k >= 0) return magnitude >= power;
        return compare_to_power(b, k) >= 0;
    };
    if (at_least(estimate + 1)) ++estimate;
    else if (!at_least(estimate)) --estimate;
    exponent = estimate;
    return at_least(estimate) && !at_least(estimate + 1);
}

bool rounded_digits(double magnitude, int scale, std::uint64_t& digits) {
    Binary b = binary_of(magnitude);
    if (scale > kExactPowerMax || scale < -kExactPowerMax) return false;
    if (scale >= 0) {
        Wide x = Wide{b.significand} * ten_to(scale);
        if (b.exponent >= 0) {
            if (b.exponent >= 64 || (x >> (64 - b.exponent)) != 0) return false;
            digits = static_cast<std::uint64_t>(x << b.exponent);
            return true;
        }
        return round_shifted(x, -b.exponent, digits);
    }
    Wide divisor = ten_to(-scale);
    if (b.exponent >= 0) {
        if (b.exponent > 127 - 53) return false;
        return round_divided(Wide{b.significand} << b.exponent, divisor, digits);
    }
    if (-b.exponent > 127 - 75) return false;
    return round_divided(Wide{b.significand}, divisor << -b.exponent, digits);
}

bool nearest_double(std::uint64_t digits, int exponent, double& value) {
    if (digits >= std::uint64_t{1} << 53 || exponent > kExactPowerMax || exponent < -kExactPowerMax)
        return false;
    // Both operands exact: one correctly rounded product or quotient.
    double d = static_cast<double>(digits);
    value = exponent >= 0 ? d * kPowersOfTen.exact[exponent] : d / kPowersOfTen.exact[-exponent];
    return true;
}

}  // namespace valueio::detail
