// SPDX-License-Identifier: MIT
#include "arithmetic_scope.h"

namespace textcore {

// Without an SSE unit the module's arithmetic runs in the whole environment.
ArithmeticScope::ArithmeticScope(bool active) : active_(active), saved_{} {
    if (!active_) return;
    std::feholdexcept(&saved_);
    std::fesetround(FE_TONEAREST);
}

ArithmeticScope::~ArithmeticScope() {
    if (active_) std::fesetenv(&saved_);
}

}  // namespace textcore
