// SPDX-License-Identifier: MIT
// Floating numbers and their characters, both ways, as the standard library gives them:
// the digits of a double at a given precision, and the value of a number's digits. One
// implementation of each per standard library, chosen in CMake: floatchars.cpp with
// std::to_chars, or floatchars_snprintf.cpp with the C library's snprintf where the
// standard library has no floating to_chars; floatchars_read.cpp with std::from_chars, or
// floatchars_read_strtod.cpp with the C library's strtod where it has no floating
// from_chars.
#ifndef TEXTCORE_FLOATCHARS_H
#define TEXTCORE_FLOATCHARS_H

#include <cstddef>

#include "valueio/detail/conversion.h"

namespace textcore {

// Each writes the digits of a finite value into out[0..room) and returns their count, as
// std::to_chars writes them: "-" for a negative value, "." as the point, and in scientific
// notation an exponent of at least two digits after its sign ("1.50e+00"), correctly
// rounded. The room must hold the digits and one byte more.
std::size_t fixed_chars(char* out, std::size_t room, double value, int precision);
std::size_t scientific_chars(char* out, std::size_t room, double value, int precision);

// The value of the longest number at the start of [first, last), which begins with neither
// white space nor a sign: decimal, or hexadecimal with its "0x" left off, or for a decimal
// "inf" or "nan". It is correctly rounded to nearest, with "." as the point whatever the
// locale; a number beyond the range is an infinity, one below it zero. *end, when end is
// given, is where the number ends. False when there is none.
bool chars_value(const char* first, const char* last, bool hexadecimal, double& value,
                 const char** end);
bool chars_value(const char* first, const char* last, bool hexadecimal, float& value,
                 const char** end);

constexpr bool is_hex_digit(char c) {
    return valueio::detail::is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// How a number's characters [first, last) stand: the digits and points that begin them,
// where they end, where the exponent after them ends (a letter, a sign and decimal digits;
// it counts only with a digit), and the exponent (of 10, or of 2 when hexadecimal) that
// puts the point before the first non-zero digit. The exponent saturates far beyond any
// place a digit of a text can have (the text would not fit in memory), so that the sum of
// the two stays exact in sign.
struct NumberShape {
    const char* digits_end;
    const char* end;
    long long exponent;
};

inline NumberShape number_shape(const char* first, const char* last, bool hexadecimal) {
    using valueio::detail::is_digit;
    long long place = 0;  // digits before the point, from the first non-zero one
    bool seen_point = false, seen_nonzero = false;
    const char* p = first;
    for (; p < last && (*p == '.' || (hexadecimal ? is_hex_digit(*p) : is_digit(*p))); ++p) {
        if (*p == '.') {
            seen_point = true;
        } else if (seen_nonzero || *p != '0') {
            seen_nonzero = true;
            if (!seen_point) ++place;
        } else if (seen_point) {
            --place;
        }
    }
    NumberShape shape{p, p, hexadecimal ? 4 * place : place};
    const char* digits = p + 1;  // after the letter
    if (digits < last && (*digits == '+' || *digits == '-')) ++digits;
    if (p == last || digits == last || !is_digit(*digits)) return shape;
    constexpr long long kSaturated = 1000000000000000000;  // 10^18
    long long exponent = 0;
    for (; digits < last && is_digit(*digits); ++digits)
        exponent = exponent >= kSaturated / 10 ? kSaturated : exponent * 10 + (*digits - '0');
    shape.end = digits;
    shape.exponent += p[1] == '-' ? -exponent : exponent;
    return shape;
}

}  // namespace textcore

#endif
