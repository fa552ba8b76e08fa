// SPDX-License-Identifier: MIT
#include "valueio/exact.h"

#include "textcore/wide.h"
#include "valueio/powers.h"

namespace valueio::detail {
namespace {

// 10^k for k up to 22: below 2^64 up to 10^19, then 5^k * 2^k with 5^22 below 2^52.
// A double's 53-bit significand times either fits in 127 bits.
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
textcore::Wide times_ten_to(std::uint64_t significand, int k) {
    if (k <= kIntegerPowerMax) return textcore::multiply(significand, kPowersOfTen.integer[k]);
    return textcore::shift_left(textcore::multiply(significand, kFives[k]), k);
}

// x / (d * 2^shift) for an odd d (or 1), rounded with ties to even, when the rounded
// quotient fits in 64 bits. x / d is q and r / d. With r > 0 the value lies strictly
// between q and q + 1, and q + 2^(shift-1) shifted down rounds it to nearest: adding the
// fraction r / d could not carry past a multiple of 2^shift. With r == 0 a tie can
// occur, and one less added rounds it down unless the quotient would be odd.
bool round_quotient(textcore::Wide x, std::uint64_t d, int shift, std::uint64_t& out) {
    std::uint64_t r = 0;
    textcore::Wide q = d == 1 ? x : textcore::divide(x, d, r);
    if (round_shifted(q, r, shift, out)) return true;
    textcore::Wide quotient{};
    if (shift > 0) {
        textcore::Wide half = textcore::shift_left(textcore::widen(1), shift - 1);
        if (r == 0)
            half = textcore::subtract(
                half, textcore::widen(1 - (textcore::shift_right(q, shift).low & 1)));
        quotient = textcore::shift_right(textcore::add(q, half), shift);  // q < 2^127: no wrap
    } else {
        quotient = q;
        if (2 * r > d)
            quotient = textcore::add(quotient, textcore::widen(1));  // d odd, below 2^63: no tie
    }
    if (quotient.high != 0) return false;
    out = quotient.low;
    return true;
}

// Whether the double nearest to digit * 10^exponent is the value, a normal double, for a
// digit from 1 to 9 and an exponent from 0 to kPowerMax, from the leading 64 bits of
// 5^exponent; false where that is not certain (a tie included). Exact by docs/design.md,
// "How ndp decides a count", means 0, step 3.
bool is_nearest_double(std::uint64_t digit, int exponent, Binary value) {
    int dropped = value.exponent - kPowersOfTen.five_exponent[exponent] - exponent;
    // Otherwise P, at least 2^63 and below 2^68, could not lie in [2^52, 2^53) places.
    if (dropped < 11 || dropped > 15) return false;
    textcore::Wide product = textcore::multiply(kPowersOfTen.five_high[exponent], digit);
    std::uint64_t top = product.high << (64 - dropped) | product.low >> dropped;
    std::uint64_t rest = product.low & ((std::uint64_t{1} << dropped) - 1);
    std::uint64_t half = std::uint64_t{1} << (dropped - 1);
    if (top == value.significand) return rest + digit <= half;
    return top + 1 == value.significand && top >= std::uint64_t{1} << 52 && rest > half;
}

}  // namespace

int exact_log10_floor(double magnitude) {
    Binary b = binary_of(magnitude);
    int bits = b.significand >> 52 != 0 ? 53 : 64 - textcore::leading_zeros(b.significand);
    // floor(log2) times log10(2): the exponent, or one or two below it (never above).
    int exponent = floor_log10_of_two_to(b.exponent + bits - 1);
    // Against the nearest doubles to the powers: a value above (below) the nearest double
    // to 10^k is above (below) 10^k itself, and for a value equal to it the table's side
    // tells.
    auto at_least = [magnitude](int k) {
        if (k > kPowerMax) return false;
        if (k < kPowerMin) return true;
        double power = kPowersOfTen.nearest[k - kPowerMin];
        if (magnitude != power) return magnitude > power;
        return kPowersOfTen.side[k - kPowerMin] >= 0;
    };
    while (at_least(exponent + 1)) ++exponent;
    return exponent;
}

int rounded_log10_floor(double magnitude) {
    int exponent = exact_log10_floor(magnitude);
    // Just below 10^(exponent + 1), the correctly rounded logarithm may be that power.
    if (exponent < kPowerMax && magnitude >= kPowersOfTen.log_at_least[exponent + 1 - kPowerMin])
        return exponent + 1;
    return exponent;
}

bool rounded_digits(double magnitude, int scale, std::uint64_t& digits) {
    Binary b = binary_of(magnitude);
    if (scale > kExactPowerMax || scale < -kExactPowerMax) return false;
    if (scale >= 0) {
        textcore::Wide x = times_ten_to(b.significand, scale);
        if (b.exponent >= 0) {
            if (b.exponent >= 64 || textcore::shift_right(x, 64 - b.exponent) != textcore::widen(0))
                return false;
            digits = textcore::shift_left(x, b.exponent).low;
            return true;
        }
        return round_shifted(x, 0, -b.exponent, digits) ||
               round_quotient(x, 1, -b.exponent, digits);
    }
    // Divided by 10^-scale = 5^-scale * 2^-scale, the powers of two cancelled first: a
    // dividend of 64 bits is one machine division.
    if (b.exponent >= 0) {
        if (b.exponent > 127 - 53) return false;
        int shift = b.exponent < -scale ? b.exponent : -scale;
        return round_quotient(
            textcore::shift_left(textcore::widen(b.significand), b.exponent - shift),
            kFives[-scale], -scale - shift, digits);
    }
    if (-b.exponent > 127 - 75) return false;
    return round_quotient(textcore::widen(b.significand), kFives[-scale], -scale - b.exponent,
                          digits);
}

bool first_digit_reads_back(double value, std::uint64_t& digit, int& exponent) {
    constexpr std::uint64_t kOne = 0x3ff0000000000000, kInfinity = 0x7ff0000000000000;
    std::uint64_t bits = bits_of(value) & ~(std::uint64_t{1} << 63);  // the magnitude's
    if (bits < kOne || bits >= kInfinity) return false;
    // Exact by docs/design.md, "How ndp decides a count", means 0. Step 1: k, and D = 1.
    int k = floor_log10_of_two_to(static_cast<int>(bits >> 52) - 1023);
    if (bits >= bits_of(power_of_ten(k + 1))) ++k;
    exponent = k;
    digit = 1;
    if (bits == bits_of(power_of_ten(k))) return true;
    if (k == kPowerMax) return false;  // 2 * 10^308 lies beyond every double
    // Step 2: the candidate D from the leading 32 bits of the value and of 10^-k.
    Binary magnitude = binary_of(value);
    Binary inverse = binary_of(power_of_ten(-k));
    std::uint64_t product = (magnitude.significand >> 21) * (inverse.significand >> 21);
    int shift = -(magnitude.exponent + inverse.exponent + 42);  // q is product / 2^shift
    if (shift < 25 || shift > 63) return false;
    std::uint64_t unit = std::uint64_t{1} << shift;
    std::uint64_t fraction = product & (unit - 1);
    bool up = fraction >= unit / 2;
    if ((up ? unit - fraction : fraction) > unit >> 24) return false;
    digit = (product >> shift) + (up ? 1 : 0);
    if (digit < 2 || digit > 9) return false;
    // Step 3: whether the value is the double nearest to D * 10^k.
    return is_nearest_double(digit, k, magnitude);
}

}  // namespace valueio::detail
