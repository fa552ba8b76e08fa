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

std::size_t read_to_newline(std::FILE* stream, char* out, std::size_t room, bool& newline) {
    return read_to_newline_with(getc_locked, stream, out, room, newline);
}
int read_bytes_unchanged(std::FILE* stream) { return _setmode(_fileno(stream), _O_BINARY); }

void restore_reading(std::FILE* stream, int previous) {
    if (previous != -1 && previous != _O_BINARY) _setmode(_fileno(stream), previous);
}

// The C runtime's descriptors do not report EAGAIN: there is nothing to wait for.
bool wait_for_input(std::FILE*) { return true; }

}  // namespace valueio::platform
