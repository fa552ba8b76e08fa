// SPDX-License-Identifier: MIT
// Numbers are read here without the C library's scanf or strtod: which characters belong
// to a number is decided as glibc's scanf decides it, and the value of those characters
// comes from std::from_chars, correctly rounded. So the same answer gives the same value
// on every platform and in every locale.
#include "valueio/numscan.h"

#include <cstring>
#include <limits>

#include "valueio/detail/conversion.h"

#if VALUEIO_HAVE_FLOATING_FROM_CHARS
#include <charconv>
#else
#include <locale.h>

#include <cstdlib>

#include "textcore/fpenv.h"
#endif

namespace valueio::detail {
namespace {

// The C locale's white space and letters (its digits are is_digit's).
bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool is_hex_digit(char c) { return is_digit(c) || (lower(c) >= 'a' && lower(c) <= 'f'); }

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
    const char* start = p;
    bool hexadecimal = *p == '0' && lower(p[1]) == 'x';
    const char* mantissa = hexadecimal ? start + 2 : start;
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
    if (p == start || (hexadecimal && p == start + 2)) return f;
    f.kind = hexadecimal ? Kind::Hexadecimal : Kind::Decimal;
    f.first = hexadecimal ? start + 2 : start;
    f.last = p;
    return f;
}

// The exponent of a number whose digits end at p: the letter, a sign, decimal digits. It
// saturates far beyond any place a digit of a text can have (the text would not fit in
// memory), so that the sum of the two stays exact in sign, and is 0 without an exponent.
long long exponent_value(const char* p, const char* last) {
    constexpr long long kSaturated = 1000000000000000000;  // 10^18
    long long exponent = 0;
    if (p == last) return 0;
    ++p;  // the exponent letter
    bool negative = p < last && *p == '-';
    if (p < last && (*p == '-' || *p == '+')) ++p;
    for (; p < last && is_digit(*p); ++p)
        exponent = exponent >= kSaturated / 10 ? kSaturated : exponent * 10 + (*p - '0');
    return negative ? -exponent : exponent;
}

#if VALUEIO_HAVE_FLOATING_FROM_CHARS

// For a number that from_chars finds beyond the range: whether it is too large (rather
// than too small) for the type. Its magnitude is judged from the place of its first
// non-zero digit and its exponent; the ranges' ends lie far from 1, so this suffices.
bool too_large(const char* first, const char* last, bool hexadecimal) {
    long long place = 0;  // of the first non-zero digit, in digits from the point
    bool seen_point = false, seen_nonzero = false;
    const char* p = first;
    for (; p < last && (*p == '.' || (hexadecimal ? is_hex_digit(*p) : is_digit(*p))); ++p) {
        if (*p == '.') {
            seen_point = true;
        } else if (!seen_nonzero) {
            if (*p != '0') seen_nonzero = true;
            else if (seen_point) --place;
        } else if (!seen_point) {
            ++place;
        }
    }
    long long exponent = exponent_value(p, last);
    return (hexadecimal ? 4 * place : place) + exponent > 0;
}

// The value of the longest number at the start of [first, last), as strtod gives it: a
// number beyond the range is an infinity, one below it zero. False when there is none.
template <typename T>
bool text_value(const char* first, const char* last, bool hexadecimal, T& value, const char** end) {
    std::chars_format format = hexadecimal ? std::chars_format::hex : std::chars_format::general;
    auto result = std::from_chars(first, last, value, format);
    if (end) *end = result.ptr;
    if (result.ec == std::errc()) return true;
    if (result.ec != std::errc::result_out_of_range) return false;
    value = too_large(first, result.ptr, hexadecimal) ? std::numeric_limits<T>::infinity() : T(0);
    return true;
}

#else

// Without a floating from_chars (libc++ before 17): the C library's strtod and strtof in
// the "C" locale, rounding to nearest, on the digits alone. POSIX only (newlocale and
// uselocale): every Windows toolchain that builds the project has a floating from_chars.
class CLocaleScope {
public:
    CLocaleScope() {
        static const locale_t c_locale =
            newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        if (c_locale) previous_ = uselocale(c_locale);
    }
    ~CLocaleScope() {
        if (previous_) uselocale(previous_);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous_ = static_cast<locale_t>(nullptr);
};

inline void strto(const char* text, char** end, double& value) { value = std::strtod(text, end); }
inline void strto(const char* text, char** end, float& value) { value = std::strtof(text, end); }

// Room for the texts that strtod reads: a number copied as it stands, or one too long for
// that in the form that shortened() gives.
constexpr std::size_t kStrtodRoom = 832;
// Significant digits that shortened() keeps: more than the 767 of the longest halfway
// point between two doubles (or floats), so that a 1 in place of the rest, standing for
// any non-zero digit there, rounds as the whole would.
constexpr std::size_t kKeptDigits = 800;
// Beyond this, an exponent gives an infinity or 0 whatever the digits: it is far beyond
// either end of the range.
constexpr long long kExponentLimit = 100000;

// Writes a decimal digit string of a non-negative value below 10^18 at out; returns its end.
char* decimal(char* out, long long value) {
    char digits[20];
    std::size_t n = 0;
    do digits[n++] = static_cast<char>('0' + value % 10);
    while ((value /= 10) != 0);
    while (n > 0) *out++ = digits[--n];
    return out;
}

// A number too long to copy, as "0.DIGITSe<exponent>" (or "0x0.DIGITSp<exponent>") with
// the same value and the same rounding (docs/design.md, "Floating-point environment",
// says why): the leading zeros dropped, at most kKeptDigits
// significant digits and a 1 for any non-zero digit after them, and the exponent that puts
// the point before the first of them. Returns the text's length; *end is the end of the
// number in [first, last).
std::size_t shortened(const char* first, const char* last, bool hexadecimal, char* text,
                      const char** end) {
    std::size_t at = 0;
    if (hexadecimal) {
        text[at++] = '0';
        text[at++] = 'x';
    }
    text[at++] = '0';
    text[at++] = '.';
    long long place = 0;
    bool seen_point = false, seen_nonzero = false, dropped_nonzero = false;
    std::size_t kept = 0;
    const char* p = first;
    for (; p < last && (*p == '.' || (hexadecimal ? is_hex_digit(*p) : is_digit(*p))); ++p) {
        if (*p == '.') {
            seen_point = true;
            continue;
        }
        if (!seen_nonzero && *p == '0') {
            if (seen_point) --place;
            continue;
        }
        seen_nonzero = true;
        if (!seen_point) ++place;
        if (kept < kKeptDigits) text[at + kept++] = *p;
        else if (*p != '0') dropped_nonzero = true;
    }
    at += kept;
    if (dropped_nonzero) text[at++] = '1';
    if (kept == 0) text[at++] = '0';
    // An exponent counts only with a digit after its letter and sign.
    const char* digits = p + 1;
    if (digits < last && (*digits == '+' || *digits == '-')) ++digits;
    bool has_exponent = p < last && digits < last && is_digit(*digits);
    long long exponent =
        (hexadecimal ? 4 * place : place) + (has_exponent ? exponent_value(p, last) : 0);
    if (exponent > kExponentLimit) exponent = kExponentLimit;
    if (exponent < -kExponentLimit) exponent = -kExponentLimit;
    text[at++] = hexadecimal ? 'p' : 'e';
    if (exponent < 0) text[at++] = '-';
    at = static_cast<std::size_t>(decimal(text + at, exponent < 0 ? -exponent : exponent) - text);
    text[at] = '\0';
    if (end) {
        while (has_exponent && digits < last && is_digit(*digits)) ++digits;
        *end = has_exponent ? digits : p;
    }
    return at;
}

template <typename T>
bool text_value(const char* first, const char* last, bool hexadecimal, T& value, const char** end) {
    char text[kStrtodRoom];
    std::size_t length = static_cast<std::size_t>(last - first);
    if (first == last || is_space(*first) || *first == '+' || *first == '-') return false;
    CLocaleScope c_locale;
    textcore::FloatingPointScope nearest;
    char* stop = nullptr;
    if (length + 2 >= sizeof text) {
        // No number this long starts with a point and ends there.
        shortened(first, last, hexadecimal, text, end);
        strto(text, &stop, value);
        return true;
    }
    std::size_t at = 0;
    if (hexadecimal) {
        text[at++] = '0';
        text[at++] = 'x';
    }
    std::memcpy(text + at, first, length);
    text[at + length] = '\0';
    strto(text, &stop, value);
    if (end) *end = first + (stop - text - static_cast<long>(at));
    return stop > text + at;
}

#endif

template <typename T>
bool scan_real(const char* text, T& value) {
    Floating f = floating_text(text);
    T v{};
    switch (f.kind) {
    case Kind::None: return false;
    case Kind::Infinity: v = std::numeric_limits<T>::infinity(); break;
    case Kind::NotANumber: v = std::numeric_limits<T>::quiet_NaN(); break;
    case Kind::Decimal:
        if (!text_value(f.first, f.last, false, v, nullptr)) return false;
        break;
    case Kind::Hexadecimal:
        // "0x" followed by no hexadecimal digit ("0x.") is the 0 before the x.
        if (!text_value(f.first, f.last, true, v, nullptr)) v = T(0);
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
    if (!text_value(digits, last, false, v, &end) || end != last) return false;
    value = negative ? -v : v;
    return true;
}

}  // namespace valueio::detail
