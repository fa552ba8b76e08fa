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
// The letters anywhere in a spec decide its type (cf), including letters of a unit written
// after the conversion: "lf psi" and "lf lbs" hold an "s" and name a text, "lf inches"
// holds a "c" and names a character, "lf mph" holds an "h" and names a float. Units
// therefore belong in vin's unit argument, not in the spec. The typed calls take the
// variable itself and refuse a spec that names another type; the untyped calls take its
// address, which must designate the type that the spec names (16 bits for the short and
// int codes, 32 bits for the long codes, 40 characters for a text).
//
// A refused spec prints two lines at most: "cf ERROR" when its letters name no type, then
// "VIN ERROR" (vin, after its prompt and " [") or "vpr ERROR" (vpr). Nothing is allocated,
// no exception is thrown, nothing is kept between calls, the caller's floating-point
// environment is left as it was, and numbers are read and written with a "." whatever the
// process locale. Each call writes its output to the stream in one piece (beyond 1 KB in
// several, under the stream's lock), so calls from several threads do not mix their lines.
#ifndef VALUEIO_VALUEIO_H
#define VALUEIO_VALUEIO_H

#include <climits>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "valueio/detail/conversion.h"
#include "valueio/export.h"

namespace valueio {

// Type codes. Every negative code means that the spec was not recognised: T_BAD, or
// T_BAD_SHORT for a spec whose "h" narrows no conversion (as "h" or "hx"); test the sign.
constexpr std::int8_t T_BAD = -1;
constexpr std::int8_t T_BAD_SHORT = -3;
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

namespace detail {

// How a code's value is held by the caller.
enum class Storage : std::uint8_t { Character, Text, Signed, Unsigned, Floating };

struct TypeCode {
    Storage storage;
    std::uint8_t width;  // bytes of the caller's value; 0 for a text
    Argument argument;   // what the formatter is handed for it
    const char* scan;    // how an answer is read: a scanf conversion, before the letter for floats
    bool grouped;        // commas between groups of three integer digits
};

// One row per type code, in code order; every part of the module reads this table.
// Columns: storage, width, argument, scan, grouped.
inline constexpr TypeCode kTypeCodes[] = {
    {Storage::Character, 1, Argument::Int,    "%c",    false}, // T_CHAR
    {Storage::Text,      0, Argument::Text,   nullptr, false}, // T_STR: the whole line
    {Storage::Signed,    2, Argument::Int,    "%lld",  false}, // T_SHORT
    {Storage::Unsigned,  2, Argument::UInt,   "%llu",  false}, // T_USHORT
    {Storage::Signed,    2, Argument::Int,    "%lld",  true }, // T_INT
    {Storage::Unsigned,  2, Argument::UInt,   "%llu",  true }, // T_UINT
    {Storage::Signed,    4, Argument::Long,   "%lld",  true }, // T_LONG
    {Storage::Unsigned,  4, Argument::ULong,  "%llu",  true }, // T_ULONG
    {Storage::Floating,  4, Argument::Double, "%",     true }, // T_FLOAT, widened to double
    {Storage::Floating,  8, Argument::Double, "%l",    true }, // T_DOUBLE
};
constexpr std::int8_t kCodeCount =
    static_cast<std::int8_t>(sizeof kTypeCodes / sizeof kTypeCodes[0]);

// The classes of letters that classification looks at, and the other characters that
// matter in a spec, each as one bit.
enum : unsigned {
    kC = 1,
    kS = 2,
    kDI = 4,
    kU = 8,
    kFloating = 16,
    kH = 32,
    kLL = 64,
    kPercent = 128,
    kNewline = 256
};

constexpr bool is_floating_letter(char c) {
    return c == 'e' || c == 'E' || c == 'f' || c == 'F' || c == 'g' || c == 'G';
}

// The bits of each character, looked up rather than tested one by one.
struct CharacterBits {
    std::uint16_t of[UCHAR_MAX + 1] = {};  // one per character value
};
constexpr CharacterBits character_bits() {
    CharacterBits bits;
    auto set = [&bits](const char* characters, unsigned bit) {
        for (; *characters; ++characters)
            bits.of[static_cast<unsigned char>(*characters)] = static_cast<std::uint16_t>(bit);
    };
    set("c", kC);
    set("s", kS);
    set("di", kDI);
    set("u", kU);
    set("eEfFgG", kFloating);
    set("h", kH);
    set("lL", kLL);
    set("%", kPercent);
    set("\n", kNewline);
    return bits;
}
inline constexpr CharacterBits kCharacterBits = character_bits();

// What one pass over a spec finds: its letter classes, whether it holds "%" or a newline,
// its length, and where its conversion letter (its first e, E, f, F, g or G) stands
// (at length when there is none).
struct SpecScan {
    unsigned classes = 0;
    bool percent = false;
    bool newline = false;
    std::size_t length = 0;
    std::size_t letter = 0;
};

constexpr SpecScan scan_spec(const char* spec) {
    unsigned seen = 0;
    const char* p = spec;
    const char* letter = nullptr;
    for (; *p; ++p) {
        unsigned bits = kCharacterBits.of[static_cast<unsigned char>(*p)];
        if (bits & ~seen & kFloating) letter = p;  // the first floating letter
        seen |= bits;
    }
    SpecScan scan;
    scan.classes = seen & ~(kPercent | kNewline);
    scan.percent = (seen & kPercent) != 0;
    scan.newline = (seen & kNewline) != 0;
    scan.length = static_cast<std::size_t>(p - spec);
    scan.letter = static_cast<std::size_t>((letter ? letter : p) - spec);
    return scan;
}

// The type code of a spec's letter classes, worked out.
// "h" lowers an integer code to its short code, and T_BAD to T_BAD_SHORT; "l" or "L" raises
// T_FLOAT to T_DOUBLE and an integer code to its long code.
constexpr std::int8_t code_of_classes_worked_out(unsigned seen) {
    if (seen & kC) return T_CHAR;
    if (seen & kS) return T_STR;
    std::int8_t code = T_BAD;
    if (seen & kDI) code = T_INT;
    if (seen & kU) code = T_UINT;
    if (seen & kFloating) code = T_FLOAT;
    if (seen & kH) code = static_cast<std::int8_t>(code - (T_INT - T_SHORT));
    if (seen & kLL)
        code = static_cast<std::int8_t>(code +
                                        (code == T_FLOAT ? T_DOUBLE - T_FLOAT : T_LONG - T_INT));
    return code;
}

// The same for every combination of the seven letter classes, looked up.
// The seven letter-class bits, kC to kLL, make this many combinations.
constexpr unsigned kClassCombinations = kLL << 1;
struct CodesOfClasses {
    std::int8_t of[kClassCombinations] = {};
};
constexpr CodesOfClasses codes_of_classes() {
    CodesOfClasses codes;
    for (unsigned seen = 0; seen < kClassCombinations; ++seen)
        codes.of[seen] = code_of_classes_worked_out(seen);
    return codes;
}
inline constexpr CodesOfClasses kCodesOfClasses = codes_of_classes();

constexpr std::int8_t code_of_classes(unsigned seen) {
    return kCodesOfClasses.of[seen & (kClassCombinations - 1)];
}

}  // namespace detail

// The type code of a spec, by the letters it holds anywhere: "c" char, "s" text, "d"/"i"
// int, "u" unsigned, "eEfFgG" floating, then "h" narrows and "l"/"L" widens. Negative
// (T_BAD or T_BAD_SHORT) for a spec that names no type. Usable in constant expressions.
constexpr std::int8_t code_of(const char* spec) {
    return detail::code_of_classes(detail::scan_spec(spec).classes);
}

namespace detail {

// Room of the format built from a spec.
constexpr std::size_t kFormatRoom = 19;
// The engineering format puts "%.10lf E%-d" before the trailing text.
constexpr std::size_t kEngineeringLead = 11;

constexpr std::size_t length_of(const char* text) {
    std::size_t n = 0;
    while (text[n]) ++n;
    return n;
}
// The spec's conversion letter: its first e, E, f, F, g or G; nullptr when there is none.
constexpr const char* conversion_letter(const char* spec) {
    for (; *spec; ++spec)
        if (is_floating_letter(*spec)) return spec;
    return nullptr;
}
// Whether every "%" of a text is one half of a "%%".
constexpr bool literal_text(const char* text) {
    for (; *text; ++text)
        if (*text == '%' && *++text != '%') return false;
    return true;
}

// What a format holds: whether it is exactly one conversion (flags "-+ #0", width and
// precision up to kWidestField, length h, hh or l) taking the argument, plus literal text.
struct FormatShape {
    bool valid = false;
    Conversion conversion;             // the one conversion
    std::size_t begin = 0, end = 0;    // where it lies in the spec: its "%" and after its letter
    bool literal_has_e = false;        // an "e" or "E" outside the conversion
    bool literal_has_percent = false;  // a "%%" outside the conversion
};

constexpr FormatShape shape_of(const char* spec, bool lead_percent, Argument argument) {
    FormatShape shape;
    int conversions = 0;
    const char* p = spec;
    bool at_conversion = lead_percent;  // right after a "%"
    while (at_conversion || *p) {
        if (!at_conversion) {
            char c = *p++;
            if (c == '%') {
                if (*p == '%') {
                    ++p;
                    shape.literal_has_percent = true;
                } else {
                    at_conversion = true;
                }
            } else if (c == 'e' || c == 'E') {
                shape.literal_has_e = true;
            }
            continue;
        }
        at_conversion = false;
        const char* begin = lead_percent && conversions == 0 && p == spec ? p : p - 1;
        Conversion conversion;
        Argument taken = Argument::Int;
        p = parse_conversion(p, conversion);
        if (!p || !argument_taken(conversion, taken) || taken != argument) return shape;
        if (++conversions > 1) return shape;
        shape.conversion = conversion;
        shape.begin = static_cast<std::size_t>(begin - spec);
        shape.end = static_cast<std::size_t>(p - spec);
    }
    shape.valid = conversions == 1;
    return shape;
}

// The result of checking a spec as vpr and vin use it.
struct SpecCheck {
    std::int8_t code;  // as code_of gives it
    bool usable;       // recognised, and renderable for every value of its type
    SpecScan scan;
    FormatShape shape;  // of a spec that holds "%", once found usable
};

// A spec is usable when the format built from it holds one conversion that takes the
// code's argument and fits its room whatever the value: a floating spec without "%" is
// judged with the widest count of decimals, ten, and a trailing text that could reach the
// engineering format must be plain text.
constexpr SpecCheck check_spec(const char* spec) {
    SpecScan scan = scan_spec(spec);
    std::int8_t code = code_of_classes(scan.classes);
    if (code < 0 || code >= kCodeCount) return {code, false, scan, {}};
    const TypeCode& type = kTypeCodes[code];
    if (type.storage == Storage::Floating && !scan.percent) {
        // "%.10", "l" for a double, the letter and the trailing text.
        std::size_t built = 4 + (code == T_DOUBLE ? 1 : 0) + (scan.length - scan.letter);
        return {code, built <= kFormatRoom, scan, {}};
    }
    if (scan.length + (scan.percent ? 0 : 1) > kFormatRoom) return {code, false, scan, {}};
    if (!scan.percent && type.storage != Storage::Floating) {
        // "%" and a spec that begins with its letter, or "l" and its letter, as "d" or
        // "lu": the conversion has no flags, width or precision, and the rest is text.
        bool long_length = spec[0] == 'l';
        char letter = spec[long_length ? 1 : 0];
        if (letter == 'd' || letter == 'i' || letter == 'u') {
            Conversion conversion;
            conversion.letter = letter;
            if (long_length) conversion.length = Conversion::Length::Long;
            Argument taken = Argument::Int;
            return {code, argument_taken(conversion, taken) && taken == type.argument, scan, {}};
        }
    }
    FormatShape shape = shape_of(spec, !scan.percent, type.argument);
    if (!shape.valid) return {code, false, scan, shape};
    if (type.storage == Storage::Floating) {
        // The rendering shows an "e" (and is redone in engineering notation) always for
        // e and E, for g and G depending on the value, and whenever the literal text has
        // one; the trailing text then ends the engineering format.
        char letter = shape.conversion.letter;
        bool may_show_e = shape.literal_has_e || !(letter == 'f' || letter == 'F');
        if (may_show_e && !literal_text(spec + scan.letter + 1)) return {code, false, scan, shape};
    }
    return {code, true, scan, shape};
}

// The storage and width of a variable's type, for the typed calls.
template <typename T>
constexpr bool stored_as(Storage storage, std::uint8_t width) {
    if constexpr (std::is_same_v<T, char>) return storage == Storage::Character;
    else if constexpr (std::is_same_v<T, char*>) return storage == Storage::Text;
    else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
        return storage == Storage::Floating && width == sizeof(T);
    else if constexpr (std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::int32_t>)
        return storage == Storage::Signed && width == sizeof(T);
    else if constexpr (std::is_same_v<T, std::uint16_t> || std::is_same_v<T, std::uint32_t>)
        return storage == Storage::Unsigned && width == sizeof(T);
    else return false;
}

}  // namespace detail

// Whether the typed calls accept a spec for a variable of type T: char, a text (char*),
// std::int16_t (short and int codes), std::uint16_t, std::int32_t (long codes),
// std::uint32_t, float or double. True exactly when the spec names that type and vpr
// and vin can use it. For a literal spec, static_assert(spec_matches<T>("...")) catches
// a mismatch while compiling.
template <typename T>
constexpr bool spec_matches(const char* spec) {
    detail::SpecCheck check = detail::check_spec(spec);
    return check.usable && detail::stored_as<T>(detail::kTypeCodes[check.code].storage,
                                                detail::kTypeCodes[check.code].width);
}

// The untyped routines.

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
// a signal is resumed.
VALUEIO_EXPORT void vin(const char* prompt, void* dest, const char* spec, double def,
                        const char* unit);

// The typed routines: as vin and vpr, for a variable of exactly the type that the spec
// names (see spec_matches). A text for vin is a char array of at least 40 characters; a
// variable of a type that no spec names does not compile.
//
// Where the compiler has consteval (C++20), a literal spec is checked while compiling, as
// std::format checks its format strings: one that does not fit the variable is an error
// that names the fix (a text's spec is not: see the text calls below). A spec known only
// at run time is passed as runtime_spec(spec). That, and every spec under C++17, is
// checked when the call runs: a spec that names another type is refused as an unknown
// spec is (vin prints the prompt, " [" and "VIN ERROR", reads nothing and leaves dest as
// it was; vpr prints "vpr ERROR").
#if defined(__cpp_consteval) || \
    (defined(__clang__) && __clang_major__ >= 14 && __cplusplus >= 202002L)
#define VALUEIO_CHECKED_SPECS 1  // clang 14 to 16 have consteval but do not announce it
#else
#define VALUEIO_CHECKED_SPECS 0
#endif

// A spec for a typed call that is checked when the call runs.
struct RuntimeSpec {
    const char* text;
    constexpr operator const char*() const { return text; }  // for the text calls
};
constexpr RuntimeSpec runtime_spec(const char* spec) { return {spec}; }

namespace detail {

// Whether a type code's storage names T.
template <typename T>
constexpr bool typed_variable() {
    for (const TypeCode& type : kTypeCodes)
        if (stored_as<T>(type.storage, type.width)) return true;
    return false;
}

// The one error for a variable of a type that no spec names.
template <typename T>
constexpr void expect_typed_variable() {
    static_assert(typed_variable<T>(),
                  "valueio's typed calls take char, std::int16_t, std::uint16_t, std::int32_t, "
                  "std::uint32_t, float, double or a char array of at least 40 characters");
}

// Not constexpr: a literal spec that does not fit the variable calls it while compiling,
// and the compiler's error shows the line of the call, which names the fix.
inline void refused_spec(const char*) {}

}  // namespace detail

// The spec of a typed call for a variable of type T.
template <typename T>
class SpecFor {
public:
#if VALUEIO_CHECKED_SPECS
    consteval SpecFor(const char* spec) : text_(spec) {
        // A variable of a type that no spec names meets the typed call's static_assert.
        if (!detail::typed_variable<T>() || spec_matches<T>(spec)) return;
        using detail::refused_spec;
        detail::SpecCheck check = detail::check_spec(spec);
        std::int8_t code = check.code;
        if (!check.usable) refused_spec("vin and vpr refuse this spec for any variable");
        if (std::is_same_v<T, std::int32_t> && (code == T_SHORT || code == T_INT))
            refused_spec(R"(use std::int16_t for "d", or "ld" for a 32-bit int)");
        if (std::is_same_v<T, std::uint32_t> && (code == T_USHORT || code == T_UINT))
            refused_spec(R"(use std::uint16_t for "u", or "lu" for a 32-bit unsigned int)");
        if (std::is_same_v<T, std::int16_t> && code == T_LONG)
            refused_spec(R"(use std::int32_t for "ld", or "d" for a 16-bit int)");
        if (std::is_same_v<T, std::uint16_t> && code == T_ULONG)
            refused_spec(R"(use std::uint32_t for "lu", or "u" for a 16-bit unsigned int)");
        if (std::is_same_v<T, float> && code == T_DOUBLE)
            refused_spec(R"(use double for "lf", or "f" for a float)");
        if (std::is_same_v<T, double> && code == T_FLOAT)
            refused_spec(R"(use float for "f", or "lf" for a double)");
        refused_spec("the spec names another type than the variable's");
    }
#else
    constexpr SpecFor(const char* spec) : text_(spec) {}
#endif
    constexpr SpecFor(RuntimeSpec spec) : text_(spec.text) {}
    constexpr const char* text() const { return text_; }

private:
    const char* text_;
};

namespace detail {

// What the typed templates take: not a pointer, an array or nullptr, which go to the
// untyped calls and the text calls.
template <typename T>
constexpr bool is_variable =
    !std::is_pointer_v<T> && !std::is_array_v<T> && !std::is_null_pointer_v<T>;
// T deduced from the variable alone.
template <typename T>
struct Identity {
    using type = T;
};
template <typename T>
using SpecOf = typename Identity<SpecFor<T>>::type;

}  // namespace detail

// The out-of-line halves of the typed calls, which check the spec when the call runs. The
// library holds them for the seven types above; the text calls check the array's size
// while compiling and then call vin_text and vpr_text.
template <typename T>
VALUEIO_EXPORT void vin_value(const char* prompt, T& dest, const char* spec, double def,
                              const char* unit);
template <typename T>
VALUEIO_EXPORT void vpr_value(const char* label, const T& value, const char* spec);
VALUEIO_EXPORT void vin_text(const char* prompt, char* text, const char* spec, double def,
                             const char* unit);
VALUEIO_EXPORT void vpr_text(const char* label, const char* text, const char* spec);

template <typename T, std::enable_if_t<detail::is_variable<T>, int> = 0>
void vin(const char* prompt, T& dest, detail::SpecOf<T> spec, double def, const char* unit) {
    detail::expect_typed_variable<T>();
    vin_value(prompt, dest, spec.text(), def, unit);
}

template <typename T, std::enable_if_t<detail::is_variable<T>, int> = 0>
void vpr(const char* label, const T& value, detail::SpecOf<T> spec) {
    detail::expect_typed_variable<T>();
    vpr_value(label, value, spec.text());
}

// A text's spec is checked when the call runs: a char array converts to the untyped
// calls' address as well, and a spec that had to be converted would lose to theirs.
template <std::size_t N>
void vin(const char* prompt, char (&text)[N], const char* spec, double def, const char* unit) {
    static_assert(N >= 40, "vin reads a text into an array of at least 40 characters");
    vin_text(prompt, text, spec, def, unit);
}

template <std::size_t N>
void vpr(const char* label, const char (&text)[N], const char* spec) {
    vpr_text(label, text, spec);
}

}  // namespace valueio

#endif
