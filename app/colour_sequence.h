// SPDX-License-Identifier: MIT
// The ECMA-48 sequences that set up a text screen, shared by the terminal layers of the
// platforms that draw on a terminal (CSI is ESC [):
//   CSI 4n m / 10n m    background colour n (normal / bright), n in ANSI order
//   CSI 3n m / 9n m     foreground colour n (normal / bright)
//   CSI 2 J             erase the whole screen, in the current background colour
//   CSI H               cursor to the top-left corner
#ifndef SPRINGRATE_COLOUR_SEQUENCE_H
#define SPRINGRATE_COLOUR_SEQUENCE_H

#include <cstddef>

namespace springrate {

constexpr char kClearWholeScreen[] = "\x1b[2J\x1b[H";

// Room for the longest colour sequence ("\x1b[107m") and its terminator.
constexpr std::size_t kColourSequenceRoom = 8;

enum class ColourLayer { Background, Text };

// Writes the terminated sequence that sets a colour of the 16-colour text palette (0 to
// 15) into out[0..kColourSequenceRoom) and returns its length; 0 for a colour beyond 15,
// with out then empty.
std::size_t colour_sequence(char* out, unsigned colour, ColourLayer layer);

}  // namespace springrate

#endif
