// SPDX-License-Identifier: MIT
// POSIX: the stream lock of flockfile, which getc_unlocked reads under.
#include "platform/console_lock.h"

#include <stdio.h>

namespace valueio::platform {

void lock_stream(std::FILE* stream) { flockfile(stream); }
void unlock_stream(std::FILE* stream) { funlockfile(stream); }
int getc_locked(std::FILE* stream) { return getc_unlocked(stream); }
void read_bytes_unchanged(std::FILE*) {}

}  // namespace valueio::platform
