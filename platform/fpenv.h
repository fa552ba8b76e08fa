// The caller's floating-point environment, kept out of the module's work.
#ifndef VALUEIO_PLATFORM_FPENV_H
#define VALUEIO_PLATFORM_FPENV_H

#include <cfenv>

namespace valueio::platform {

// For its lifetime: rounding to nearest, no traps, flags cleared. On destruction the
// caller's environment comes back whole (rounding mode, traps and the flags it had), and
// whatever flags the work raised are dropped.
class FloatingPointScope {
public:
    FloatingPointScope();
    ~FloatingPointScope();
    FloatingPointScope(const FloatingPointScope&) = delete;
    FloatingPointScope& operator=(const FloatingPointScope&) = delete;

private:
    std::fenv_t saved_;
};

}  // namespace valueio::platform

#endif
