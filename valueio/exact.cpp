// SPDX-License-Identifier: MIT
#include "valueio/exact.h"

#include <cmath>
#include <cstring>

#include "valueio/powers.h"
#include "valueio/wide.h"

namespace valueio::detail {
namespace {

// 10^k = 5^k * 2^k for k up to 22: 5^22 lies below 2^52, so a double's 53-bit
// significand times 5^k fits in 105 bits, and the product shifted by k in 127.
constexpr std::uint64_t kFives[kExactPowerMax + 1] = {1,
                                                      5,
                                                      25,
                                                      125,
                                                      625,
                                                      3125,
                                                      15625,
                                                      78125,
                                                      390625,
                                                      1953125,
                                                      9765625,
                                                      48828125,
                                                      244140625,
                                                      1220703125,
                                                      6103515625,
                                                      30517578125,
                                                      152587890625,
                                                      762939453125,
                                                      3814697265625,
                                                      19073486328125,
                                                      95367431640625,
                                                      476837158203125,
                                                      2384185791015625};

// significand * 10^k.
Wide times_ten_to(std::uint64_t significand, int k) {
    return shift_left(multiply(significand, kFives[k]), k);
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

// x / (d * 2^shift) for an odd d (or 1), rounded with ties to even, when the rounded
// quotient fits in 64 bits. x / d is q and r / d. With r > 0 the value lies strictly
// between q and q + 1, and q + 2^(shift-1) shifted down rounds it to nearest: adding the
// fraction r / d could not carry past a multiple of 2^shift. With r == 0 a tie can
// occur, and one less added rounds it down unless the quotient would be odd.
bool round_quotient(Wide x, std::uint64_t d, int shift, std::uint64_t& out) {
    std::uint64_t r = 0;
    Wide q = d == 1 ? x : divide(x, d, r);
    if (shift >= 128) {  // x < 2^127: below one half
        out = 0;
        return true;
    }
    Wide quotient{};
    if (shift > 0) {
        Wide half = shift_left(widen(1), shift - 1);
        if (r == 0) half = subtract(half, widen(1 - (shift_right(q, shift).low & 1)));
        quotient = shift_right(add(q, half), shift);  // q < 2^127: no wrap
    } else {
        quotient = q;
        if (2 * r > d) quotient = add(quotient, widen(1));  // d odd, below 2^63: no tie
    }
    if (quotient.high != 0) return false;
    out = quotient.low;
    return true;
}

// The sign of magnitude - 10^power, or 2 when the arithmetic does not reach.
int compare_to_power(Binary b, int power) {
    if (power > kExactPowerMax || power < -kExactPowerMax) return 2;
    if (power >= 0) {
        Wide p = times_ten_to(1, power);
        Wide m{};
        if (b.exponent >= 0) {
            if (b.exponent > 74) return 1;  // beyond 2^127 > 10^22
            m = shift_left(widen(b.significand), b.exponent);
        } else {
            if (-b.exponent > 53) return -1;  // below 2^53 * 2^-54 < 1
            m = widen(b.significand);
            p = shift_left(p, -b.exponent);
        }
        return compare(m, p);
    }
    // significand * 2^exponent * 10^-power against 1.
    Wide scaled = times_ten_to(b.significand, -power);
    if (b.exponent >= 0) return 1;
    if (-b.exponent >= 128) return -1;
    return compare(scaled, shift_left(widen(1), -b.exponent));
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
    int bits = 64 - leading_zeros(b.significand);
    // floor(log2) times log10(2): the exponent or one below it.
    int estimate = floor_log10_of_two_to(b.exponent + bits - 1);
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
        Wide x = times_ten_to(b.significand, scale);
        if (b.exponent >= 0) {
            if (b.exponent >= 64 || shift_right(x, 64 - b.exponent) != widen(0)) return false;
            digits = shift_left(x, b.exponent).low;
            return true;
        }
        return round_quotient(x, 1, -b.exponent, digits);
    }
    // Divided by 10^-scale = 5^-scale * 2^-scale.
    if (b.exponent >= 0) {
        if (b.exponent > 127 - 53) return false;
        return round_quotient(shift_left(widen(b.significand), b.exponent), kFives[-scale], -scale,
                              digits);
    }
    if (-b.exponent > 127 - 75) return false;
    return round_quotient(widen(b.significand), kFives[-scale], -scale - b.exponent, digits);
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
