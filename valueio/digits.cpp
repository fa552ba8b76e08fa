// SPDX-License-Identifier: MIT
#include "valueio/digits.h"

#include <cstring>

#include "valueio/detail/conversion.h"

namespace valueio::detail {

std::size_t group_digits(char* text, std::size_t length, std::size_t text_room,
                         textcore::Span number) {
    // Start: three left of the number's last ".", or two left of its last digit.
    std::size_t start = number.end;
    // A number holds one "." at most.
    const void* point = std::memchr(text + number.begin, '.', number.end - number.begin);
    if (point) {
        start = static_cast<std::size_t>(static_cast<const char*>(point) - text);
        if (start < number.begin + 3) return length;
        start -= 3;
    } else {
        while (start > number.begin && !is_digit(text[start - 1])) --start;
        if (start == number.begin) return length;  // no digit at all
        start -= 1;
        if (start < number.begin + 2) return length;
        start -= 2;
    }
    // The places of the commas run leftward from start in steps of three; only the
    // character left of each place is tested. They are counted first, then the text
    // moves right once, from its end, to take them: every character by the commas still
    // to its left. The characters left of a place are not moved before it is tested.
    auto next = [&number](std::size_t p) { return p >= number.begin + 3 ? p - 3 : number.begin; };
    std::size_t commas = 0;
    for (std::size_t p = start; p > number.begin; p = next(p))
        if (is_digit(text[p - 1])) ++commas;
    std::size_t room = text_room > length + 1 ? text_room - 1 - length : 0;
    if (commas > room) commas = room;  // never past the room: the leftmost ones are dropped
    if (commas == 0) return length;
    std::size_t to = length + commas;
    text[to] = '\0';
    std::size_t from = length;
    for (std::size_t p = start, left = commas; left > 0; p = next(p)) {
        if (!is_digit(text[p - 1])) continue;
        while (from > p) text[--to] = text[--from];
        text[--to] = ',';
        --left;
    }
    return length + commas;
}

}  // namespace valueio::detail
