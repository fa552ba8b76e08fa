// SPDX-License-Identifier: MIT
// POSIX: a file stays readable through its descriptors after its name is removed.
#include "scratch.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int scratch_file() {
    char path[] = "/tmp/valueio-test-XXXXXX";
    int descriptor = mkstemp(path);
    if (descriptor < 0) std::abort();
    unlink(path);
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
