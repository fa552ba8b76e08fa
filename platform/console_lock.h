// SPDX-License-Identifier: MIT
// A standard stream's own lock, and reading a character while holding it: what differs
// between the C libraries under the line input and output of console.cpp.
#ifndef VALUEIO_PLATFORM_CONSOLE_LOCK_H
#define VALUEIO_PLATFORM_CONSOLE_LOCK_H

#include <cstdio>

namespace valueio::platform {

void lock_stream(std::FILE* stream);
void unlock_stream(std::FILE* stream);
// The next character of the stream, or EOF, without taking the lock again: the caller
// holds it.
int getc_locked(std::FILE* stream);
// Makes the stream deliver its bytes unchanged. On Windows standard input leaves text mode,
// which would turn CR LF into LF (also a CR CR LF, which elsewhere keeps one CR) and end
// the input at a Ctrl-Z: the line assembly reads the same bytes on every platform.
void read_bytes_unchanged(std::FILE* stream);

}  // namespace valueio::platform

#endif
