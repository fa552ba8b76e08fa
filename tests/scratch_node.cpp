// SPDX-License-Identifier: MIT
// WebAssembly under node: the files are emscripten's, in memory, and go when the process
// ends. Its dup and dup2 open the file again by its name, so the name stays, and the new
// descriptor has an offset of its own: the file is opened for appending, so that what is
// written through any descriptor of it lands at its end.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "scratch.h"

int scratch_file() {
    char path[] = "/tmp/valueio-test-XXXXXX";
    int created = mkstemp(path);
    if (created < 0) std::abort();
    close(created);
    int descriptor = open(path, O_RDWR | O_APPEND);
    if (descriptor < 0) std::abort();
    return descriptor;
}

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
