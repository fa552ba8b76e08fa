// SPDX-License-Identifier: MIT
#include "textcore/fpenv.h"

namespace textcore {

FloatingPointScope::FloatingPointScope() {
    std::feholdexcept(&saved_);  // saves, clears the flags and turns traps off
    std::fesetround(FE_TONEAREST);
}

FloatingPointScope::~FloatingPointScope() { std::fesetenv(&saved_); }

}  // namespace textcore
