// SPDX-License-Identifier: MIT
#include "app/formula.h"

#include <cmath>

#include "app/extended.h"

namespace springrate {

namespace {

constexpr double kMillimetresPerInch = 25.4;

Stored failed(const char* error) { return Stored{0, error}; }

// A quantity stored beyond the double range has no value.
Stored stored(double value) {
    return std::isinf(value) ? failed("overflow") : Stored{value, nullptr};
}

// A zero divisor has no quotient: a non-zero dividend is a division by zero, a zero one
// (0/0) is invalid.
const char* division_error(Extended dividend, Extended divisor) {
    if (!is_zero(divisor)) return nullptr;
    return is_zero(dividend) ? "invalid" : "divide by 0";
}

}  // namespace

Stored millimetres(double inches) {
    if (std::isnan(inches)) return failed("invalid");
    if (std::isinf(inches)) return failed("overflow");
    return stored(product(inches, kMillimetresPerInch));
}

Stored spring_constant(double outside_diameter, double wire_diameter, double length) {
    Stored mean_diameter = stored(difference(outside_diameter, wire_diameter));
    if (mean_diameter.error) return mean_diameter;

    // n = L / d - 1.7: the quotient is not rounded to double before 1.7 is subtracted.
    Extended d = extend(wire_diameter);
    Extended len = extend(length);
    if (const char* error = division_error(len, d)) return failed(error);
    Stored coils = stored(to_double(subtract(divide(len, d), extend(1.7))));
    if (coils.error) return coils;

    Stored p4 = stored(power(wire_diameter, 4));
    if (p4.error) return p4;
    Stored p3 = stored(power(mean_diameter.value, 3));
    if (p3.error) return p3;

    // k = P4 / P3 / n × 60000: both quotients and the product with 64-bit significands,
    // k rounded to double once.
    Extended dividend = extend(p4.value);
    Extended divisor = extend(p3.value);
    if (const char* error = division_error(dividend, divisor)) return failed(error);
    Extended ratio = divide(dividend, divisor);
    Extended n = extend(coils.value);
    if (const char* error = division_error(ratio, n)) return failed(error);
    return stored(to_double(multiply(divide(ratio, n), extend(60000.0))));
}

}  // namespace springrate
