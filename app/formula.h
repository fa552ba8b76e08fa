// SPDX-License-Identifier: MIT
// The spring-rate formula, step by step, with the arithmetic of app/extended.h: the same
// result on every platform.
#ifndef SPRINGRATE_FORMULA_H
#define SPRINGRATE_FORMULA_H

namespace springrate {

// What a step stores: its value, or the floating-point error that has it without one
// ("divide by 0", "invalid" or "overflow"; null when there is none) and its cause in the
// user's terms: the answer or quantity at fault and why the formula has no value for it.
struct Stored {
    double value;
    const char* error;
    const char* cause = nullptr;
};

// The three answers, in the order asked.
enum class Measurement { OutsideDiameter, WireDiameter, CompressedLength };

// An answer in inches, in millimetres. An answer that is not a finite number has none.
Stored millimetres(Measurement measurement, double inches);

// The spring constant in lb/in from the outside diameter, the wire diameter and the
// compressed length in millimetres, or the error of the first step that has none.
Stored spring_constant(double outside_diameter, double wire_diameter, double length);

}  // namespace springrate

#endif
