// SPDX-License-Identifier: MIT
// POSIX: a non-blocking descriptor is waited for with poll.
#include "textcore/input_wait.h"

#include <poll.h>
#include <stdio.h>

#include <cerrno>

namespace textcore {

bool wait_for_input(std::FILE* stream) {
    pollfd descriptor{fileno(stream), POLLIN, 0};
    return poll(&descriptor, 1, -1) >= 0 || errno != EINTR;
}

}  // namespace textcore
