// valueio: console input and output of single values described by printf-style
// conversion specs such as "lf", "d" or "%8.3lf".
//
//     double od;
//     valueio::vin("Outside diameter", &od, "lf", 1.34, "in");
//         // shows "Outside diameter [1.34 in] ? " and reads one line
//     valueio::vpr("OD", &od, "lf\n");    // prints "OD = 1.34" and a newline
//
// A spec's letters decide the value's type (cf). The value is passed by address and must
// have the width that its type code names: 16 bits for the short and int codes, 32 bits
// for the long codes. Nothing is allocated, no exception is thrown and nothing is kept
// between calls. Numbers are read and written with a "." whatever the process locale.
#ifndef VALUEIO_VALUEIO_H
#define VALUEIO_VALUEIO_H

#include <cstdint>

namespace valueio {

// Type codes. Every negative code means that the spec was not recognised.
constexpr std::int8_t T_BAD = -1;
constexpr std::int8_t T_CHAR = 0;    // char                                 read with %c
constexpr std::int8_t T_STR = 1;     // text buffer of at least 40 chars     the whole line
constexpr std::int8_t T_SHORT = 2;   // std::int16_t                         %hd
constexpr std::int8_t T_USHORT = 3;  // std::uint16_t                        %hu
constexpr std::int8_t T_INT = 4;     // std::int16_t                         %d
constexpr std::int8_t T_UINT = 5;    // std::uint16_t                        %u
constexpr std::int8_t T_LONG = 6;    // std::int32_t                         %ld
constexpr std::int8_t T_ULONG = 7;   // std::uint32_t                        %lu
constexpr std::int8_t T_FLOAT = 8;   // float                                %e %f %g ...
constexpr std::int8_t T_DOUBLE = 9;  // double                               %le %lf %lg ...

// Classifies a spec by the letters it holds anywhere: "c" char, "s" text, "d"/"i" int,
// "u" unsigned, "eEfFgG" floating, then "h" narrows and "l"/"L" widens. A negative result
// (T_BAD or -3) is first reported as "cf ERROR" on standard output.
std::int8_t cf(const char* spec);

// The fewest decimals, 0 to 9, with which the value (a float for a T_FLOAT spec, else a
// double) rendered by the spec's conversion letter and read back lies within 1e-9 of
// itself; 10 when no count does. Writes nothing; a spec that names no floating type, or
// a null value, gives 0 and reads nothing.
std::int16_t ndp(const void* value, const char* spec);

// Prints the value as "label = text", or the text alone for an empty label. A spec with
// "%" is the whole format: it must hold exactly one conversion that takes the value's type
// (flags "-+ #0", width and precision up to 39, no "*", "$" or "n") and fit 19 characters.
// Otherwise the format is "%" and the spec, and floating values get the decimals that ndp
// finds. When the spec holds a newline, the output line ends with one. A spec that cannot
// be used prints "vpr ERROR" and nothing else.
void vpr(const char* label, const void* value, const char* spec);

// Prompts "prompt [default unit] ? ", reads one line of standard input (at most 39
// characters are kept) and stores the value it begins with into dest, converted by the
// spec's type. An empty or unreadable answer, or the end of input, stores the default
// (converted to dest's type; truncated toward zero for integers). For T_STR, dest holds
// the default text and receives the whole answer line when it is not empty. An
// unrecognised spec prints "VIN ERROR", reads nothing and leaves dest untouched.
void vin(const char* prompt, void* dest, const char* spec, double def, const char* unit);

}  // namespace valueio

#endif
