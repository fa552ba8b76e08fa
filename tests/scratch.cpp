// SPDX-License-Identifier: MIT
// POSIX and WebAssembly under node: standard input fed from a file, and files cut short.
// Where the scratch files come from differs: scratch_file.cpp and scratch_file_node.cpp.
#include "scratch.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

void cut_file(int descriptor, long size) {
    if (ftruncate(descriptor, size) != 0 || lseek(descriptor, size, SEEK_SET) != size) std::abort();
}

void feed_stdin(const std::string& bytes) {
    char path[] = "/tmp/valueio-stdin-XXXXXX";
    int fd = mkstemp(path);
    if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    close(fd);
    if (!std::freopen(path, "r", stdin)) std::abort();
    unlink(path);
}
