#include "platform/numscan.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace platform {
namespace {

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Skips white space and one sign; reports whether the sign was a minus.
const char* skip_to_number(const char* p, bool& negative) {
    while (is_space(*p)) ++p;
    negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    return p;
}

// Decimal order of a digit string that overflowed or underflowed: positive means the
// magnitude is above one, so the number was too large rather than too small.
long decimal_order(const char* p, const char* end) {
    long order = 0;
    bool seen_nonzero = false, after_point = false;
    for (; p < end && (is_digit(*p) || *p == '.'); ++p) {
        if (*p == '.') after_point = true;
        else if (*p != '0') seen_nonzero = true;
        if (!is_digit(*p)) continue;
        if (!after_point && seen_nonzero) ++order;
        if (after_point && !seen_nonzero) --order;
    }
    long exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negative = *p == '-';
        if (*p == '-' || *p == '+') ++p;
        for (; p < end && is_digit(*p); ++p)
            if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
        if (negative) exponent = -exponent;
    }
    return order + exponent;
}

template <typename Real>
bool scan_real(const char* text, Real& value) {
    bool negative;
    const char* p = skip_to_number(text, negative);
    // A second sign would be taken by from_chars; scanf takes only one.
    if (*p == '-' || *p == '+') return false;
    const char* end = p + std::strlen(p);
    Real magnitude{};
    auto r = std::from_chars(p, end, magnitude, std::chars_format::general);
    if (r.ptr == p) return false;
    if (r.ec == std::errc::result_out_of_range)
        magnitude = decimal_order(p, r.ptr) > 0 ? std::numeric_limits<Real>::infinity() : Real(0);
    value = negative ? -magnitude : magnitude;
    return true;
}

// Reads the digits of a decimal integer, saturating at limit.
const char* read_digits(const char* p, unsigned long long limit, unsigned long long& magnitude,
                        bool& saturated) {
    magnitude = 0;
    saturated = false;
    for (; is_digit(*p); ++p) {
        unsigned digit = static_cast<unsigned>(*p - '0');
        if (saturated || magnitude > (limit - digit) / 10) saturated = true;
        else magnitude = magnitude * 10 + digit;
    }
    return p;
}

}  // namespace

bool scan_double(const char* text, double& value) { return scan_real(text, value); }
bool scan_float(const char* text, float& value) { return scan_real(text, value); }

bool scan_signed(const char* text, long long& value) {
    bool negative, saturated;
    const char* p = skip_to_number(text, negative);
    if (!is_digit(*p)) return false;
    unsigned long long limit = static_cast<unsigned long long>(std::numeric_limits<long long>::max()) +
                               (negative ? 1 : 0);
    unsigned long long magnitude;
    read_digits(p, limit, magnitude, saturated);
    if (saturated) magnitude = limit;
    value = negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
    return true;
}

bool scan_unsigned(const char* text, unsigned long long& value) {
    bool negative, saturated;
    const char* p = skip_to_number(text, negative);
    if (!is_digit(*p)) return false;
    unsigned long long magnitude;
    read_digits(p, std::numeric_limits<unsigned long long>::max(), magnitude, saturated);
    if (saturated) value = std::numeric_limits<unsigned long long>::max();
    else value = negative ? 0 - magnitude : magnitude;
    return true;
}

}  // namespace platform
