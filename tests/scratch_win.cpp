// SPDX-License-Identifier: MIT
// Windows: an open file cannot lose its name, so scratch files are opened with
// _O_TEMPORARY (mode "D" for a stream), which removes them when they are closed.
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "scratch.h"

namespace {

std::string scratch_path() {
    static unsigned counter = 0;
    const char* folder = std::getenv("TEMP");
    return std::string(folder ? folder : ".") + "\\valueio-test-" + std::to_string(_getpid()) +
           "-" + std::to_string(++counter);
}

}  // namespace

int scratch_file() {
    int descriptor =
        _open(scratch_path().c_str(), _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY | _O_TEMPORARY,
              _S_IREAD | _S_IWRITE);
    if (descriptor < 0) std::abort();
    return descriptor;
}

void cut_file(int descriptor, long size) {
    if (_chsize(descriptor, size) != 0 || _lseek(descriptor, size, SEEK_SET) != size) std::abort();
}

// Standard input in text mode, as a program's is: CR LF is read as LF.
void feed_stdin(const std::string& bytes) {
    std::string path = scratch_path();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) std::abort();
    std::fclose(file);
    if (!std::freopen(path.c_str(), "rD", stdin)) std::abort();
}
