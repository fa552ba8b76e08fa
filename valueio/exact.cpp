// SPDX-License-Identifier: MIT
#include "valueio/exact.h"

#include "textcore/wide.h"
#include "valueio/powers.h"

namespace valueio::detail {
namespace {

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
