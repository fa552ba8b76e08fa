// SPDX-License-Identifier: MIT
// The engineering notation step that reworks vpr's first rendering of a floating value
// whose rendering shows an exponent. It acts only on the arrays it is handed.
#ifndef VALUEIO_NOTATION_H
#define VALUEIO_NOTATION_H

#include <cstddef>
#include <cstdint>

#include "textcore/textformat.h"

namespace valueio::detail {

// Renders a T_FLOAT or T_DOUBLE value anew into text[0..text_room) as a mantissa of at
// least 1 (below 1000 but for rounding), a space, "E" and an exponent that is a multiple
// of three, then the trailing text, literal text whose "%%" shows as "%"; zero shows as
// "0 E0", infinities and NaNs as the fixed writer writes them, before the trailing text.
// number receives the place of the mantissa; grouped tells whether its commas are in
// already. Returns the length, or 0, text being no rendering, where the trailing text
// holds a conversion of its own or the text would not fit.
std::size_t engineering_notation(std::int8_t code, const void* value, const char* trailing,
                                 char* text, std::size_t text_room, textcore::Span& number,
                                 bool& grouped);

}  // namespace valueio::detail

#endif
