// SPDX-License-Identifier: MIT
// The powers of ten that the module's arithmetic reads: one table, worked out while
// compiling.
#ifndef VALUEIO_POWERS_H
#define VALUEIO_POWERS_H

#include <cmath>
#include <cstdint>

namespace valueio::detail {

// 10^22 is the largest power of ten that a double holds exactly: 5^22 is below 2^53.
constexpr int kExactPowerMax = 22;
// 10^19 is the largest that a 64-bit unsigned integer holds.
constexpr int kIntegerPowerMax = 19;

struct PowersOfTen {
    std::uint64_t integer[kIntegerPowerMax + 1] = {};  // 10^k
    double exact[kExactPowerMax + 1] = {};             // 10^k, exactly
    // The double nearest to 10^-k: 1 divided by the exact 10^k is one correctly rounded
    // operation on exact operands.
    double inverse[kExactPowerMax + 1] = {};
};

constexpr PowersOfTen powers_of_ten() {
    PowersOfTen powers;
    std::uint64_t integer = 1;
    for (int k = 0; k <= kIntegerPowerMax; ++k, integer *= 10) powers.integer[k] = integer;
    double exact = 1;
    for (int k = 0; k <= kExactPowerMax; ++k) {
        powers.exact[k] = exact;
        powers.inverse[k] = 1 / exact;
        exact *= 10;
    }
    return powers;
}
inline constexpr PowersOfTen kPowersOfTen = powers_of_ten();

// floor(e * log10(2)), exactly for 0 <= e <= 1650; for a negative e it may be one below.
// 78913 / 2^18 lies just above log10(2).
constexpr int floor_log10_of_two_to(int e) { return (e * 78913) >> 18; }

// 10^k: from the table for |k| up to 22 (the values that a correctly rounded power
// function gives), from the power function beyond.
inline double power_of_ten(int k) {
    if (k >= 0 && k <= kExactPowerMax) return kPowersOfTen.exact[k];
    if (k < 0 && k >= -kExactPowerMax) return kPowersOfTen.inverse[-k];
    return std::pow(10.0, k);
}

}  // namespace valueio::detail

#endif
