// SPDX-License-Identifier: MIT
// One printf conversion, read the one way that both the spec check of valueio.h and the
// module's formatter read it: flags "-+ #0", a decimal width, a decimal precision, the
// length modifiers hh, h and l, and the letter. Part of valueio.h; not for direct use.
#ifndef VALUEIO_DETAIL_CONVERSION_H
#define VALUEIO_DETAIL_CONVERSION_H

#include <cstdint>

namespace valueio::detail {

// The C argument type that a conversion takes: what the formatter is handed.
enum class Argument : std::uint8_t { Int, UInt, Long, ULong, Double, Text };

// The widest width or precision a conversion may give. The working arrays of the module
// and of the formatter, which renders only formats that come from specs and the module's
// own, are sized by it.
constexpr int kWidestField = 39;
// The integer digits of the largest double in fixed notation (1.8e308).
constexpr int kLargestIntegerDigits = 309;

struct Conversion {
    bool left = false;   // '-': pad on the right
    bool plus = false;   // '+': always a sign
    bool space = false;  // ' ': a blank where a plus sign would go
    bool alt = false;    // '#': keep the decimal point (and, for g, the trailing zeros)
    bool zero = false;   // '0': pad with zeros after the sign
    int width = -1;      // -1 when none is given
    int precision = -1;  // -1 when none is given; "." alone gives 0
    enum class Length : std::uint8_t { None, Char, Short, Long } length = Length::None;
    char letter = 0;
};

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
// Whether a letter is one of the floating conversions'.
constexpr bool is_floating_letter(char c) {
    return c == 'e' || c == 'E' || c == 'f' || c == 'F' || c == 'g' || c == 'G';
}

// Reads a decimal field of at most kWidestField, checked digit by digit so that no field
// can overflow. Returns the position after it, or nullptr when it is wider.
constexpr const char* parse_field(const char* p, int& value) {
    value = 0;
    for (; is_digit(*p); ++p)
        if ((value = value * 10 + (*p - '0')) > kWidestField) return nullptr;
    return p;
}

// Parses one conversion that starts right after its "%". Returns the position after the conversion
// letter, or nullptr for anything outside the set above ("*", "$", a field too wide, a missing
// letter).
constexpr const char* parse_conversion(const char* p, Conversion& c) {
    for (;; ++p) {
        switch (*p) {
        case '-': c.left = true; continue;
        case '+': c.plus = true; continue;
        case ' ': c.space = true; continue;
        case '#': c.alt = true; continue;
        case '0': c.zero = true; continue;
        default: break;
        }
        break;
    }
    if (is_digit(*p) && !(p = parse_field(p, c.width))) return nullptr;
    if (*p == '.' && !(p = parse_field(p + 1, c.precision))) return nullptr;
    if (*p == 'h') {
        c.length = Conversion::Length::Short;
        if (*++p == 'h') {
            ++p;
            c.length = Conversion::Length::Char;
        }
    } else if (*p == 'l') {
        ++p;
        c.length = Conversion::Length::Long;
    }
    if (*p == '\0') return nullptr;
    c.letter = *p;
    return p + 1;
}

// The argument that a parsed conversion takes; false for a letter outside d i u c s e E f F
// g G and for a combination whose behaviour C leaves undefined ("%#d", "%.3c", "%hf",
// "%lc", "%05s"). Always inline: the spec check asks it on every call of vpr and vin.
[[gnu::always_inline]] constexpr bool argument_taken(const Conversion& c, Argument& argument) {
    using L = Conversion::Length;
    switch (c.letter) {
    case 'd':
    case 'i': argument = c.length == L::Long ? Argument::Long : Argument::Int; return !c.alt;
    case 'u': argument = c.length == L::Long ? Argument::ULong : Argument::UInt; return !c.alt;
    case 'c':
        argument = Argument::Int;
        return c.length == L::None && c.precision < 0 && !c.plus && !c.space && !c.alt && !c.zero;
    case 's':
        argument = Argument::Text;
        return c.length == L::None && !c.plus && !c.space && !c.alt && !c.zero;
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G': argument = Argument::Double; return c.length == L::None || c.length == L::Long;
    default: return false;
    }
}

// The one walk of a format, shared by the spec check and the formatter: from p on, each
// run of literal text goes to text(first, last), a "%%" ending its run with one "%" (the
// one shown), and each conversion to conversion(after, c, end), with after right after its
// "%" and end right after its letter. With at_conversion the walk starts inside a
// conversion, as if a "%" stood before p. Returns false at once when a conversion does not
// parse or a callback returns false; true at the end of the format.
template <typename Text, typename Convert>
constexpr bool walk_format(const char* p, bool at_conversion, Text&& text, Convert&& conversion) {
    while (at_conversion || *p) {
        if (at_conversion) {
            at_conversion = false;
            Conversion c;
            const char* end = parse_conversion(p, c);
            if (!end || !conversion(p, c, end)) return false;
            p = end;
            continue;
        }
        const char* first = p;
        while (*p && *p != '%') ++p;
        if (*p == '%' && p[1] == '%') {
            if (!text(first, p + 1)) return false;
            p += 2;
            continue;
        }
        if (p > first && !text(first, p)) return false;
        if (*p == '%') {
            ++p;
            at_conversion = true;
        }
    }
    return true;
}

}  // namespace valueio::detail

#endif
