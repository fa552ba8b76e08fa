// SPDX-License-Identifier: MIT
#include "platform/console.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/console_lock.h"

namespace valueio::platform {
namespace {

ResumeHook resume_hook = nullptr;

}  // namespace

void write_bytes(const char* bytes, std::size_t length) { std::fwrite(bytes, 1, length, stdout); }

void write_text(const char* text) { std::fputs(text, stdout); }

void write_line(const char* text) {
    OutputLock lock;
    std::fputs(text, stdout);
    std::putc('\n', stdout);
}

void write_error_line(std::initializer_list<const char*> texts) {
    std::fflush(stdout);
    for (const char* text : texts) std::fputs(text, stderr);
    std::putc('\n', stderr);
    std::fflush(stderr);
}

void write_error_line(const char* text) { write_error_line({text}); }

OutputLock::OutputLock() { lock_stream(stdout); }
OutputLock::~OutputLock() { unlock_stream(stdout); }

ConsoleBuffer::~ConsoleBuffer() {
    flush();
    if (locked_) unlock_stream(stdout);
}

void ConsoleBuffer::put(const char* text, std::size_t length) {
    if (length > sizeof bytes_ - used_) {
        if (!locked_) lock_stream(stdout);
        locked_ = true;
        flush();
        if (length > sizeof bytes_) return write_bytes(text, length);
    }
    std::memcpy(bytes_ + used_, text, length);
    used_ += length;
}

void ConsoleBuffer::put_last(const char* text, std::size_t length) {
    if (used_ == 0 && !locked_) return write_bytes(text, length);
    put(text, length);
}

void ConsoleBuffer::put(const char* text) { put(text, std::strlen(text)); }

void ConsoleBuffer::flush() {
    if (used_) write_bytes(bytes_, used_);
    used_ = 0;
}

void set_resume_hook(ResumeHook hook) { resume_hook = hook; }

LineInput::LineInput(const PromptWriter* prompt) : prompt_(prompt) {
    std::fflush(stdout);
    read_bytes_unchanged(stdin);
    lock_stream(stdin);
}

LineInput::~LineInput() { unlock_stream(stdin); }

int LineInput::next() {
    for (;;) {
        int c = getc_locked(stdin);
        if (c != EOF) return c;
        if (!std::ferror(stdin) || errno != EINTR) return kEnd;
        // Interrupted by a signal: nothing was consumed, so the read goes on.
        std::clearerr(stdin);
        if (resume_hook && resume_hook() && prompt_) {
            prompt_->write(prompt_->context);
            std::fflush(stdout);
        }
    }
}

// In blocks. A block is filled with a byte other than a newline beforehand: fgets stops at
// the first newline, so a newline found in the block is the end of the line, NUL bytes or
// not.
void LineInput::skip_rest_of_line() {
    char block[4096];
    for (;;) {
        std::memset(block, 'x', sizeof block);
        if (std::fgets(block, sizeof block, stdin)) {
            if (std::memchr(block, '\n', sizeof block)) return;
            continue;
        }
        if (!std::ferror(stdin) || errno != EINTR) return;
        std::clearerr(stdin);  // interrupted by a signal: the skipping goes on
    }
}

bool LineInput::failed() {
    if (!std::ferror(stdin)) return false;
    std::clearerr(stdin);
    return true;
}

}  // namespace valueio::platform
