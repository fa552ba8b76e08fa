// SPDX-License-Identifier: MIT
// The caller's floating-point environment, kept out of the module's work.
#ifndef TEXTCORE_FPENV_H
#define TEXTCORE_FPENV_H

#include <cfenv>

namespace textcore {

// For its lifetime: rounding to nearest, no traps, flags cleared. On destruction the
// caller's environment comes back whole (rounding mode, traps and the flags it had), and
// whatever flags the work raised are dropped. For work that calls into the C library's
// conversions, which read the whole environment.
class FloatingPointScope {
public:
    FloatingPointScope();
    ~FloatingPointScope();
    FloatingPointScope(const FloatingPointScope&) = delete;
    FloatingPointScope& operator=(const FloatingPointScope&) = delete;

private:
    std::fenv_t saved_;
};

}  // namespace textcore

// The same promise for the module's own arithmetic on doubles and floats, at a fraction of
// the cost: ArithmeticScope, the CPU's own, from the folder that CMake puts on the include
// path. On x86-64 (x86_64/) that arithmetic is done by the SSE unit alone, so only its
// control and status register is set (round to nearest, no traps, no flush to zero) and
// given back as it was, inline. Elsewhere (portable/) it is the whole environment, as
// above. Work that reaches the C library's strtod or sscanf takes a FloatingPointScope of
// its own.
#include "arithmetic_scope.h"

#endif
