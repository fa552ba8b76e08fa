// SPDX-License-Identifier: MIT
// The decimals search behind ndp.
#ifndef VALUEIO_DECIMALS_H
#define VALUEIO_DECIMALS_H

#include <cstdint>

namespace valueio::detail {

// The counts that the search tries, from 0; it gives one more when none passes.
constexpr int kLastCount = 9;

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

// The same search in two parts. decimals_start settles what integer arithmetic alone can
// (infinities, NaNs, zeros, integers, and most doubles below 2^23 with f, or below 1 with
// e or g); it raises no floating-point flag and reads no rounding mode, so it needs no scope.
// Where it does not settle, decimals_search goes on from its count, in the environment
// that decimals needs.
struct DecimalsStart {
    bool settled = false;
    int count = 0;    // settled: the count found; else the first count left to try
    Rounded rounded;  // settled: the rendering at that count, where it is known
};
DecimalsStart decimals_start(double value, bool single, char letter);
int decimals_search(double value, bool single, char letter, int first, Rounded* chosen);

}  // namespace valueio::detail

#endif
