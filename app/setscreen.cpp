// SPDX-License-Identifier: MIT
#include "app/setscreen.h"

#include "app/terminal.h"

namespace springrate {

void setscreen() {
    // None of these reports back: a terminal that cannot do one still shows the dialogue.
    set_video_mode(3);    // 80 columns by 25 rows of 16-colour text
    set_background(2);    // green
    set_text_colour(14);  // yellow
    clear_screen(0);      // the whole screen
}

}  // namespace springrate
