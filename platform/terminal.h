// Text-screen control on a terminal, with the colour numbers of the 16-colour text palette
// (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey, 8 to 15
// their bright forms; 14 is yellow).
//
// The operations write control sequences only when standard output is a terminal and TERM
// is not "dumb"; otherwise they do nothing, so redirected output holds the text alone.
// Once a colour has been set, the attributes are reset when the program ends: by
// reset_attributes() on its own exit paths, and by the handlers that the first colour
// installs for SIGINT, SIGTERM and SIGHUP, which reset and then end the program by the
// same signal.
#ifndef VALUEIO_PLATFORM_TERMINAL_H
#define VALUEIO_PLATFORM_TERMINAL_H

#include <cstdint>

namespace valueio::platform {

// Mode 3 asks for 80 columns by 25 rows; terminals may ignore it. Other modes do nothing.
void set_video_mode(std::uint16_t mode);
void set_background(std::uint32_t colour);
void set_text_colour(std::uint16_t colour);
// Area 0 is the whole screen; the cursor goes to the top-left corner.
void clear_screen(std::uint16_t area);
// Back to the terminal's default attributes, if a colour was set; what the screen shows
// stays as it is.
void reset_attributes();

}  // namespace valueio::platform

#endif
