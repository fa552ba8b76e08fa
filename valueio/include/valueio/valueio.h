// SPDX-License-Identifier: MIT
// valueio: console input and output of single values described by printf-style
// conversion specs such as "lf", "d" or "%8.3lf".
//
//     #include <cstdint>
//
//     #include <valueio/valueio.h>
//
//     int main() {
//         double od = 0;
//         std::int16_t coils = 0;
//         char material[40] = "steel";
//         valueio::vin("Outside diameter", od, "lf", 1.34, "in");  // Outside diameter [1.34 in] ?
//         valueio::vin("Coils", coils, "d", 7, "");                // Coils [7] ?
//         valueio::vin("Material", material, "s", 0, "");          // Material [steel] ?
//         valueio::vpr("OD", od, "lf\n");                          // OD = 1.34
//         valueio::vpr("Rate", 12345.678, "le\n");                 // Rate = 12.345678 E3
//         static_assert(valueio::spec_matches<std::int16_t>("d"));
//     }
//
// In this header: the typed calls, runtime_spec, spec_matches, the untyped calls (cf, ndp,
// vpr, vin) and the type codes with code_of. The machinery behind them is in detail/.
#ifndef VALUEIO_VALUEIO_H
#define VALUEIO_VALUEIO_H

// The one error before C++17, rather than the many that the header would raise there.
#if (defined(_MSVC_LANG) ? _MSVC_LANG : __cplusplus) < 201703L
#error "valueio needs C++17 or later: compile with -std=c++17 (or /std:c++17)"
#else

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "valueio/detail/typed_calls.h"
#include "valueio/export.h"

