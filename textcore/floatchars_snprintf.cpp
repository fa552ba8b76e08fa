// SPDX-License-Identifier: MIT
// For a standard library without floating to_chars: the C library's snprintf, which is
// correctly rounded at any precision in glibc and musl and writes the same digits. Its
// decimal point is the locale's; whatever the locale writes there is put back as ".", so
// the text is the one of the "C" locale (without the ' flag no locale groups digits).
#include <cstdio>
#include <cstring>

#include "textcore/floatchars.h"
#include "textcore/fpenv.h"

namespace textcore {
namespace {

bool plain(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == 'e'; }

// The text that snprintf wrote (n characters, or n < 0 for none), its point made ".".
std::size_t with_point(char* out, std::size_t room, int n) {
    if (n < 0 || room == 0) return 0;
    std::size_t length =
        static_cast<std::size_t>(n) < room ? static_cast<std::size_t>(n) : room - 1;  // cut
    // The locale's decimal point, one or more bytes, becomes ".".
    std::size_t point = 0;
    while (point < length && plain(out[point])) ++point;
    if (point == length) return length;
    std::size_t after = point;
    while (after < length && !plain(out[after])) ++after;
    out[point] = '.';
    std::memmove(out + point + 1, out + after, length - after);
    return length - (after - point - 1);
}

}  // namespace

// snprintf reads the rounding mode; the caller's flags and traps stay out of it.
std::size_t fixed_chars(char* out, std::size_t room, double value, int precision) {
    FloatingPointScope scope;
    return with_point(out, room, std::snprintf(out, room, "%.*f", precision, value));
}

std::size_t scientific_chars(char* out, std::size_t room, double value, int precision) {
    FloatingPointScope scope;
    return with_point(out, room, std::snprintf(out, room, "%.*e", precision, value));
}

}  // namespace textcore
