// SPDX-License-Identifier: MIT
#include "platform/fpenv.h"

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace valueio::platform {

FloatingPointScope::FloatingPointScope() {
    std::feholdexcept(&saved_);  // saves, clears the flags and turns traps off
    std::fesetround(FE_TONEAREST);
}

FloatingPointScope::~FloatingPointScope() { std::fesetenv(&saved_); }

#if defined(__x86_64__)

namespace {
// MXCSR: bits 0-5 the flags, 6 denormals-are-zero, 7-12 the trap masks, 13-14 the rounding
// mode, 15 flush-to-zero. The module's arithmetic wants every trap masked, rounding to
// nearest and subnormals kept; the caller's flags stay as they are while it works.
constexpr unsigned kFlags = 0x3f;
constexpr unsigned kWorking = 0x1f80;
}  // namespace

ArithmeticScope::ArithmeticScope(bool active)
    : active_(active), saved_(active ? _mm_getcsr() : 0), saved_environment_{} {
    unsigned working = (saved_ & kFlags) | kWorking;
    if (active_ && saved_ != working) _mm_setcsr(working);
}

ArithmeticScope::~ArithmeticScope() {
    if (active_ && _mm_getcsr() != saved_) _mm_setcsr(saved_);
}

#else

ArithmeticScope::ArithmeticScope(bool active) : active_(active), saved_(0) {
    if (!active_) return;
    std::feholdexcept(&saved_environment_);
    std::fesetround(FE_TONEAREST);
}

ArithmeticScope::~ArithmeticScope() {
    if (active_) std::fesetenv(&saved_environment_);
}

#endif

}  // namespace valueio::platform
