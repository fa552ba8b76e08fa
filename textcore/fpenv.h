// SPDX-License-Identifier: MIT
// The caller's floating-point environment, kept out of the module's work.
#ifndef TEXTCORE_FPENV_H
#define TEXTCORE_FPENV_H

#include <cfenv>

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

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

// The same promise for the module's own arithmetic on doubles and floats, at a fraction of
// the cost: on x86-64 that arithmetic is done by the SSE unit alone, so only its control
// and status register is set (round to nearest, no traps, no flush to zero) and given back
// as it was, inline. Elsewhere it is the whole environment, as above. Work that reaches
// the C library's strtod or sscanf takes a FloatingPointScope of its own.
#if defined(__x86_64__)

class ArithmeticScope {
public:
    // An inactive scope (for work without floating arithmetic) does nothing.
    explicit ArithmeticScope(bool active = true) : saved_(active ? _mm_getcsr() : kInactive) {
        unsigned working = (saved_ & kFlags) | kWorking;
        if (saved_ != kInactive && saved_ != working) _mm_setcsr(working);
    }
    // Given back without reading the register first: reading it costs about as much as
    // writing it, and the work has most often raised a flag the caller had not.
    ~ArithmeticScope() {
        if (saved_ != kInactive) _mm_setcsr(saved_);
    }
    ArithmeticScope(const ArithmeticScope&) = delete;
    ArithmeticScope& operator=(const ArithmeticScope&) = delete;

private:
    // MXCSR: bits 0-5 the flags, 6 denormals-are-zero, 7-12 the trap masks, 13-14 the
    // rounding mode, 15 flush-to-zero. The module's arithmetic wants every trap masked,
    // rounding to nearest and subnormals kept; the caller's flags stay as they are while
    // it works. The bits above 15 are reserved and always 0, so no register equals
    // kInactive.
    static constexpr unsigned kFlags = 0x3f;
    static constexpr unsigned kWorking = 0x1f80;
    static constexpr unsigned kInactive = ~0u;
    unsigned saved_;  // the caller's register, or kInactive
};

#else

class ArithmeticScope {
public:
    // An inactive scope (for work without floating arithmetic) does nothing.
    explicit ArithmeticScope(bool active = true);
    ~ArithmeticScope();
    ArithmeticScope(const ArithmeticScope&) = delete;
    ArithmeticScope& operator=(const ArithmeticScope&) = delete;

private:
    bool active_;
    std::fenv_t saved_;
};

#endif

}  // namespace textcore

#endif
