// SPDX-License-Identifier: MIT
#include <unistd.h>

#include "platform/stdout_terminal.h"

namespace valueio::platform {

bool stdout_is_terminal() { return isatty(STDOUT_FILENO) == 1; }

}  // namespace valueio::platform
