// SPDX-License-Identifier: MIT
// What the tests need of the file system, one implementation per platform: scratch.cpp with
// scratch_file.cpp (POSIX) or scratch_file_node.cpp (WebAssembly under node), and
// scratch_win.cpp (Windows).
#ifndef TESTS_SCRATCH_H
#define TESTS_SCRATCH_H

#include <string>

// A new file for reading and writing, in binary mode, that is gone once closed (when the
// process ends at the latest). Returns its descriptor.
int scratch_file();
// Cuts the file to its first size bytes and puts its offset there.
void cut_file(int descriptor, long size);
// Makes standard input read the given bytes, then end.
void feed_stdin(const std::string& bytes);

#endif
