// SPDX-License-Identifier: MIT
#include "textcore/console.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "textcore/input_wait.h"
#include "textcore/stream_io.h"

namespace textcore {
namespace {

const ResumeHooks* resume_hooks = nullptr;
ReadFailureHook read_failure_hook = nullptr;

// Whether the read that gave EOF failed. The end indicator is the one that the end of input
// sets, so the error indicator alone tells a failure also when it was set before the read.
bool read_failed() { return std::ferror(stdin) && !std::feof(stdin); }

// Standard input, held under its lock from construction to destruction, read for
// read_line; constructing it writes the prompt (if given) and standard output out.
class LineInput {
public:
    static constexpr int kEnd = -1;
    explicit LineInput(const PromptWriter* prompt);
    ~LineInput();
    LineInput(const LineInput&) = delete;
    LineInput& operator=(const LineInput&) = delete;
    // The next character, as an unsigned char; kEnd at the end of input or on an error.
    int next();
    // Reads characters into out until a newline has been read (not stored; newline is then
    // true), room characters are stored, or the end of input or an error; returns how
    // many were stored. The same characters as next() would give, read in one loop.
    std::size_t read(char* out, std::size_t room, bool& newline);
    // Reads and drops the rest of the line, its newline included.
    void skip_rest_of_line();
    // Whether a read failed (not the end of input), told to the read failure hook too.
    bool failed();

private:
    // Whether the read goes on after a failed one: interrupted by a signal, or no data yet.
    bool resumed(int error);
    void show_prompt();
    void show_prompt_again();
    std::size_t wait_for_answer(std::size_t room);
    const PromptWriter* prompt_;
    int error_ = 0;              // of the read that failed
    bool failed_ = false;        // a read failed: an error, not the end of input
    bool error_before_ = false;  // standard input's error indicator was set on entry
    int previous_mode_ = 0;      // of standard input, given back when the read ends
    bool taken_ = false;         // standard input's lock, as lock_stream told
};

}  // namespace

void write_bytes(const char* bytes, std::size_t length) { write_stream(stdout, bytes, length); }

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

OutputLock::OutputLock() : taken_(lock_stream(stdout)) {}
OutputLock::~OutputLock() { unlock_stream(stdout, taken_); }

ConsoleBuffer::~ConsoleBuffer() {
    flush();
    if (locked_) unlock_stream(stdout, taken_);
}

void ConsoleBuffer::put_beyond(const char* text, std::size_t length) {
    if (!locked_) taken_ = lock_stream(stdout);
    locked_ = true;
    flush();
    if (length > sizeof bytes_) return write_locked(stdout, text, length);
    std::memcpy(bytes_ + used_, text, length);
    used_ += length;
}

void ConsoleBuffer::put_last(const char* text, std::size_t length) {
    if (used_ == 0 && !locked_) return write_bytes(text, length);
    put(text, length);
}

void ConsoleBuffer::write_out() {
    if (!locked_) {
        write_out_locked(stdout, bytes_, used_);
    } else {
        // A long text, its first pieces gone out already under the lock.
        flush();
        std::fflush(stdout);
    }
    used_ = 0;
}

void ConsoleBuffer::flush() {
    if (used_ && locked_) write_locked(stdout, bytes_, used_);
    else if (used_) write_bytes(bytes_, used_);
    used_ = 0;
}

void set_resume_hooks(const ResumeHooks* hooks) { resume_hooks = hooks; }

void set_read_failure_hook(ReadFailureHook hook) { read_failure_hook = hook; }

namespace {

LineInput::LineInput(const PromptWriter* prompt) : prompt_(prompt) {
    show_prompt();
    taken_ = lock_stream(stdin);
    error_before_ = std::ferror(stdin) != 0;
    previous_mode_ = read_bytes_unchanged(stdin);
    // Stopped and continued since the last read: the prompt may no longer stand on the
    // cursor's line.
    if (resume_hooks) show_prompt_again();
}

LineInput::~LineInput() {
    restore_reading(stdin, previous_mode_);
    unlock_stream(stdin, taken_);
}

// The prompt and whatever output is pending go out under one hold of the lock, so that
// its writing and its flush do not each take it.
void LineInput::show_prompt() {
    OutputLock lock;
    ConsoleBuffer out;
    if (prompt_) prompt_->write(prompt_->context, out);
    out.write_out();
}

// As often as the resume hook asks for it: a stop and continue while the prompt is
// written again (a write that such a signal only pauses) asks once more, and the read
// that follows would otherwise wait with the prompt no longer on the cursor's line.
void LineInput::show_prompt_again() {
    while (resume_hooks->resume())
        if (prompt_) show_prompt();
}

// With the terminal layer's hooks, before a read that would wait for the user: its wait,
// which a stop and a continue interrupt, then the prompt again where it asks. Returns how
// many characters the next read may take without waiting again: what the stream holds,
// else one, which fills it.
std::size_t LineInput::wait_for_answer(std::size_t room) {
    if (!resume_hooks) return room;
    std::size_t held = 0;
    while ((held = buffered_input(stdin)) == 0 && !resume_hooks->wait()) show_prompt_again();
    return held == 0 ? 1 : held < room ? held : room;
}

// Nothing was consumed by a read that failed, so after a signal or a wait for data the
// read goes on. A non-blocking standard input with no data yet is waited for: a pipe's
// flags are its writer's choice. Such a read is no failure: the error indicator that it
// set is cleared again, unless it was set before the call (clearerr also clears the end
// indicator, which the failed read shows was not set).
bool LineInput::resumed(int error) {
    if (error == EAGAIN || error == EWOULDBLOCK) {
        if (!error_before_) std::clearerr(stdin);
        if (wait_for_input(stdin)) return true;
        error = EINTR;
    }
    if (error != EINTR) {
        failed_ = true;
        error_ = error;
        return false;
    }
    if (!error_before_) std::clearerr(stdin);
    if (resume_hooks) show_prompt_again();
    return true;
}

int LineInput::next() {
    for (;;) {
        wait_for_answer(1);
        int c = getc_locked(stdin);
        if (c != EOF) return c;
        if (!read_failed() || !resumed(errno)) return kEnd;
    }
}

// With hooks, each fill of the stream's buffer is waited for: a read takes at most what
// the buffer holds.
std::size_t LineInput::read(char* out, std::size_t room, bool& newline) {
    std::size_t stored = 0;
    for (;;) {
        std::size_t part = wait_for_answer(room - stored);
        std::size_t got = read_to_newline(stdin, out + stored, part, newline);
        stored += got;
        if (newline || stored == room) return stored;
        if (got == part) continue;
        if (!read_failed() || !resumed(errno)) return stored;
    }
}

// In blocks, by the same reads as the rest of the line.
void LineInput::skip_rest_of_line() {
    char block[4096];
    for (;;) {
        bool newline = false;
        std::size_t part = wait_for_answer(sizeof block);
        std::size_t kept = read_to_newline(stdin, block, part, newline);
        if (newline) return;
        if (kept == part) continue;
        if (!read_failed() || !resumed(errno)) return;
    }
}

bool LineInput::failed() {
    if (failed_ && read_failure_hook) read_failure_hook(error_);
    return failed_;
}

}  // namespace

bool read_line(char* line, std::size_t size, const PromptWriter* prompt) {
    LineInput input(prompt);
    bool newline = false;
    std::size_t kept = input.read(line, size - 1, newline);
    bool any = kept > 0 || newline;
    if (newline) {
        // A CR right before the newline is part of the line end.
        if (kept > 0 && line[kept - 1] == '\r') --kept;
    } else if (kept + 1 == size) {
        // The room is full. The line ends here when a newline or the end of input follows,
        // or a CR and then either; otherwise it is longer, and its rest is dropped.
        int c = input.next();
        any = any || c != LineInput::kEnd;
        if (c != LineInput::kEnd && c != '\n') {
            int following = input.next();
            if (following != LineInput::kEnd && following != '\n') input.skip_rest_of_line();
        }
    }
    line[kept] = '\0';
    if (input.failed()) {
        line[0] = '\0';
        return false;
    }
    return any;
}

}  // namespace textcore