namespace valueio {

// The typed calls: vin and vpr below, for a variable of exactly the type that the spec
// names (see spec_matches), taken by reference. A variable of a type that no spec names
// does not compile.
//
// Where the compiler has consteval (C++20), a literal spec is checked while compiling, as
// std::format checks its format strings: one that does not fit the variable is an error
// that names the fix (a text's spec is not: see the text calls). A spec known only at run
// time is passed as runtime_spec(spec). That, and every spec under C++17, is checked when
// the call runs: a spec that names another type is refused as vin and vpr refuse an
// unusable one (vin prints the prompt, " [" and "VIN ERROR", reads nothing and leaves dest
// as it was; vpr prints "vpr ERROR"), and one line on standard error names the spec, the
// variable's type and the spec that fits it.
template <typename T, std::enable_if_t<detail::is_variable<T>, int> = 0>
void vin(const char* prompt, T& dest, detail::type_identity_t<SpecFor<T> > spec, double def,
         const char* unit) {
    detail::expect_typed_variable<T>();
#if VALUEIO_CHECKED_SPECS
    if (spec.check()) return vin_checked(prompt, &dest, spec.text(), def, unit, *spec.check());
#endif
    vin_value(prompt, dest, spec.text(), def, unit);
}

template <typename T, std::enable_if_t<detail::is_variable<T>, int> = 0>
void vpr(const char* label, const T& value, detail::type_identity_t<SpecFor<T> > spec) {
    detail::expect_typed_variable<T>();
#if VALUEIO_CHECKED_SPECS
    if (spec.check()) return vpr_checked(label, &value, spec.text(), *spec.check());
#endif
    vpr_value(label, value, spec.text());
}

// The room of a text for vin, its terminator included: an answer holds at most 39
// characters.
constexpr std::size_t kTextRoom = 40;

// The text calls: a char array of at least 40 characters for vin. Their spec is checked
// when the call runs: a char array converts to the untyped calls' address as well, and a
// spec that had to be converted would lose to theirs.
template <std::size_t N>
void vin(const char* prompt, char (&text)[N], const char* spec, double def, const char* unit) {
    static_assert(N >= kTextRoom, "vin reads a text into an array of at least 40 characters");
    vin_text(prompt, text, spec, def, unit);
}

template <std::size_t N>
void vpr(const char* label, const char (&text)[N], const char* spec) {
    vpr_text(label, text, spec);
}

// A spec for a typed call that is known only at run time, checked when the call runs.
constexpr RuntimeSpec runtime_spec(const char* spec) { return {spec}; }

// Whether the typed calls accept a spec for a variable of type T: char, a text (char*),
// std::int16_t (short and int codes), std::uint16_t, std::int32_t (long codes),
// std::uint32_t, float or double. True exactly when the spec names that type and vpr
// and vin can use it. For a literal spec, static_assert(spec_matches<T>("...")) catches
// a mismatch while compiling.
template <typename T>
constexpr bool spec_matches(const char* spec);

// The untyped calls take the value's address, which must designate the type that the spec
// names (16 bits for the short and int codes, 32 bits for the long codes, 40 characters for
// a text). The letters anywhere in a spec decide its type (see code_of), those of a unit
// after the conversion too: "lf psi" holds an "s" and names a text, "lf inches" a "c" and
// names a character, "lf mph" an "h" and names a float. Units therefore belong in vin's
// unit argument, not in the spec. A spec whose letters name a type is still refused when
// the format built from it is not one C conversion of that type: "Ld" and "Lu" classify as
// long codes, but "%Ld" is no C conversion, so they are refused ("ld" and "lu" are taken),
// while "Lf" renders as "lf".
//
// A refused spec prints two lines at most: "cf ERROR" when its letters name no type, then
// "VIN ERROR" (vin, after its prompt and " [") or "vpr ERROR" (vpr). No call allocates,
// throws or keeps anything between calls; each leaves the caller's floating-point
// environment as it was, reads and writes numbers with a "." whatever the process locale,
// and writes its output to the stream in one piece (beyond 1 KB in several, under the
// stream's lock), so that calls from several threads do not mix their lines. cf, ndp, vpr
// and vin are not async-signal-safe: they go through the standard streams, their locks
// and the floating-point environment, so a signal handler must not call them (one that
// interrupts a call can garble its line, or wait forever for the lock that it holds).

// Classifies a spec as code_of does; a negative result is first reported as "cf ERROR"
// on standard output.
VALUEIO_EXPORT std::int8_t cf(const char* spec);

// The fewest decimals, 0 to 9, with which the value (a float for a T_FLOAT spec, else a
// double) rendered by the spec's conversion letter and read back lies within 1e-9 of
// itself; 10 when no count does. Writes nothing; a spec that names no floating type, or
// a null value, gives 0 and reads nothing.
VALUEIO_EXPORT std::int16_t ndp(const void* value, const char* spec);

// Prints the value as "label = text", or the text alone for an empty label. A spec with
// "%" is the whole format: it must hold exactly one conversion that takes the value's type
// (flags "-+ #0", width and precision up to 39, no "*", "$" or "n") and fit 19 characters.
// Otherwise the format is "%" and the spec, and floating values get the decimals that ndp
// finds (a trailing text after the letter of at most 13 characters for a double, 14 for a
// float). When the spec holds a newline, the output line ends with one. A spec that cannot
// be used prints "vpr ERROR" (after "cf ERROR" for an unrecognised one) and nothing else;
// whether a spec is usable never depends on the value.
VALUEIO_EXPORT void vpr(const char* label, const void* value, const char* spec);

// Prompts "prompt [default unit] ? ", reads one line of standard input (at most 39
// characters are kept) and stores the value it begins with into dest, converted by the
// spec's type as the C library's sscanf reads it (hexadecimal floating numbers, inf and nan
// included). An empty or unreadable answer, or the end of input, stores the default
// (converted to dest's type; truncated toward zero for integers). For T_STR, dest holds
// the default text and receives the whole answer line when it is not empty. A spec that
// vpr would refuse prints "VIN ERROR" after the prompt and " [" (and "cf ERROR" before it
// for an unrecognised one), reads nothing and leaves dest untouched. A read interrupted by
// a signal is resumed. A read that fails stores the default as well, and leaves stdin's
// error indicator set, as the C library's own reads leave it: after vin, ferror(stdin)
// tells a failed read from an empty answer (and feof(stdin) the end of input). vin clears
// neither indicator, so one set before the call is still set after it.
// On Windows vin reads its line's bytes unchanged (CR LF and Ctrl-Z as on other systems)
// whatever stdin's mode, but for what the caller's own reads had already taken into the
// stream's buffer; from a stdin in text mode it reads nothing beyond its line, so the
// caller's reads after it still get CR LF as LF and end at a Ctrl-Z.
VALUEIO_EXPORT void vin(const char* prompt, void* dest, const char* spec, double def,
                        const char* unit);

// Type codes. Every negative code means that the spec was not recognised: T_BAD, or
// T_BAD_H for a spec whose "h" narrows no conversion (as "h" or "hx"); test the sign.
constexpr std::int8_t T_BAD = -1;
constexpr std::int8_t T_BAD_H = -3;
// The former name of T_BAD_H, kept for code written against it.
[[deprecated("T_BAD_SHORT is now T_BAD_H")]] constexpr std::int8_t T_BAD_SHORT = T_BAD_H;
constexpr std::int8_t T_CHAR = 0;
constexpr std::int8_t T_STR = 1;
constexpr std::int8_t T_SHORT = 2;
constexpr std::int8_t T_USHORT = 3;
constexpr std::int8_t T_INT = 4;
constexpr std::int8_t T_UINT = 5;
constexpr std::int8_t T_LONG = 6;
constexpr std::int8_t T_ULONG = 7;
constexpr std::int8_t T_FLOAT = 8;
constexpr std::int8_t T_DOUBLE = 9;

// The type code of a spec, by the letters it holds anywhere: "c" char, "s" text, "d"/"i"
// int, "u" unsigned, "eEfFgG" floating, then "h" narrows and "l"/"L" widens. Negative
// (T_BAD or T_BAD_H) for a spec that names no type. Usable in constant expressions.
constexpr std::int8_t code_of(const char* spec);

}  // namespace valueio

// The constant-expression machinery behind code_of, spec_matches and the typed calls'
// check while compiling.
#include "valueio/detail/spec_check.h"

#endif  // C++17
#endif
