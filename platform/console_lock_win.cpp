// SPDX-License-Identifier: MIT
// Windows: the C runtime's stream lock, which _getc_nolock reads under.
#include "platform/console_lock.h"

#include <fcntl.h>
#include <io.h>
#include <stdio.h>

namespace valueio::platform {

// The C runtime does not tell whether the process has other threads: always taken.
bool lock_stream(std::FILE* stream) {
    _lock_file(stream);
    return true;
}

void unlock_stream(std::FILE* stream, bool) { _unlock_file(stream); }
int getc_locked(std::FILE* stream) { return _getc_nolock(stream); }

std::size_t read_to_newline(std::FILE* stream, char* out, std::size_t room, bool& newline) {
    return read_to_newline_with(getc_locked, stream, out, room, newline);
}

// msvcrt.dll has no unlocked write: fwrite takes the held lock once more.
void write_locked(std::FILE* stream, const char* bytes, std::size_t length) {
    std::fwrite(bytes, 1, length, stream);
}

void write_stream(std::FILE* stream, const char* bytes, std::size_t length) {
    std::fwrite(bytes, 1, length, stream);
}
int read_bytes_unchanged(std::FILE* stream) { return _setmode(_fileno(stream), _O_BINARY); }

void restore_reading(std::FILE* stream, int previous) {
    if (previous != -1 && previous != _O_BINARY) _setmode(_fileno(stream), previous);
}

}  // namespace valueio::platform
