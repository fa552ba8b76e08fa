// SPDX-License-Identifier: MIT
#include "app/formula.h"

#include <cmath>

#include "app/extended.h"

namespace springrate {

namespace {

constexpr double kMillimetresPerInch = 25.4;

Stored failed(const char* error, const char* cause) { return Stored{0, error, cause}; }

// A quantity stored beyond the double range has no value.
Stored stored(double value, const char* cause_of_overflow) {
    return std::isinf(value) ? failed("overflow", cause_of_overflow) : Stored{value, nullptr};
}

// A zero divisor has no quotient: a non-zero dividend is a division by zero, a zero one
// (0/0) is invalid.
const char* division_error(Extended dividend, Extended divisor) {
    if (!is_zero(divisor)) return nullptr;
    return is_zero(dividend) ? "invalid" : "divide by 0";
}

// What ends the run at an answer, for each of the three.
struct AnswerCauses {
    const char* not_a_number;
    const char* beyond_range;
    const char* beyond_range_in_mm;
};
// clang-format off
constexpr AnswerCauses kAnswerCauses[] = {
    {"the outside diameter is not a number",
     "the outside diameter is infinite or beyond the double range",
     "the outside diameter in millimetres is beyond the double range"},
    {"the wire diameter is not a number",
     "the wire diameter is infinite or beyond the double range",
     "the wire diameter in millimetres is beyond the double range"},
    {"the compressed length is not a number",
     "the compressed length is infinite or beyond the double range",
     "the compressed length in millimetres is beyond the double range"},
};
// clang-format on

}  // namespace

Stored millimetres(Measurement measurement, double inches) {
    const AnswerCauses& causes = kAnswerCauses[static_cast<int>(measurement)];
    if (std::isnan(inches)) return failed("invalid", causes.not_a_number);
    if (std::isinf(inches)) return failed("overflow", causes.beyond_range);
    return stored(product(inches, kMillimetresPerInch), causes.beyond_range_in_mm);
}

Stored spring_constant(double outside_diameter, double wire_diameter, double length) {
    Stored mean_diameter = stored(difference(outside_diameter, wire_diameter),
                                  "the mean diameter D = OD - d is beyond the double range");
    if (mean_diameter.error) return mean_diameter;

    // n = L / d - 1.7: the quotient is not rounded to double before 1.7 is subtracted.
    Extended d = extend(wire_diameter);
    Extended len = extend(length);
    if (const char* error = division_error(len, d))
        return failed(error, "the wire diameter is 0, and n = L/d - 1.7 divides by it");
    Stored coils = stored(to_double(subtract(divide(len, d), extend(1.7))),
                          "the coil count n = L/d - 1.7 is beyond the double range");
    if (coils.error) return coils;

    Stored p4 = stored(power(wire_diameter, 4),
                       "the wire diameter to the 4th power is beyond the double range");
    if (p4.error) return p4;
    Stored p3 =
        stored(power(mean_diameter.value, 3), "the mean diameter cubed is beyond the double range");
    if (p3.error) return p3;

    // k = P4 / P3 / n × 60000: both quotients and the product with 64-bit significands,
    // k rounded to double once.
    Extended dividend = extend(p4.value);
    Extended divisor = extend(p3.value);
    if (const char* error = division_error(dividend, divisor)) {
        // The cube of a mean diameter that is not 0 can still be too small for a double.
        return failed(error,
                      mean_diameter.value == 0
                          ? "the outside and wire diameters are equal, so the mean diameter is 0"
                          : "the mean diameter is so small that its cube is 0");
    }
    Extended ratio = divide(dividend, divisor);
    Extended n = extend(coils.value);
    if (const char* error = division_error(ratio, n))
        return failed(error, "the compressed length is 1.7 wire diameters, so n = L/d - 1.7 is 0");
    return stored(to_double(multiply(divide(ratio, n), extend(60000.0))),
                  "the spring constant is beyond the double range");
}

}  // namespace springrate
