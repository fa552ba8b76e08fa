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
// A capture made while another is active takes its text from the same file, and cuts it
// off again, which costs no redirection. What was written ends where the file ends (its
// descriptors need not share an offset, as emscripten's do not).
class StdoutCapture {
public:
    StdoutCapture() {
        std::fflush(stdout);
        if (active() >= 0) {
            file_ = active();
            start_ = static_cast<long>(lseek(file_, 0, SEEK_END));
            return;
        }
        if (spare().empty()) spare().push_back(scratch_file());
        file_ = spare().back();
        spare().pop_back();
        cut_file(file_, 0);
        saved_ = dup(1);
        dup2(file_, 1);
        active() = file_;
    }
    ~StdoutCapture() {
        if (start_ >= 0) return;
        restore();
        spare().push_back(file_);
    }
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;
    // Everything written since the capture began; ends the capture.
    std::string text() {
        if (start_ >= 0) std::fflush(stdout);
        else restore();
        long end = static_cast<long>(lseek(file_, 0, SEEK_END));
        long from = start_ >= 0 ? start_ : 0;
        std::string out(static_cast<std::size_t>(end > from ? end - from : 0), '\0');
        lseek(file_, from, SEEK_SET);
        std::size_t got = 0;
        long n;
        while (got < out.size() &&
               (n = static_cast<long>(
                    read(file_, &out[got], static_cast<unsigned>(out.size() - got)))) > 0)
            got += static_cast<std::size_t>(n);
        out.resize(got);
        if (start_ >= 0) cut_file(file_, from);
        return out;
    }

private:
    static std::vector<int>& spare() {
        static std::vector<int> files;
        return files;
    }
    static int& active() {
        static int file = -1;
        return file;
    }
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stdout);
        dup2(saved_, 1);
        close(saved_);
        saved_ = -1;
        active() = -1;
    }
    int saved_ = -1;
    int file_ = -1;
    long start_ = -1;  // where a capture within another began
};

// One redirection for the many captures of a loop: what is written outside them (a
// failure's message) goes to standard output when the session ends.
class CaptureSession {
public:
    CaptureSession() = default;
    ~CaptureSession() {
        std::string rest = capture_.text();
        std::fwrite(rest.data(), 1, rest.size(), stdout);
    }
    CaptureSession(const CaptureSession&) = delete;
    CaptureSession& operator=(const CaptureSession&) = delete;

private:
    StdoutCapture capture_;
};

#endif
