// SPDX-License-Identifier: MIT
#include "app/setscreen.h"

#include "platform/terminal.h"

namespace platform = valueio::platform;

void setscreen() {
    // None of these reports back: a terminal that cannot do one still shows the dialogue.
    platform::set_video_mode(3);    // 80 columns by 25 rows of 16-colour text
    platform::set_background(2);    // green
    platform::set_text_colour(14);  // yellow
    platform::clear_screen(0);      // the whole screen
}
