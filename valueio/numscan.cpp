// SPDX-License-Identifier: MIT
// Which characters belong to a number is decided here as glibc's scanf decides it; their
// value is the standard library's (textcore/floatchars.h), correctly rounded. So the same
// answer gives the same value on every platform and in every locale.
#include "valueio/numscan.h"

#include <cstring>
#include <limits>

#include "textcore/floatchars.h"

namespace valueio::detail {
namespace {

using textcore::is_hex_digit;

// The C locale's white space and letters (its digits are is_digit's and is_hex_digit's).
bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether the text begins with the word, in either case.
bool begins_with(const char* text, const char* word) {
    for (; *word; ++text, ++word)
        if (lower(*text) != *word) return false;
    return true;
}

const char* skip_space(const char* text) {
    while (is_space(*text)) ++text;
    return text;
}

// ---- Integers: "%lld" and "%llu" ----

// A sign, then decimal digits; the magnitude saturates at the largest unsigned value.
struct Integer {
    bool found;
    bool negative;
    bool overflow;
    unsigned long long magnitude;
};

Integer integer_text(const char* text) {
    Integer n{false, false, false, 0};
    const char* p = skip_space(text);
    if (*p == '+' || *p == '-') n.negative = *p++ == '-';
    constexpr unsigned long long kMax = std::numeric_limits<unsigned long long>::max();
    for (; is_digit(*p); ++p) {
        n.found = true;
        unsigned digit = static_cast<unsigned>(*p - '0');
        if (n.magnitude > (kMax - digit) / 10) n.overflow = true;
        else n.magnitude = n.magnitude * 10 + digit;
    }
    return n;
}

// ---- Floating numbers: "%e", "%f", "%g" and their kin ----

enum class Kind { None, Decimal, Hexadecimal, Infinity, NotANumber };

// What scanf's floating conversions take after the blanks. scanf reads one character at a
// time and puts back only the last, so it commits to what it has begun: "inf" and "nan" in
// either case, "infinity" once "infi" is read (so "infinit" is no number), and otherwise
// the longest run of digits with one point, then, after at least one digit, an exponent
// letter (e, or p after "0x"), a sign right after it and decimal digits. A run with no
// character after the sign, or "0x" with nothing after it, is no number. The run may end
// in what is not yet a number ("1e+", "5."); its value is that of its longest beginning
// that is one.
struct Floating {
    Kind kind;
    bool negative;
    const char* first;  // the digits: after the sign, and after "0x" when hexadecimal
    const char* last;
};

// Where the run of digits at p ends, hexadecimal or decimal.
const char* digits_end(const char* p, bool hexadecimal) {
    if (hexadecimal)
        while (is_hex_digit(*p)) ++p;
    else
        while (is_digit(*p)) ++p;
    return p;
}

Floating floating_text(const char* text) {
    Floating f{Kind::None, false, nullptr, nullptr};
    const char* p = skip_space(text);
    if (*p == '+' || *p == '-') f.negative = *p++ == '-';
    if (lower(*p) == 'n') {
        if (begins_with(p, "nan")) f.kind = Kind::NotANumber;
        return f;
    }
    if (lower(*p) == 'i') {
        bool whole = begins_with(p, "inf") && (lower(p[3]) != 'i' || begins_with(p, "infinity"));
        if (whole) f.kind = Kind::Infinity;
        return f;
    }
    bool hexadecimal = *p == '0' && lower(p[1]) == 'x';
    const char* mantissa = hexadecimal ? p + 2 : p;
    p = digits_end(mantissa, hexadecimal);
    bool digit = p != mantissa;
    if (*p == '.') {
        const char* fraction = p + 1;
        p = digits_end(fraction, hexadecimal);
        digit = digit || p != fraction;
    }
    if (digit && lower(*p) == (hexadecimal ? 'p' : 'e')) {
        ++p;
        if (*p == '+' || *p == '-') ++p;
        p = digits_end(p, false);
    }
    if (p == mantissa) return f;
    f.kind = hexadecimal ? Kind::Hexadecimal : Kind::Decimal;
    f.first = mantissa;
    f.last = p;
    return f;
}

template <typename T>
bool scan_real(const char* text, T& value) {
    Floating f = floating_text(text);
    T v{};
    switch (f.kind) {
    case Kind::None: return false;
    case Kind::Infinity: v = std::numeric_limits<T>::infinity(); break;
    case Kind::NotANumber: v = std::numeric_limits<T>::quiet_NaN(); break;
    case Kind::Decimal:
        if (!textcore::chars_value(f.first, f.last, false, v, nullptr)) return false;
        break;
    case Kind::Hexadecimal:
        // "0x" followed by no hexadecimal digit ("0x.") is the 0 before the x.
        if (!textcore::chars_value(f.first, f.last, true, v, nullptr)) v = T(0);
        break;
    }
    value = f.negative ? -v : v;
    return true;
}

// Whether the conversion is "%", then the given length modifier, then a floating letter.
bool floating_conversion(const char* conversion, const char* length) {
    if (*conversion++ != '%') return false;
    for (; *length; ++length)
        if (*conversion++ != *length) return false;
    char letter = *conversion++;
    return is_floating_letter(letter) && *conversion == '\0';
}

}  // namespace

// Saturates as strtoll does.
bool scan(const char* text, const char* conversion, long long& value) {
    if (std::strcmp(conversion, "%lld") != 0) return false;
    Integer n = integer_text(text);
    if (!n.found) return false;
    constexpr unsigned long long kLargest = std::numeric_limits<long long>::max();
    if (!n.negative) {
        value = n.overflow || n.magnitude > kLargest ? static_cast<long long>(kLargest)
                                                     : static_cast<long long>(n.magnitude);
    } else if (n.overflow || n.magnitude > kLargest + 1) {
        value = std::numeric_limits<long long>::min();
    } else {
        value = static_cast<long long>(0ULL - n.magnitude);  // two's complement
    }
    return true;
}

// Negates after a minus sign and saturates, as strtoull does.
bool scan(const char* text, const char* conversion, unsigned long long& value) {
    if (std::strcmp(conversion, "%llu") != 0) return false;
    Integer n = integer_text(text);
    if (!n.found) return false;
    if (n.overflow) value = std::numeric_limits<unsigned long long>::max();
    else value = n.negative ? 0ULL - n.magnitude : n.magnitude;
    return true;
}

bool scan_floating(const char* text, float& value) { return scan_real(text, value); }
bool scan_floating(const char* text, double& value) { return scan_real(text, value); }

bool scan(const char* text, const char* conversion, float& value) {
    return floating_conversion(conversion, "") && scan_floating(text, value);
}

bool scan(const char* text, const char* conversion, double& value) {
    return floating_conversion(conversion, "l") && scan_floating(text, value);
}

// The formatter's texts: an optional minus, then digits or a word, nothing around them.
bool read_back(const char* first, const char* last, double& value) {
    bool negative = first != last && *first == '-';
    const char* digits = negative ? first + 1 : first;
    if (digits == last || *digits == '-' || *digits == '+' || is_space(*digits)) return false;
    double v = 0;
    const char* end = nullptr;
    if (!textcore::chars_value(digits, last, false, v, &end) || end != last) return false;
    value = negative ? -v : v;
    return true;
}

}  // namespace valueio::detail
