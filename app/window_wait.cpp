// SPDX-License-Identifier: MIT
// A terminal outlives the program that runs in it: nothing to wait for.
#include "app/window_wait.h"

namespace springrate {

void wait_in_own_window(int) {}

}  // namespace springrate
