// SPDX-License-Identifier: MIT
#include <unistd.h>

#include "app/stdout_terminal.h"

namespace springrate {

bool stdout_is_terminal() { return isatty(STDOUT_FILENO) == 1; }

}  // namespace springrate
