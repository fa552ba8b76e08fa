// SPDX-License-Identifier: MIT
// The table of type codes and the check of a spec that vpr and vin make, behind code_of,
// spec_matches and the typed calls. Included at the end of valueio.h; not for direct use.
#ifndef VALUEIO_DETAIL_SPEC_CHECK_H
#define VALUEIO_DETAIL_SPEC_CHECK_H

#include <climits>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "valueio/detail/conversion.h"

namespace valueio {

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
    kLong = 64,  // "l" or "L"
    kPercent = 128,
    kNewline = 256
};
// The seven letter classes, kC to kLong, make this many combinations.
constexpr unsigned kClassCombinations = kLong << 1;

// The bits of each character, looked up rather than tested one by one.
struct CharacterBits {
    std::uint16_t of[UCHAR_MAX + 1] = {};  // one per character value
};
constexpr CharacterBits character_bits() {
    CharacterBits bits;
    // The characters of each bit, in the order of the bits above.
    const char* const characters[] = {"c", "s", "di", "u", "eEfFgG", "h", "lL", "%", "\n"};
    for (unsigned bit = 0; bit < sizeof characters / sizeof characters[0]; ++bit)
        for (const char* c = characters[bit]; *c; ++c)
            bits.of[static_cast<unsigned char>(*c)] = static_cast<std::uint16_t>(1u << bit);
    return bits;
}
inline constexpr CharacterBits kCharacterBits = character_bits();
constexpr unsigned bits_of_char(char c) { return kCharacterBits.of[static_cast<unsigned char>(c)]; }

// The type code of each combination of letter classes, looked up: "h" lowers an integer
// code to its short code, and T_BAD to T_BAD_H; "l" or "L" raises T_FLOAT to T_DOUBLE and
// an integer code to its long code.
struct CodesOfClasses {
    std::int8_t of[kClassCombinations] = {};
};
constexpr CodesOfClasses codes_of_classes() {
    static_assert(T_BAD == -1, "the code a spec without a type letter gets");
    CodesOfClasses codes;
    for (unsigned seen = 0; seen < kClassCombinations; ++seen) {
        int code = -1;  // T_BAD, held as an int for the sums below
        if (seen & kC) {
            code = T_CHAR;
        } else if (seen & kS) {
            code = T_STR;
        } else {
            if (seen & kDI) code = T_INT;
            if (seen & kU) code = T_UINT;
            if (seen & kFloating) code = T_FLOAT;
            if (seen & kH) code -= T_INT - T_SHORT;
            if (seen & kLong) code += code == T_FLOAT ? T_DOUBLE - T_FLOAT : T_LONG - T_INT;
        }
        codes.of[seen] = static_cast<std::int8_t>(code);
    }
    return codes;
}
inline constexpr CodesOfClasses kCodesOfClasses = codes_of_classes();

// The type code of the letter classes seen; the bits above them are ignored.
constexpr std::int8_t code_of_classes(unsigned seen) {
    return kCodesOfClasses.of[seen & (kClassCombinations - 1)];
}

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
        unsigned bits = bits_of_char(*p);
        if (bits & ~seen & kFloating) letter = p;  // the first floating letter
        seen |= bits;
    }
    SpecScan scan;
    scan.classes = seen;
    scan.percent = (seen & kPercent) != 0;
    scan.newline = (seen & kNewline) != 0;
    scan.length = static_cast<std::size_t>(p - spec);
    scan.letter = static_cast<std::size_t>((letter ? letter : p) - spec);
    return scan;
}

}  // namespace detail

constexpr std::int8_t code_of(const char* spec) {
    return detail::code_of_classes(detail::scan_spec(spec).classes);
}

