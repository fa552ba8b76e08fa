// SPDX-License-Identifier: MIT
#include "textcore/fpenv.h"

namespace textcore {

FloatingPointScope::FloatingPointScope() {
    std::feholdexcept(&saved_);  // saves, clears the flags and turns traps off
    std::fesetround(FE_TONEAREST);
}

FloatingPointScope::~FloatingPointScope() { std::fesetenv(&saved_); }

#if !defined(__x86_64__)

// Without an SSE unit the module's arithmetic runs in the whole environment.
ArithmeticScope::ArithmeticScope(bool active) : active_(active), saved_{} {
    if (!active_) return;
    std::feholdexcept(&saved_);
    std::fesetround(FE_TONEAREST);
}

ArithmeticScope::~ArithmeticScope() {
    if (active_) std::fesetenv(&saved_);
}

#endif

}  // namespace textcore
