// SPDX-License-Identifier: MIT
// ArithmeticScope on every CPU but x86-64: the whole floating-point environment, saved and
// given back as FloatingPointScope does (fpenv.h).
#ifndef TEXTCORE_ARITHMETIC_SCOPE_H
#define TEXTCORE_ARITHMETIC_SCOPE_H

#include <cfenv>

namespace textcore {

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

}  // namespace textcore

#endif
