// SPDX-License-Identifier: MIT
// POSIX: the stream lock of flockfile, which getc_unlocked reads under.
#include "platform/console_lock.h"

#include <poll.h>
#include <stdio.h>

#include <cerrno>

namespace valueio::platform {

void lock_stream(std::FILE* stream) { flockfile(stream); }
void unlock_stream(std::FILE* stream) { funlockfile(stream); }
int getc_locked(std::FILE* stream) { return getc_unlocked(stream); }
int read_bytes_unchanged(std::FILE*) { return 0; }
void restore_reading(std::FILE*, int) {}

bool wait_for_input(std::FILE* stream) {
    pollfd descriptor{fileno(stream), POLLIN, 0};
    return poll(&descriptor, 1, -1) >= 0 || errno != EINTR;
}

}  // namespace valueio::platform
