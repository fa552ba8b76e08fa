// SPDX-License-Identifier: MIT
// Text-screen control on the web page's terminal, which standard output writes to, in the
// 16-colour text palette. The terminal is always there and always the program's own, so every
// operation writes its control sequence (colour_sequence.h), and nothing needs restoring: no signal
// can end or stop the run between two sequences, and no shell writes to the terminal after the run.
// The colours stay in force when the run ends, so the dialogue stays on the screen yellow on green,
// as on the text screen the program was made for.
#include <cstdio>

#include "app/colour_sequence.h"
#include "app/terminal.h"

namespace springrate {
namespace {

void set_colour(unsigned colour, ColourLayer layer) {
    char sequence[kColourSequenceRoom];
    if (colour_sequence(sequence, colour, layer) > 0) std::fputs(sequence, stdout);
}

}  // namespace

// The page's terminal takes all output at once.
void use_blocking_output() {}

// The page lays its terminal out from the start: 80 by 25, or as many columns as fit on a
// screen too narrow for 80 (web/page.js).
void set_video_mode(std::uint16_t) {}

void set_background(std::uint32_t colour) {
    if (colour <= 15) set_colour(colour, ColourLayer::Background);
}

void set_text_colour(std::uint16_t colour) { set_colour(colour, ColourLayer::Text); }

void clear_screen(std::uint16_t area) {
    if (area == 0) std::fputs(kClearWholeScreen, stdout);
}

void reset_attributes() {}

}  // namespace springrate
