// SPDX-License-Identifier: MIT
// The powers of ten that the module's arithmetic reads: one table, worked out while
// compiling in exact integer arithmetic, so that every platform has the same values and
// no power function is called.
#ifndef VALUEIO_POWERS_H
#define VALUEIO_POWERS_H

#include <cstdint>

#include "textcore/binary64.h"
#include "textcore/wide.h"
#include "valueio/log_bounds.h"

namespace valueio::detail {

// The powers of the table of nearest doubles: from 10^-324, below half the least
// subnormal (so 0), to 10^308, below the largest double.
constexpr int kPowerMin = -324;
constexpr int kPowerMax = 308;
constexpr int kPowerCount = kPowerMax - kPowerMin + 1;

struct PowersOfTen {
    // For k from kPowerMin to kPowerMax, at k - kPowerMin: the double nearest to 10^k
    // (ties to even, subnormals rounded as such), the sign of it less 10^k, and the least
    // double whose correctly rounded common logarithm is k or more.
    double nearest[kPowerCount] = {};
    std::int8_t side[kPowerCount] = {};
    double log_at_least[kPowerCount] = {};
    // 5^k for k from 0 to kPowerMax, and 5^-k from 1, as (high + f) * 2^exponent, the top
    // bit of high set: 0 <= f < 1 for 5^k (0 up to 5^27, below 2^64), 0 <= f < 2 for 5^-k.
    std::uint64_t five_high[kPowerMax + 1] = {};
    std::int16_t five_exponent[kPowerMax + 1] = {};
    std::uint64_t inverse_five_high[kPowerMax + 1] = {};
    std::int16_t inverse_five_exponent[kPowerMax + 1] = {};
};

namespace powers_detail {

// Unsigned integers of 960 bits in 32-bit limbs, least significant first: enough for
// 5^308 (716 bits) and for 2^928 / 5^324 to keep 175 bits.
constexpr int kLimbs = 30;
struct Big {
    std::uint32_t limb[kLimbs] = {};
};

constexpr void times_five(Big& x) {
    std::uint64_t carry = 0;
    for (std::uint32_t& l : x.limb) {
        std::uint64_t t = std::uint64_t{l} * 5 + carry;
        l = static_cast<std::uint32_t>(t);
        carry = t >> 32;
    }
}

// x = floor(x / 5), with the remainder dropped.
constexpr void divide_by_five(Big& x) {
    std::uint64_t rest = 0;
    for (int i = kLimbs - 1; i >= 0; --i) {
        std::uint64_t t = rest << 32 | x.limb[i];
        x.limb[i] = static_cast<std::uint32_t>(t / 5);
        rest = t % 5;
    }
}

constexpr std::uint64_t limb_at(const Big& x, int i) {
    return i >= 0 && i < kLimbs ? x.limb[i] : 0;
}

// floor(x / 2^position) mod 2^64, for any position (negative ones shift up).
constexpr std::uint64_t bits_at(const Big& x, int position) {
    int i = position >= 0 ? position / 32 : -((31 - position) / 32);
    int shift = position - 32 * i;  // 0 to 31
    std::uint64_t pair = limb_at(x, i + 1) << 32 | limb_at(x, i);
    return shift == 0 ? pair : pair >> shift | limb_at(x, i + 2) << (64 - shift);
}

constexpr int bit_length(const Big& x) {
    int top = kLimbs - 1;
    while (x.limb[top] == 0) --top;
    int length = 32 * top;
    for (std::uint32_t l = x.limb[top]; l != 0; l >>= 1) ++length;
    return length;
}

// A positive value as its leading 64 bits (the top one set) times 2^exponent, and
// whether anything nonzero lies below them.
struct Leading {
    std::uint64_t bits;
    int exponent;
    bool sticky;
};

constexpr Leading leading_of(const Big& x, int exponent) {
    int low = bit_length(x) - 64;  // the place of the lowest bit kept
    Leading r{bits_at(x, low), exponent + low, false};
    for (int i = 0; i < kLimbs && 32 * (i + 1) <= low; ++i) r.sticky = r.sticky || x.limb[i] != 0;
    if (low > 0 && low % 32 != 0)
        r.sticky = r.sticky || (x.limb[low / 32] & ((std::uint32_t{1} << (low % 32)) - 1)) != 0;
    return r;
}

// significand * 2^exponent, exactly representable: scaled in exact steps, each result no
// smaller than the final one.
constexpr double to_double(std::uint64_t significand, int exponent) {
    double x = static_cast<double>(significand);
    for (; exponent > 0; exponent -= exponent < 60 ? exponent : 60)
        x *= static_cast<double>(std::uint64_t{1} << (exponent < 60 ? exponent : 60));
    for (; exponent < 0; exponent += -exponent < 60 ? -exponent : 60)
        x /= static_cast<double>(std::uint64_t{1} << (-exponent < 60 ? -exponent : 60));
    return x;
}

// The double count steps below significand * 2^exponent (a positive normal or subnormal
// double, a subnormal or the least binade at the exponent -1074), where the spacing halves
// below a power of two of the normal range; count is far below 2^52.
constexpr double stepped_down(std::uint64_t significand, int exponent, std::uint64_t count) {
    constexpr std::uint64_t kLeast = std::uint64_t{1} << 52;
    if (significand >= 2 * kLeast) {  // 2^53 after rounding up
        significand /= 2;
        ++exponent;
    }
    if (exponent == -1074 || count <= significand - kLeast)
        return to_double(significand - count, exponent);
    return to_double(2 * kLeast - (count - (significand - kLeast)), exponent - 1);
}

constexpr void record(PowersOfTen& powers, int k, textcore::DoubleRounding r) {
    int i = k - kPowerMin;
    powers.nearest[i] = to_double(r.significand, r.exponent);
    powers.side[i] = static_cast<std::int8_t>(r.side);
    // The least double at or above 10^k, stepped down by the doubles below 10^k whose
    // logarithm still rounds to k.
    std::uint64_t ceiling = r.significand + (r.side < 0 ? std::uint64_t{1} : std::uint64_t{0});
    powers.log_at_least[i] =
        r.significand == 0
            ? to_double(1, -1074)
            : stepped_down(ceiling, r.exponent, static_cast<std::uint64_t>(kLogBoundSteps[i]));
}

}  // namespace powers_detail

constexpr PowersOfTen powers_of_ten() {
    using namespace powers_detail;
    PowersOfTen powers;
    // 10^k = 5^k * 2^k.
    Big five_to_k;
    five_to_k.limb[0] = 1;
    for (int k = 0; k <= kPowerMax; ++k, times_five(five_to_k)) {
        Leading v = leading_of(five_to_k, k);
        record(powers, k, textcore::round_to_double_precision(v.bits, v.exponent, v.sticky));
        powers.five_high[k] = v.bits;  // 5^k's leading bits, times 2^(v.exponent - k)
        powers.five_exponent[k] = static_cast<std::int16_t>(v.exponent - k);
    }
    // The powers below one as docs/design.md, "The powers of ten and the engineering
    // exponent", derives them: each step divides the last floor by five, and a non-zero
    // fraction makes the rounding sticky. Its leading 64 bits, truncated twice, lie below
    // 2^928 / 5^k by less than two units of their last place.
    constexpr int kScale = 928;
    Big inverse_five;
    inverse_five.limb[kScale / 32] = 1;
    for (int k = 1; k <= -kPowerMin; ++k) {
        divide_by_five(inverse_five);
        Leading v = leading_of(inverse_five, -k - kScale);
        v.sticky = true;
        record(powers, -k, textcore::round_to_double_precision(v.bits, v.exponent, v.sticky));
        if (k > kPowerMax) continue;
        powers.inverse_five_high[k] = v.bits;  // 5^-k's leading bits, times 2^(v.exponent + k)
        powers.inverse_five_exponent[k] = static_cast<std::int16_t>(v.exponent + k);
    }
    return powers;
}
inline constexpr PowersOfTen kPowersOfTen = powers_of_ten();

// floor(e * log10(2)), exactly for 0 <= e <= 1650; for a negative e it may be one below.
// 78913 / 2^18 lies just above log10(2).
constexpr int floor_log10_of_two_to(int e) { return (e * 78913) >> 18; }

// The double nearest to 10^k, for k from kPowerMin to kPowerMax.
constexpr double power_of_ten(int k) { return kPowersOfTen.nearest[k - kPowerMin]; }

// floor(log10(magnitude)) for a positive finite value, as a correctly rounded log10 gives
// it: the exact floor, or one more just below a power of ten where the logarithm rounds up
// to that power's exponent. Counted up from the binary exponent's estimate, which is never
// above it, against the table of least doubles (docs/design.md, "The powers of ten and the
// engineering exponent").
inline int rounded_log10_floor(double magnitude) {
    std::uint64_t bits = textcore::bits_of(magnitude);
    int field = static_cast<int>(bits >> 52);
    int binary = field != 0 ? field - 1023 : -1011 - textcore::leading_zeros(bits);
    int k = floor_log10_of_two_to(binary);
    if (k < kPowerMin) k = kPowerMin;
    while (k < kPowerMax && magnitude >= kPowersOfTen.log_at_least[k + 1 - kPowerMin]) ++k;
    return k;
}

}  // namespace valueio::detail

#endif
