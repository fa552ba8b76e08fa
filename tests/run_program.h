// SPDX-License-Identifier: MIT
// A program of the build run as a subprocess: its standard input read from a text, its
// two outputs collected. One implementation per platform: run_program.cpp (POSIX) and
// run_program_win.cpp (Windows).
#ifndef TESTS_RUN_PROGRAM_H
#define TESTS_RUN_PROGRAM_H

#include <string>

struct PipedRun {
    std::string out, err;          // with the platform's line ends made "\n"
    std::string raw_out, raw_err;  // as written
    int status;                    // the exit status; on POSIX 128 + signal for a signal
};

// How a line of a text file ends on this platform: "\n", or "\r\n" on Windows.
extern const char kLineEnd[];

// Runs the program with the answers on standard input, and at most one argument.
PipedRun run_program(const char* path, const std::string& answers, const char* argument = nullptr);

#endif
