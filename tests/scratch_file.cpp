// SPDX-License-Identifier: MIT
// POSIX: a file stays readable through its descriptors after its name is removed.
#include <unistd.h>

#include <cstdlib>

#include "scratch.h"

int scratch_file() {
    char path[] = "/tmp/valueio-test-XXXXXX";
    int descriptor = mkstemp(path);
    if (descriptor < 0) std::abort();
    unlink(path);
    return descriptor;
}
