// valueio: console input and output of single values described by printf-style
// conversion specs such as "lf", "d" or "%8.3lf".
//
//     #include <valueio/valueio.h>
//
//     double od = 0;
//     std::int16_t coils = 0;
//     char material[40] = "steel";
//     valueio::vin("Outside diameter", od, "lf", 1.34, "in");  // Outside diameter [1.34 in] ?
//     valueio::vin("Coils", coils, "d", 7, "");                // Coils [7] ?
//     valueio::vin("Material", material, "s", 0, "");          // Material [steel] ?
//     valueio::vpr("OD", od, "lf\n");                          // OD = 1.34
//     valueio::vpr("Rate", 12345.678, "le\n");                 // Rate = 12.345678 E3
//     static_assert(valueio::spec_matches<std::int16_t>("d"));
//
// A spec's letters decide the value's type (cf). The typed calls above take the variable
// itself and refuse a spec that names another type. The untyped calls take its address,
// which must designate the type that the spec names: 16 bits for the short and int codes,
// 32 bits for the long codes. Nothing is allocated, no exception is thrown and nothing is
// kept between calls. Numbers are read and written with a "." whatever the process locale.
#ifndef VALUEIO_VALUEIO_H
#define VALUEIO_VALUEIO_H

#include <cstddef>
#include <cstdint>
#include <type_traits>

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

namespace detail {
// The classes of letters that classification looks at, each as one bit.
enum : unsigned { kC = 1, kS = 2, kDI = 4, kU = 8, kFloating = 16, kH = 32, kLL = 64 };
constexpr unsigned letter_classes(const char* spec) {
    unsigned seen = 0;
    for (; *spec; ++spec) {
        switch (*spec) {
        case 'c': seen |= kC; break;
        case 's': seen |= kS; break;
        case 'd': case 'i': seen |= kDI; break;
        case 'u': seen |= kU; break;
        case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': seen |= kFloating; break;
        case 'h': seen |= kH; break;
        case 'l': case 'L': seen |= kLL; break;
        default: break;
        }
    }
    return seen;
}
}  // namespace detail

// The type code of a spec, by the letters it holds anywhere: "c" char, "s" text, "d"/"i"
// int, "u" unsigned, "eEfFgG" floating, then "h" narrows and "l"/"L" widens. Negative
// (T_BAD or -3) for a spec that names no type. Usable in constant expressions.
constexpr std::int8_t code_of(const char* spec) {
    unsigned seen = detail::letter_classes(spec);
    if (seen & detail::kC) return T_CHAR;
    if (seen & detail::kS) return T_STR;
    std::int8_t code = T_BAD;
    if (seen & detail::kDI) code = T_INT;
    if (seen & detail::kU) code = T_UINT;
    if (seen & detail::kFloating) code = T_FLOAT;
    if (seen & detail::kH) code = static_cast<std::int8_t>(code - 2);
    if (seen & detail::kLL) code = static_cast<std::int8_t>(code + (code == T_FLOAT ? 1 : 2));
    return code;
}

// Whether a spec names the type T: char, a text (char*), std::int16_t (short and int
// codes), std::uint16_t, std::int32_t (long codes), std::uint32_t, float or double.
// For a literal spec, static_assert(spec_matches<T>("...")) catches a mismatch while
// compiling; the typed calls below check the same at run time.
template <typename T>
constexpr bool spec_matches(const char* spec) {
    std::int8_t code = code_of(spec);
    if constexpr (std::is_same_v<T, char>) return code == T_CHAR;
    else if constexpr (std::is_same_v<T, char*>) return code == T_STR;
    else if constexpr (std::is_same_v<T, std::int16_t>) return code == T_SHORT || code == T_INT;
    else if constexpr (std::is_same_v<T, std::uint16_t>) return code == T_USHORT || code == T_UINT;
    else if constexpr (std::is_same_v<T, std::int32_t>) return code == T_LONG;
    else if constexpr (std::is_same_v<T, std::uint32_t>) return code == T_ULONG;
    else if constexpr (std::is_same_v<T, float>) return code == T_FLOAT;
    else if constexpr (std::is_same_v<T, double>) return code == T_DOUBLE;
    else return false;
}

// The untyped routines.

// Classifies a spec as code_of does; a negative result is first reported as "cf ERROR"
// on standard output.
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

// The typed routines: as vin and vpr, for a variable of exactly the type that the spec
// names (see spec_matches). A spec that names another type is refused as an unknown spec
// is: vin prints the prompt, " [" and "VIN ERROR", reads nothing and leaves dest as it
// was; vpr prints "vpr ERROR". A text for vin is a char array of at least 40 characters.
void vin(const char* prompt, char& dest, const char* spec, double def, const char* unit);
void vin(const char* prompt, std::int16_t& dest, const char* spec, double def, const char* unit);
void vin(const char* prompt, std::uint16_t& dest, const char* spec, double def, const char* unit);
void vin(const char* prompt, std::int32_t& dest, const char* spec, double def, const char* unit);
void vin(const char* prompt, std::uint32_t& dest, const char* spec, double def, const char* unit);
void vin(const char* prompt, float& dest, const char* spec, double def, const char* unit);
void vin(const char* prompt, double& dest, const char* spec, double def, const char* unit);

void vpr(const char* label, const char& value, const char* spec);
void vpr(const char* label, const std::int16_t& value, const char* spec);
void vpr(const char* label, const std::uint16_t& value, const char* spec);
void vpr(const char* label, const std::int32_t& value, const char* spec);
void vpr(const char* label, const std::uint32_t& value, const char* spec);
void vpr(const char* label, const float& value, const char* spec);
void vpr(const char* label, const double& value, const char* spec);

namespace detail {
void vin_text(const char* prompt, char* text, const char* spec, double def, const char* unit);
void vpr_text(const char* label, const char* text, const char* spec);
}  // namespace detail

template <std::size_t N>
void vin(const char* prompt, char (&text)[N], const char* spec, double def, const char* unit) {
    static_assert(N >= 40, "vin reads a text into an array of at least 40 characters");
    detail::vin_text(prompt, text, spec, def, unit);
}

template <std::size_t N>
void vpr(const char* label, const char (&text)[N], const char* spec) {
    detail::vpr_text(label, text, spec);
}

}  // namespace valueio

#endif
