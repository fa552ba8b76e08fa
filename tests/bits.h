// SPDX-License-Identifier: MIT
// The bits of a floating value and the value of given bits, for the tests' tables and
// corpora, which name values by their bits.
#ifndef TESTS_BITS_H
#define TESTS_BITS_H

#include <cstdint>
#include <cstring>

#include "textcore/binary64.h"

using textcore::bits_of;
using textcore::from_bits;
inline float float_from_bits(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

#endif
