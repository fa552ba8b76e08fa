// SPDX-License-Identifier: MIT
// The end of a run in a console window of its own, as a start from Explorer gives it: such
// a window closes with the program, and the result would go with it.
#ifndef SPRINGRATE_WINDOW_WAIT_H
#define SPRINGRATE_WINDOW_WAIT_H

namespace springrate {

// When the console was made for this process alone and standard input and standard output
// are that console: discards the keys typed ahead, writes "Press any key to close this
// window." and returns once a key is pressed. The process ends with status, the run's, if
// the window is closed meanwhile. Anywhere else, and on every platform but Windows, it
// returns at once.
void wait_in_own_window(int status);

}  // namespace springrate

#endif
