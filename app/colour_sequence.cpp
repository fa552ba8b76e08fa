// SPDX-License-Identifier: MIT
#include "app/colour_sequence.h"

#include "textcore/textformat.h"

namespace springrate {
namespace {

// The 16-colour text palette numbers blue as bit 0 and red as bit 2; ANSI the other way.
unsigned ansi_colour(unsigned colour) {
    return (colour & 1) << 2 | (colour & 2) | (colour & 4) >> 2;
}

}  // namespace

std::size_t colour_sequence(char* out, unsigned colour, ColourLayer layer) {
    out[0] = '\0';
    if (colour > 15) return 0;
    bool background = layer == ColourLayer::Background;
    unsigned base = colour & 8 ? (background ? 100 : 90) : (background ? 40 : 30);
    textcore::FormatArg code = textcore::uint_arg(base + ansi_colour(colour));
    long length = textcore::format_text(out, kColourSequenceRoom, "\x1b[%um", &code, 1);
    return length > 0 ? static_cast<std::size_t>(length) : 0;
}

}  // namespace springrate
