// SPDX-License-Identifier: MIT
// The decimals search behind ndp.
#ifndef VALUEIO_DECIMALS_H
#define VALUEIO_DECIMALS_H

#include <cstdint>

namespace valueio::detail {

// The rendering at the count the search settled on: value = digits times 10^exponent,
// with the value's sign. known is false when the search had no exact digits for it.
struct Rounded {
    bool known = false;
    std::uint64_t digits = 0;
    int exponent = 0;
};

// The fewest decimals, 0 to 9, with which the value rendered with the conversion letter
// and read back lies within 1e-9 of itself, or 10. A single value (widened to double) is
// compared at single precision. Runs in the caller's floating-point environment, which
// must round to nearest (an ArithmeticScope).
// When chosen is given, it receives the rendering at the count returned.
int decimals(double value, bool single, char letter, Rounded* chosen = nullptr);

}  // namespace valueio::detail

#endif