namespace detail {

// Room of the format built from a spec.
constexpr std::size_t kFormatRoom = 19;

// Whether every "%" of a text is one half of a "%%".
constexpr bool literal_text(const char* text) {
    return walk_format(
        text, false, [](const char*, const char*) { return true; },
        [](const char*, const Conversion&, const char*) { return false; });
}

// What a format holds: whether it is exactly one conversion (flags "-+ #0", width and
// precision up to kWidestField, length h, hh or l) taking the argument, plus literal text.
struct FormatShape {
    bool valid = false;
    Conversion conversion;             // the one conversion
    std::size_t begin = 0, end = 0;    // where it lies in the spec: its "%" and after its letter
    bool literal_has_e = false;        // an "e" or "E" outside the conversion
    bool literal_has_percent = false;  // a "%%" outside the conversion
    // A spec without "%" that begins with its conversion, without flags, width, precision
    // or "h" ("d", "lu\n"): the rest after end is plain text.
    bool bare = false;
};

// The shape of a spec walked as a format; one without "%" (lead_percent) is walked as if a
// "%" stood before it.
constexpr FormatShape walked_shape(const char* spec, bool lead_percent, Argument argument) {
    FormatShape shape;
    int conversions = 0;
    auto text = [&shape](const char* first, const char* last) {
        for (; first != last; ++first) {
            if (*first == '%') shape.literal_has_percent = true;
            if (*first == 'e' || *first == 'E') shape.literal_has_e = true;
        }
        return true;
    };
    auto conversion = [&](const char* after, const Conversion& c, const char* end) {
        Argument taken = Argument::Int;
        if (!argument_taken(c, taken) || taken != argument || ++conversions > 1) return false;
        shape.conversion = c;
        shape.begin = lead_percent ? 0 : static_cast<std::size_t>(after - spec) - 1;
        shape.end = static_cast<std::size_t>(end - spec);
        return true;
    };
    shape.valid = walk_format(spec, lead_percent, text, conversion) && conversions == 1;
    return shape;
}

// The result of checking a spec as vpr and vin use it.
struct SpecCheck {
    std::int8_t code = T_BAD;  // as code_of gives it
    bool usable = false;       // recognised, and renderable for every value of its type
    SpecScan scan;
    FormatShape shape;  // of a spec that holds "%", or of an integer's, text's or character's
};

// The rest of check_spec, for a spec whose built format fits: its shape, walked. Out of
// line, so that the checks of the common specs stay short.
[[gnu::noinline]] constexpr void check_format(SpecCheck& check, const char* spec) {
    FormatShape& shape = check.shape;
    const TypeCode& type = kTypeCodes[check.code];
    shape = walked_shape(spec, !check.scan.percent, type.argument);
    // A floating rendering that may show an "e" (always for e and E, for g and G depending
    // on the value, and whenever the literal text has one) is redone in engineering
    // notation, whose format ends with the trailing text: that must be literal.
    char letter = shape.conversion.letter;
    bool may_show_e = type.storage == Storage::Floating &&
                      (shape.literal_has_e || !(letter == 'f' || letter == 'F'));
    check.usable = shape.valid && (!may_show_e || literal_text(spec + check.scan.letter + 1));
}

// Whether a spec is usable, by the rules of docs/design.md, "The spec check".
// Always inline: vpr and vin make the check on every call, and a call out of line (as
// clang, and g++ below -O3, make it) returns the result through memory.
[[gnu::always_inline]] constexpr SpecCheck check_spec(const char* spec) {
    SpecCheck check;
    SpecScan& scan = check.scan;
    FormatShape& shape = check.shape;
    Conversion& c = shape.conversion;
    const char* end = spec[0] == '%' ? parse_conversion(spec + 1, c) : nullptr;
    if (end && *end == '\0') {
        // A spec that is one conversion and nothing more ("%8.3lf") is read once: its
        // letters are its length modifier and its conversion letter, and no text follows.
        using L = Conversion::Length;
        scan.classes = kPercent | bits_of_char(c.letter) |
                       (c.length == L::Long   ? kLong
                        : c.length == L::None ? 0u
                                              : kH);
        scan.percent = true;
        scan.newline = c.letter == '\n';
        scan.length = static_cast<std::size_t>(end - spec);
        scan.letter = is_floating_letter(c.letter) ? scan.length - 1 : scan.length;
        check.code = code_of_classes(scan.classes);
        if (check.code < 0) return check;
        Argument taken = Argument::Int;
        shape.valid = argument_taken(c, taken) && taken == kTypeCodes[check.code].argument;
        shape.end = scan.length;
        check.usable = shape.valid && scan.length <= kFormatRoom;
        return check;
    }
    scan = scan_spec(spec);
    check.code = code_of_classes(scan.classes);
    if (check.code < 0) return check;
    const TypeCode& type = kTypeCodes[check.code];
    if (type.storage == Storage::Floating && !scan.percent) {
        // The format built: "%.10", "l" for a double, the letter and the trailing text.
        std::size_t built = 4 + (check.code == T_DOUBLE ? 1 : 0) + (scan.length - scan.letter);
        check.usable = built <= kFormatRoom;
        return check;
    }
    // The format built: the spec, after a "%" where it has none.
    if (scan.length + (scan.percent ? 0 : 1) > kFormatRoom) return check;
    // A spec without "%" that begins with "d", "i", "u", or "l" and one of them is bare:
    // that conversion, read by its letters, and plain text after it.
    bool long_length = spec[0] == 'l';
    char letter = spec[long_length ? 1 : 0];
    shape.bare = !scan.percent && (letter == 'd' || letter == 'i' || letter == 'u');
    if (!shape.bare) {
        check_format(check, spec);
        return check;
    }
    c.letter = letter;
    if (long_length) c.length = Conversion::Length::Long;
    shape.end = long_length ? 2 : 1;
    Argument taken = Argument::Int;
    shape.valid = argument_taken(c, taken) && taken == type.argument;
    check.usable = shape.valid;
    return check;
}

// A spec whose conversion alone names one type while the whole spec names another: a
// letter of the text around the conversion changed it, as the "h" of "lf mph" makes that
// spec a float's. The conversion is the one after the first "%" that is no "%%", or for a
// spec without "%" its beginning up to its first conversion letter. Found: the conversion's
// own code and the index of the first letter outside it from which on the code differs
// (the spec's length when none does, or when the spec has no conversion).
struct ConversionAlone {
    std::int8_t code = T_BAD;
    std::size_t changed_by = 0;
};

constexpr ConversionAlone conversion_alone(const char* spec) {
    std::size_t length = 0;
    while (spec[length]) ++length;
    std::size_t begin = 0, end = 0;  // where the conversion lies
    auto first = [&](const char* after, const Conversion&, const char* last) {
        begin = static_cast<std::size_t>(after - spec) - 1;
        end = static_cast<std::size_t>(last - spec);
        return false;  // the walk ends at it
    };
    if (!walk_format(
            spec, false, [](const char*, const char*) { return true; }, first) &&
        end == 0)
        return {T_BAD, length};  // a conversion that does not parse
    for (std::size_t i = 0; i < length && end == 0; ++i)
        if (bits_of_char(spec[i]) & (kC | kS | kDI | kU | kFloating)) end = i + 1;
    if (end == 0) return {T_BAD, length};
    unsigned classes = 0;
    for (std::size_t i = begin; i < end; ++i) classes |= bits_of_char(spec[i]);
    ConversionAlone alone{code_of_classes(classes), length};
    for (std::size_t i = 0; i < length; ++i) {
        if (i >= begin && i < end) continue;
        classes |= bits_of_char(spec[i]);
        if (code_of_classes(classes) != alone.code) {
            alone.changed_by = i;
            break;
        }
    }
    return alone;
}

// Whether a value of the type code is held in a variable of type T, as the typed calls
// take it; false for a negative code.
template <typename T>
constexpr bool holds(std::int8_t code) {
    if (code < 0) return false;
    const TypeCode& type = kTypeCodes[code];
    if constexpr (std::is_same_v<T, char>) return type.storage == Storage::Character;
    else if constexpr (std::is_same_v<T, char*>) return type.storage == Storage::Text;
    else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
        return type.storage == Storage::Floating && type.width == sizeof(T);
    else if constexpr (std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::int32_t>)
        return type.storage == Storage::Signed && type.width == sizeof(T);
    else if constexpr (std::is_same_v<T, std::uint16_t> || std::is_same_v<T, std::uint32_t>)
        return type.storage == Storage::Unsigned && type.width == sizeof(T);
    else return false;
}

}  // namespace detail

