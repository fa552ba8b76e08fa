// SPDX-License-Identifier: MIT
// A standard stream's own lock, and reading a character while holding it: what differs
// between the C libraries under the line input and output of console.cpp, and waiting for
// a descriptor that has no data yet.
#ifndef VALUEIO_PLATFORM_CONSOLE_LOCK_H
#define VALUEIO_PLATFORM_CONSOLE_LOCK_H

#include <cstdio>

namespace valueio::platform {

void lock_stream(std::FILE* stream);
void unlock_stream(std::FILE* stream);
// The next character of the stream, or EOF, without taking the lock again: the caller
// holds it.
int getc_locked(std::FILE* stream);
// Makes the stream deliver its bytes unchanged, and returns what restore_reading needs to
// undo it. On Windows standard input leaves text mode, which would turn CR LF into LF (also
// a CR CR LF, which elsewhere keeps one CR) and end the input at a Ctrl-Z: the line
// assembly reads the same bytes on every platform. The caller's own reads keep the mode it
// chose, so each read gives it back.
int read_bytes_unchanged(std::FILE* stream);
void restore_reading(std::FILE* stream, int previous);
// Waits until the stream's descriptor has data (or its end, or an error) after a read of a
// non-blocking descriptor found none; false when the wait was interrupted by a signal.
bool wait_for_input(std::FILE* stream);

}  // namespace valueio::platform

#endif
