// SPDX-License-Identifier: MIT
#include "platform/numscan.h"

#include "platform/fpenv.h"

#include <locale.h>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if VALUEIO_HAVE_FLOATING_FROM_CHARS
#include <charconv>
#endif

namespace valueio::platform {
namespace {

// The "C" locale for this thread while the object lives, so that the C library reads a
// "." as the decimal point whatever locale the process has chosen.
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

// One conversion of sscanf into the value, with a format checked to be one of the
// module's own.
template <typename T>
bool scan_one(const char* text, const char* format, T& value) {
    CLocaleScope c_locale;
    T scanned{};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"  // checked by each caller
    bool ok = std::sscanf(text, format, &scanned) == 1;
#pragma GCC diagnostic pop
    if (ok) value = scanned;
    return ok;
}

// Whether the conversion is "%", then the given length modifier, then a floating letter.
bool floating_conversion(const char* conversion, const char* length) {
    if (*conversion++ != '%') return false;
    for (; *length; ++length)
        if (*conversion++ != *length) return false;
    char letter = *conversion++;
    bool known = letter == 'e' || letter == 'E' || letter == 'f' || letter == 'F' ||
                 letter == 'g' || letter == 'G';
    return known && *conversion == '\0';
}

// The C library's strtod in the "C" locale: correctly rounded on the systems this builds
// for, and rounding to nearest inside the module's floating-point scope. A number beyond
// the range gives an infinity, one below it the nearest subnormal or zero.
bool read_back_with_strtod(const char* first, const char* last, double& value) {
    char text[400];
    std::size_t length = static_cast<std::size_t>(last - first);
    if (length == 0 || length >= sizeof text) return false;
    for (std::size_t i = 0; i < length; ++i) text[i] = first[i];
    text[length] = '\0';
    CLocaleScope c_locale;
    FloatingPointScope nearest;  // strtod reads the whole environment
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end == text + length;
}

}  // namespace

// Only the module's own conversions reach sscanf, each with a value of its own type.
bool scan(const char* text, const char* conversion, long long& value) {
    return std::strcmp(conversion, "%lld") == 0 && scan_one(text, "%lld", value);
}

bool scan(const char* text, const char* conversion, unsigned long long& value) {
    return std::strcmp(conversion, "%llu") == 0 && scan_one(text, "%llu", value);
}

bool scan(const char* text, const char* conversion, float& value) {
    return floating_conversion(conversion, "") && scan_one(text, conversion, value);
}

bool scan(const char* text, const char* conversion, double& value) {
    return floating_conversion(conversion, "l") && scan_one(text, conversion, value);
}

bool read_back(const char* first, const char* last, double& value) {
#if VALUEIO_HAVE_FLOATING_FROM_CHARS
    auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec == std::errc()) return result.ptr == last;
    if (result.ec != std::errc::result_out_of_range) return false;
#endif
    // Without a floating from_chars (libc++ before 17), and for the rare text beyond the
    // range, which from_chars leaves unconverted.
    return read_back_with_strtod(first, last, value);
}

}  // namespace valueio::platform
