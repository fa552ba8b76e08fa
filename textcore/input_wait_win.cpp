// SPDX-License-Identifier: MIT
// Windows: the C runtime's descriptors do not report EAGAIN, so there is nothing to wait
// for.
#include "textcore/input_wait.h"

namespace textcore {

bool wait_for_input(std::FILE*) { return true; }

}  // namespace textcore
