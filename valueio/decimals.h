// The decimals search behind ndp.
#ifndef VALUEIO_DECIMALS_H
#define VALUEIO_DECIMALS_H

namespace valueio::detail {

// The fewest decimals, 0 to 9, with which the value rendered with the conversion letter
// and read back lies within 1e-9 of itself, or 10. A single value (widened to double) is
// compared at single precision. Runs in the caller's floating-point environment, which
// must round to nearest.
int decimals(double value, bool single, char letter);

}  // namespace valueio::detail

#endif
