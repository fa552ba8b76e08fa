// SPDX-License-Identifier: MIT
// ArithmeticScope on x86-64, where the module's floating arithmetic is the SSE unit's
// alone: its control and status register (MXCSR) set and given back inline (fpenv.h).
#ifndef TEXTCORE_ARITHMETIC_SCOPE_H
#define TEXTCORE_ARITHMETIC_SCOPE_H

#include <xmmintrin.h>

namespace textcore {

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

}  // namespace textcore

#endif
