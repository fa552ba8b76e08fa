// SPDX-License-Identifier: MIT
// The formula's arithmetic, done the same way on every CPU in integer arithmetic: numbers
// with a 64-bit significand rounded to nearest even, as the x87 carries the intermediate
// values of a step, their rounding to double when a step stores its result, and the
// correctly rounded powers of a double.
#ifndef SPRINGRATE_EXTENDED_H
#define SPRINGRATE_EXTENDED_H

#include <cstdint>

namespace springrate {

// significand × 2^exponent, negative when negative is set. A non-zero value has the top
// bit of its significand set; zero has a significand of 0 and keeps its sign. No value is
// infinite or NaN: the callers divide by nothing that is zero.
//
// The exponent is an int, wider than the x87's 15 bits. The formula chains at most three
// operations on doubles, whose values stay within 2^-3300 and 2^3200, far inside the x87's
// range of 2^-16445 to 2^16384: no operation meets either end of it, so none is modelled.
struct Extended {
    std::uint64_t significand;
    int exponent;
    bool negative;
};

// The finite double's value, exactly.
Extended extend(double value);

// The exact result rounded to a 64-bit significand, ties to even. A zero result is +0
// for the difference of equal values and otherwise has the sign of the exact result, as
// IEEE 754 rounding to nearest gives it. divide takes a non-zero divisor.
Extended divide(Extended dividend, Extended divisor);
Extended subtract(Extended minuend, Extended subtrahend);
Extended multiply(Extended a, Extended b);

bool is_zero(Extended value);

// The exact product and difference of two finite doubles rounded once to double, ties to
// even, as IEEE double arithmetic gives them: here also where the CPU would round them
// first to 64 bits (the x87) or keep them wider.
double product(double a, double b);
double difference(double minuend, double subtrahend);

// The value rounded to double, ties to even: subnormal where it is below the normal range,
// infinite (with its sign) where it rounds beyond the largest double.
double to_double(Extended value);

// base^exponent, exponent 1 to 4, correctly rounded to double (ties to even, subnormals,
// and infinite beyond the double range). A zero base gives a zero with the sign that
// pow gives it (negative for an odd exponent of -0).
double power(double base, int exponent);

}  // namespace springrate

#endif
