#include "platform/fpenv.h"

namespace valueio::platform {

FloatingPointScope::FloatingPointScope() {
    std::feholdexcept(&saved_);  // saves, clears the flags and turns traps off
    std::fesetround(FE_TONEAREST);
}

FloatingPointScope::~FloatingPointScope() { std::fesetenv(&saved_); }

}  // namespace valueio::platform
