// SPDX-License-Identifier: MIT
// The bits of a floating value and the value of given bits, for the tests' tables and
// corpora, which name values by their bits.
#ifndef TESTS_BITS_H
#define TESTS_BITS_H

#include <cstdint>
#include <cstring>

inline std::uint64_t bits_of(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
inline double from_bits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
inline float float_from_bits(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

#endif