template <typename T>
constexpr bool spec_matches(const char* spec) {
    detail::SpecCheck check = detail::check_spec(spec);
    return check.usable && detail::holds<T>(check.code);
}

namespace detail {

// Whether some type code is held in a T.
template <typename T>
constexpr bool typed_variable() {
    for (std::int8_t code = 0; code < kCodeCount; ++code)
        if (holds<T>(code)) return true;
    return false;
}

// The one error for a variable of a type that no spec names; for a long, which is never
// std::int32_t (it is a type of its own, and 64 bits on most systems), it names the fix.
template <typename T>
constexpr void expect_typed_variable() {
    constexpr bool is_long = std::is_same_v<T, long> || std::is_same_v<T, unsigned long>;
    static_assert(typed_variable<T>() || is_long,
                  "valueio's typed calls take char, std::int16_t, std::uint16_t, std::int32_t, "
                  "std::uint32_t, float, double or a char array of at least 40 characters");
    static_assert(!is_long,
                  "valueio's typed calls take char, std::int16_t, std::uint16_t, std::int32_t, "
                  "std::uint32_t, float, double or a char array of at least 40 characters; "
                  "for a long use std::int32_t (\"ld\"), for an unsigned long std::uint32_t "
                  "(\"lu\")");
}

// Not constexpr: a literal spec that does not fit the variable calls it while compiling,
// and the compiler's error shows the line of the call, which names the fix.
inline void refused_spec(const char*) {}

// The same for a spec whose type a letter around its conversion changed: the compiler's
// error names that letter as the template argument. Tried for each letter that counts in
// a spec's type (the letter classes above).
template <char letter>
void refused_by_letter(const char*) {}
// One line, as compilers show the line of the call that failed.
template <char... letters>
constexpr void name_the_letter(char found) {
    // clang-format off
    ((found == letters ? refused_by_letter<letters>(R"(this letter of the text around the conversion changes the spec's type: keep units out of the spec (vin takes them as its unit argument))") : void()), ...);
    // clang-format on
}

// Reads a spec for the check while compiling. A spec known only at run time cannot be read
// there, and the compiler's error then shows this function:
template <typename Spec>
constexpr const char* if_known_at_run_time_pass_it_as_valueio_runtime_spec(const Spec& spec) {
    return spec;  // a spec known only at run time is passed as valueio::runtime_spec(spec)
}

}  // namespace detail

