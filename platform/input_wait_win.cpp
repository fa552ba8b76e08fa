// SPDX-License-Identifier: MIT
// Windows: the C runtime's descriptors do not report EAGAIN, so there is nothing to wait
// for.
#include "platform/input_wait.h"

namespace valueio::platform {

bool wait_for_input(std::FILE*) { return true; }

}  // namespace valueio::platform
