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
