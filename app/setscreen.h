// SPDX-License-Identifier: MIT
#ifndef SPRINGRATE_SETSCREEN_H
#define SPRINGRATE_SETSCREEN_H

namespace springrate {

// Prepares the screen for the dialogue: 80 by 25 text, yellow on green, cleared, cursor
// at the top-left corner.
void setscreen();

}  // namespace springrate

#endif