#if VALUEIO_CHECKED_SPECS
template <typename T>
template <typename Spec, std::enable_if_t<detail::is_spec_text<Spec>, int>>
consteval SpecFor<T>::SpecFor(const Spec& given)
    : text_(detail::if_known_at_run_time_pass_it_as_valueio_runtime_spec(given)) {
    const char* spec = text_;
    // A variable of a type that no spec names meets the typed call's static_assert.
    if (!detail::typed_variable<T>()) return;
    detail::SpecCheck check = detail::check_spec(spec);
    if (check.usable && detail::holds<T>(check.code)) {
        check_ = check;
        checked_ = true;
        return;
    }
    using detail::refused_spec;
    detail::ConversionAlone alone = detail::conversion_alone(spec);
    if (spec[alone.changed_by] && detail::holds<T>(alone.code))
        detail::name_the_letter<'c', 's', 'd', 'i', 'u', 'e', 'E', 'f', 'F', 'g', 'G', 'h', 'l',
                                'L'>(spec[alone.changed_by]);
    std::int8_t code = check.code;
    // Each refusal names the spec for the variable's type, as the line that the compiler
    // shows is all that the programmer reads.
    // clang-format off
    if (!check.usable) {
        if (std::is_same_v<T, char>)          refused_spec(R"(vin and vpr refuse this spec for any variable; for a char use "c")");
        if (std::is_same_v<T, std::int16_t>)  refused_spec(R"(vin and vpr refuse this spec for any variable; for a std::int16_t use "d")");
        if (std::is_same_v<T, std::uint16_t>) refused_spec(R"(vin and vpr refuse this spec for any variable; for a std::uint16_t use "u")");
        if (std::is_same_v<T, std::int32_t>)  refused_spec(R"(vin and vpr refuse this spec for any variable; for a std::int32_t use "ld")");
        if (std::is_same_v<T, std::uint32_t>) refused_spec(R"(vin and vpr refuse this spec for any variable; for a std::uint32_t use "lu")");
        if (std::is_same_v<T, float>)         refused_spec(R"(vin and vpr refuse this spec for any variable; for a float use "f")");
        if (std::is_same_v<T, double>)        refused_spec(R"(vin and vpr refuse this spec for any variable; for a double use "lf")");
    }
    // clang-format on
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
    // A spec of another kind: a text's or a character's, an integer's for a floating
    // variable, a floating one for an integer.
    // clang-format off
    if (std::is_same_v<T, char>)          refused_spec(R"(the spec names another type than the variable's; for a char use "c")");
    if (std::is_same_v<T, std::int16_t>)  refused_spec(R"(the spec names another type than the variable's; for a std::int16_t use "d")");
    if (std::is_same_v<T, std::uint16_t>) refused_spec(R"(the spec names another type than the variable's; for a std::uint16_t use "u")");
    if (std::is_same_v<T, std::int32_t>)  refused_spec(R"(the spec names another type than the variable's; for a std::int32_t use "ld")");
    if (std::is_same_v<T, std::uint32_t>) refused_spec(R"(the spec names another type than the variable's; for a std::uint32_t use "lu")");
    if (std::is_same_v<T, float>)         refused_spec(R"(the spec names another type than the variable's; for a float use "f")");
    if (std::is_same_v<T, double>)        refused_spec(R"(the spec names another type than the variable's; for a double use "lf")");
    // clang-format on
}
#endif

}  // namespace valueio

#endif
