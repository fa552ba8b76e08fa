// SPDX-License-Identifier: MIT
// The engineering notation step that reworks vpr's first rendering of a floating value
// whose rendering shows an exponent. It acts only on the arrays it is handed.
#ifndef VALUEIO_NOTATION_H
#define VALUEIO_NOTATION_H

#include <cstddef>
#include <cstdint>

#include "textcore/textformat.h"

namespace valueio::detail {

// Renders a T_FLOAT or T_DOUBLE value anew into text as a mantissa of at least 1 (below
// 1000 but for rounding), a space, "E" and an exponent that is a multiple of three, then
// the trailing text; zero shows as "0 E0", infinities and NaNs as the formatter writes
// them. The format is built in format[0..format_room). number receives the place of the
// mantissa; grouped tells whether its commas are in already. Returns false when the format
// built with the trailing text is refused (a trailing text that holds a conversion of its
// own); text is then no rendering.
bool engineering_notation(std::int8_t code, const void* value, const char* trailing, char* format,
                          std::size_t format_room, char* text, std::size_t text_room,
                          textcore::Span& number, bool& grouped);

}  // namespace valueio::detail

#endif
