// SPDX-License-Identifier: MIT
// Text-screen control on a terminal, with the colour numbers of the 16-colour text palette
// (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey, 8 to 15
// their bright forms; 14 is yellow).
//
// The operations write control sequences only when standard output is a terminal and TERM
// is not "dumb"; otherwise they do nothing, so redirected output holds the text alone. With
// NO_COLOR set and not empty no colour is set; the screen is still cleared.
//
// With the first control written, handlers keep the terminal right whichever way the
// program leaves it: a signal that ends the process restores the terminal's own colours
// and then ends it by the same signal; a stop (Ctrl-Z, or a background read or write)
// restores them, and erases the screen below the cursor in them, before stopping; on continuing in
// the foreground the program's colours are set again and a pending prompt of the line input is
// shown again on its line. Output that one of these signals interrupts goes on with what is left of
// it. Signals that were ignored at start stay ignored.
#ifndef SPRINGRATE_TERMINAL_H
#define SPRINGRATE_TERMINAL_H

#include <cstdint>

namespace springrate {

// Before any output: standard output and standard error, each where it is a terminal
// whose open file is non-blocking, are given a blocking open file for that terminal, and
// the shared one keeps its flags (docs/design.md, "The terminal and job control").
// Elsewhere (Windows, the web page) nothing.
void use_blocking_output();

// Mode 3 is 80 columns by 25 rows of text: a terminal is left at the size it has, which
// the dialogue fits. No mode writes anything.
void set_video_mode(std::uint16_t mode);
void set_background(std::uint32_t colour);
void set_text_colour(std::uint16_t colour);
// Area 0 is the whole screen; the cursor goes to the top-left corner.
void clear_screen(std::uint16_t area);
// The end of the run's colours: if a colour was set, back to the terminal's default
// attributes, and the screen from the cursor to its end erased in them, so that nothing
// below the dialogue keeps the program's background. What the dialogue shows stays as it
// is, and no later signal sets the colours again.
void reset_attributes();

}  // namespace springrate

#endif
