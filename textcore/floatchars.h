// SPDX-License-Identifier: MIT
// The digits of a double in fixed or scientific notation at a given precision, correctly
// rounded, as std::to_chars writes them: "-" for a negative value, "." as the point, and
// in scientific notation an exponent of at least two digits after its sign ("1.50e+00").
// One implementation per standard library, chosen in CMake: floatchars.cpp with
// std::to_chars, or floatchars_snprintf.cpp with the C library's snprintf where the
// standard library has no floating to_chars.
#ifndef TEXTCORE_FLOATCHARS_H
#define TEXTCORE_FLOATCHARS_H

#include <cstddef>

namespace textcore {

// Each writes the digits of a finite value into out[0..room) and returns their count. The
// room must hold the digits and one byte more.
std::size_t fixed_chars(char* out, std::size_t room, double value, int precision);
std::size_t scientific_chars(char* out, std::size_t room, double value, int precision);

}  // namespace textcore

#endif
