// SPDX-License-Identifier: MIT
// The caller's floating-point environment, kept out of the module's work.
#ifndef VALUEIO_PLATFORM_FPENV_H
#define VALUEIO_PLATFORM_FPENV_H

#include <cfenv>

namespace valueio::platform {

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

// The same promise for the module's own arithmetic on doubles and floats, at a fraction of
// the cost: on x86-64 that arithmetic is done by the SSE unit alone, so only its control
// and status register is set (round to nearest, no traps, no flush to zero) and given back
// as it was. Elsewhere it is the whole environment, as above. Work that reaches the C
// library's strtod or sscanf takes a FloatingPointScope of its own.
class ArithmeticScope {
public:
    // An inactive scope (for work without floating arithmetic) does nothing.
    explicit ArithmeticScope(bool active = true);
    ~ArithmeticScope();
    ArithmeticScope(const ArithmeticScope&) = delete;
    ArithmeticScope& operator=(const ArithmeticScope&) = delete;

private:
    bool active_;
    [[maybe_unused]] unsigned saved_;                 // the SSE control and status register
    [[maybe_unused]] std::fenv_t saved_environment_;  // where there is no SSE unit
};

}  // namespace valueio::platform

#endif
