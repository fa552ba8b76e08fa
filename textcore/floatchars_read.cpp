// SPDX-License-Identifier: MIT
#include <charconv>
#include <limits>

#include "textcore/floatchars.h"

namespace textcore {
namespace {

// For a number that from_chars finds beyond the range: whether it is too large (rather
// than too small) for the type. Its magnitude is judged from the place of its first
// non-zero digit and its exponent; the ranges' ends lie far from 1, so this suffices.
bool too_large(const char* first, const char* last, bool hexadecimal) {
    long long place = 0;  // of the first non-zero digit, in digits from the point
    bool seen_point = false, seen_nonzero = false;
    const char* p = first;
    for (; p < last &&
           (*p == '.' || (hexadecimal ? is_hex_digit(*p) : valueio::detail::is_digit(*p)));
         ++p) {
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

template <typename T>
bool value_of(const char* first, const char* last, bool hexadecimal, T& value, const char** end) {
    std::chars_format format = hexadecimal ? std::chars_format::hex : std::chars_format::general;
    auto result = std::from_chars(first, last, value, format);
    if (end) *end = result.ptr;
    if (result.ec == std::errc()) return true;
    if (result.ec != std::errc::result_out_of_range) return false;
    value = too_large(first, result.ptr, hexadecimal) ? std::numeric_limits<T>::infinity() : T(0);
    return true;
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
