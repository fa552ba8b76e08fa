// SPDX-License-Identifier: MIT
#include <charconv>
#include <limits>

#include "textcore/floatchars.h"

namespace textcore {
namespace {

// For a number that from_chars finds beyond the range: whether it is too large (rather
// than too small) for the type. The ranges' ends lie far from 1, so the place of its first
// non-zero digit suffices.
bool too_large(const char* first, const char* last, bool hexadecimal) {
    return number_shape(first, last, hexadecimal).exponent > 0;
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
