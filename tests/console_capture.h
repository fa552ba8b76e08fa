// SPDX-License-Identifier: MIT
// Test helpers: standard output captured whole, standard input fed from a text.
#ifndef TESTS_CONSOLE_CAPTURE_H
#define TESTS_CONSOLE_CAPTURE_H

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "scratch.h"

// Redirects standard output into a scratch file for the lifetime of the object. The files
// are kept for the next capture, emptied, since a test may capture many thousand times.
// The file is in binary mode: what is captured is the bytes written, also on Windows.
class StdoutCapture {
public:
    StdoutCapture() {
        std::fflush(stdout);
        if (spare().empty()) spare().push_back(scratch_file());
        file_ = spare().back();
        spare().pop_back();
        empty_file(file_);
        saved_ = dup(1);
        dup2(file_, 1);
    }
    ~StdoutCapture() {
        restore();
        spare().push_back(file_);
    }
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;
    // Everything written since the capture began; ends the capture.
    std::string text() {
        restore();
        std::string out;
        lseek(file_, 0, SEEK_SET);
        char chunk[4096];
        long n;
        while ((n = static_cast<long>(read(file_, chunk, sizeof chunk))) > 0)
            out.append(chunk, static_cast<std::size_t>(n));
        return out;
    }

private:
    static std::vector<int>& spare() {
        static std::vector<int> files;
        return files;
    }
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stdout);
        dup2(saved_, 1);
        close(saved_);
        saved_ = -1;
    }
    int saved_ = -1;
    int file_ = -1;
};

#endif
