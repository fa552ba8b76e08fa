// SPDX-License-Identifier: MIT
// Windows: the C runtime's stream lock, which _getc_nolock reads under.
#include "platform/console_lock.h"

#include <fcntl.h>
#include <io.h>
#include <stdio.h>

namespace valueio::platform {

void lock_stream(std::FILE* stream) { _lock_file(stream); }
void unlock_stream(std::FILE* stream) { _unlock_file(stream); }
int getc_locked(std::FILE* stream) { return _getc_nolock(stream); }
void read_bytes_unchanged(std::FILE* stream) { _setmode(_fileno(stream), _O_BINARY); }

}  // namespace valueio::platform
