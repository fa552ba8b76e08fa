// SPDX-License-Identifier: MIT
#include <charconv>

#include "textcore/floatchars.h"

namespace textcore {

// Has std::to_chars write straight into the caller's room, with no terminator, and takes the count
// from its end pointer.
std::size_t fixed_chars(char* out, std::size_t room, double value, int precision) {
    return static_cast<std::size_t>(
        std::to_chars(out, out + room, value, std::chars_format::fixed, precision).ptr - out);
}

std::size_t scientific_chars(char* out, std::size_t room, double value, int precision) {
    // When room is too small, ptr is out + room, so the count equals room.
    return static_cast<std::size_t>(
        std::to_chars(out, out + room, value, std::chars_format::scientific, precision).ptr - out);
}

}  // namespace textcore
