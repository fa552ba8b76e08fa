// SPDX-License-Identifier: MIT
// The digit grouping step of vpr: the commas between groups of three integer digits. The
// digits themselves are written by textcore/digits.h.
#ifndef VALUEIO_DIGITS_H
#define VALUEIO_DIGITS_H

#include <cstddef>

#include "textcore/textformat.h"

namespace valueio::detail {

// The digit grouping step: inserts "," between groups of three digits of the integer part
// of the number that lies at number in text[0..length), counting leftward from its "."
// (a number has one at most) or else from its last digit; a comma goes only where a digit stands
// left of its place. Text outside the number moves but is never grouped. No comma goes past
// text_room, which also holds the terminator. Returns the new length.
std::size_t group_digits(char* text, std::size_t length, std::size_t text_room,
                         textcore::Span number);

}  // namespace valueio::detail

#endif
