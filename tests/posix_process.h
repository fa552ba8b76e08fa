// SPDX-License-Identifier: MIT
// The POSIX side of run_program.cpp, for the tests that need its pieces.
#ifndef TESTS_POSIX_PROCESS_H
#define TESTS_POSIX_PROCESS_H

#include <string>

// The status of a waited-for process: its exit status, or 128 + the signal that ended it.
int status_of(int wait_status);
// Runs the program on the given descriptors (standard input closed for a negative in), with
// at most one argument; returns its status.
int run_on(const char* path, int in, int out, int err, const char* argument = nullptr);
// The whole content of a file, from its start.
std::string read_all(int fd);

#endif
