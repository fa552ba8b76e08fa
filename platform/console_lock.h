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

}  // namespace valueio::platform

#endif
