// SPDX-License-Identifier: MIT
// A caller's value, read through the untyped reference that the module is handed.
#ifndef VALUEIO_LOAD_H
#define VALUEIO_LOAD_H

#include <cstdint>
#include <cstring>
#include <limits>

#include "textcore/binary64.h"

namespace valueio::detail {

// The value of type T at value, which need not be aligned for T.
template <typename T>
T load(const void* value) {
    T v;
    std::memcpy(&v, value, sizeof v);
    return v;
}

// The bits of a double, which the work done outside any floating-point scope compares.
using textcore::bits_of;

// A caller's floating value: a float, widened, when single, else a double. A float's NaN
// is widened in its bits, keeping its sign (docs/design.md, "Floating-point environment").
inline double load_real(const void* value, bool single) {
    if (!single) return load<double>(value);
    std::uint32_t bits = load<std::uint32_t>(value);
    if ((bits & 0x7fffffff) <= 0x7f800000) return static_cast<double>(load<float>(value));
    constexpr std::uint64_t sign = std::uint64_t{1} << 63;
    std::uint64_t nan = bits_of(std::numeric_limits<double>::quiet_NaN()) & ~sign;
    if (bits >> 31 != 0) nan |= sign;
    return textcore::from_bits(nan);
}

// The same without a floating-point scope around it, where reading it raises no flag:
// widening a subnormal float raises the denormal flag, and a signaling NaN the invalid
// one. False for those floats, which are then read within a scope.
inline bool load_real_quietly(const void* value, bool single, double& real) {
    if (!single) {
        real = load<double>(value);
        return true;
    }
    std::uint32_t bits = load<std::uint32_t>(value);
    std::uint32_t field = bits >> 23 & 0xff;
    if (field == 0xff || (field == 0 && (bits & 0x7fffff) != 0)) return false;
    real = static_cast<double>(load<float>(value));
    return true;
}

}  // namespace valueio::detail

#endif
