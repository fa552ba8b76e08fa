// SPDX-License-Identifier: MIT
// Test helpers: standard output captured whole, standard input fed from a text.
#ifndef TESTS_CONSOLE_CAPTURE_H
#define TESTS_CONSOLE_CAPTURE_H

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Redirects standard output into a temporary file for the lifetime of the object.
class StdoutCapture {
public:
    StdoutCapture() {
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        file_ = std::tmpfile();
        dup2(fileno(file_), STDOUT_FILENO);
    }
    ~StdoutCapture() {
        restore();
        if (file_) std::fclose(file_);
    }
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;
    // Everything written since the capture began; ends the capture.
    std::string text() {
        restore();
        std::string out;
        std::rewind(file_);
        char chunk[4096];
        std::size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, file_)) > 0) out.append(chunk, n);
        return out;
    }

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
        saved_ = -1;
    }
    int saved_ = -1;
    std::FILE* file_ = nullptr;
};

// Makes standard input read the given bytes, then end.
inline void feed_stdin(const std::string& bytes) {
    char path[] = "/tmp/valueio-stdin-XXXXXX";
    int fd = mkstemp(path);
    if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    close(fd);
    if (!std::freopen(path, "r", stdin)) std::abort();
    unlink(path);
}

#endif
