// SPDX-License-Identifier: MIT
#ifndef APP_SETSCREEN_H
#define APP_SETSCREEN_H

// Prepares the screen for the dialogue: 80 by 25 text, yellow on green, cleared, cursor
// at the top-left corner.
void setscreen();

#endif
