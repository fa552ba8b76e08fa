// SPDX-License-Identifier: MIT
// For a standard library without floating from_chars (libc++ before 17): the C library's
// strtod and strtof in the "C" locale, rounding to nearest, on the digits alone. POSIX only
// (newlocale and uselocale): every Windows toolchain that builds the project has a
// floating from_chars.
#include <locale.h>

#include <cstdlib>
#include <cstring>

#include "textcore/floatchars.h"
#include "textcore/fpenv.h"

namespace textcore {
namespace {

// For its lifetime, the "C" locale in this thread.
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
// the same value and the same rounding (docs/design.md, "Floating-point environment", says
// why): the leading zeros dropped, at most kKeptDigits significant digits and a 1 for any
// non-zero digit after them, and the exponent that puts the point before the first of
// them. Returns the text's length; *end is the end of the number in [first, last).
std::size_t shortened(const char* first, const char* last, bool hexadecimal, char* text,
                      const char** end) {
    std::size_t at = 0;
    if (hexadecimal) {
        text[at++] = '0';
        text[at++] = 'x';
    }
    text[at++] = '0';
    text[at++] = '.';
    NumberShape shape = number_shape(first, last, hexadecimal);
    bool seen_nonzero = false, dropped_nonzero = false;
    std::size_t kept = 0;
    for (const char* p = first; p < shape.digits_end; ++p) {
        seen_nonzero = seen_nonzero || (*p != '0' && *p != '.');
        if (!seen_nonzero || *p == '.') continue;
        if (kept < kKeptDigits) text[at + kept++] = *p;
        else if (*p != '0') dropped_nonzero = true;
    }
    at += kept;
    if (dropped_nonzero) text[at++] = '1';
    if (kept == 0) text[at++] = '0';
    long long exponent = shape.exponent;
    if (exponent > kExponentLimit) exponent = kExponentLimit;
    if (exponent < -kExponentLimit) exponent = -kExponentLimit;
    text[at++] = hexadecimal ? 'p' : 'e';
    if (exponent < 0) text[at++] = '-';
    at = static_cast<std::size_t>(decimal(text + at, exponent < 0 ? -exponent : exponent) - text);
    text[at] = '\0';
    if (end) *end = shape.end;
    return at;
}

template <typename T>
bool value_of(const char* first, const char* last, bool hexadecimal, T& value, const char** end) {
    char text[kStrtodRoom];
    std::size_t length = static_cast<std::size_t>(last - first);
    CLocaleScope c_locale;
    FloatingPointScope nearest;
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

}  // namespace

bool chars_value(const char* first, const char* last, bool hexadecimal, double& value,
                 const char** end) {
    return value_of(first, last, hexadecimal, value, end);
}

bool chars_value(const char* first, const char* last, bool hexadecimal, float& value,
                 const char** end) {
    return value_of(first, last, hexadecimal, value, end);
}

}  // namespace textcore
