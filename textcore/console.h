// SPDX-License-Identifier: MIT
// Line-oriented console input and output on the standard streams.
#ifndef TEXTCORE_CONSOLE_H
#define TEXTCORE_CONSOLE_H

#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "textcore/textformat.h"

namespace textcore {

// Writes bytes or a terminated text to standard output, unchanged.
void write_bytes(const char* bytes, std::size_t length);
void write_text(const char* text);
// Writes a text and a newline to standard output.
void write_line(const char* text);
// Writes texts one after the other and a newline to standard error, after standard output
// has been written out, so that the two streams appear in order on a shared terminal.
void write_error_line(std::initializer_list<const char*> texts);
void write_error_line(const char* text);

// Holds standard output's lock for its lifetime, so that what one call writes is not
// mixed with another thread's output.
class OutputLock {
public:
    OutputLock();
    ~OutputLock();
    OutputLock(const OutputLock&) = delete;
    OutputLock& operator=(const OutputLock&) = delete;

private:
    bool taken_;
};

// Collects text and writes it to standard output in one piece when it is destroyed. Only
// a text longer than its array goes out in more than one; the stream's lock is then held
// from the first piece to the last, so that no other thread's output comes between.
class ConsoleBuffer final : public TextSink {
public:
    ConsoleBuffer() = default;
    ~ConsoleBuffer();
    ConsoleBuffer(const ConsoleBuffer&) = delete;
    ConsoleBuffer& operator=(const ConsoleBuffer&) = delete;
    // Inline where the piece fits, as the pieces of a prompt line do.
    void put(const char* text, std::size_t length) override {
        if (length > sizeof bytes_ - used_) return put_beyond(text, length);
        std::memcpy(bytes_ + used_, text, length);
        used_ += length;
    }
    // When nothing is held yet, the last piece goes out at once, in one piece, uncopied.
    void put_last(const char* text, std::size_t length) override;
    void put(const char* text) { put(text, std::strlen(text)); }
    // Writes what is held, after whatever standard output holds, out of the process now:
    // for a prompt, which must be on the screen before its answer is read.
    void write_out();

private:
    // A piece that does not fit: what is held goes out first, under the lock.
    void put_beyond(const char* text, std::size_t length);
    void flush();
    char bytes_[1024];
    std::size_t used_ = 0;
    bool locked_ = false;  // the lock is held (or needs no taking) from here to the end
    bool taken_ = false;   // as lock_stream told
};

// Writes the prompt of a read into out: as the read begins, and again when it is to be
// shown anew.
struct PromptWriter {
    void (*write)(const void* context, ConsoleBuffer& out);
    const void* context;
};

// What the program's terminal layer is told about the line input. wait comes before a
// read that would wait for the user (standard input's buffer holds nothing): true once
// standard input has data (or its end, or an error), false when a signal or a continue
// came first. resume is asked after a wait or a read was interrupted, and once as a read
// begins: true when the pending prompt is to be shown again (the program was stopped and
// has been continued). Without hooks, a read waits as it is, and an interrupted one is
// simply resumed.
struct ResumeHooks {
    bool (*wait)();
    bool (*resume)();
};
void set_resume_hooks(const ResumeHooks* hooks);

// Told the error number of each read of standard input that failed (the end of input is
// no failure), for a program that reports it; none by default.
using ReadFailureHook = void (*)(int error);
void set_read_failure_hook(ReadFailureHook hook);

// Writes the prompt (if given) and then reads one line of standard input into
// line[0..size), size > 0, terminated, without its line end: a newline, or a carriage
// return right before a newline (a CR anywhere else stays part of the line). Of a longer
// line the first size - 1 characters are kept and the rest is read and dropped, so that
// one call always consumes one whole line; a line of size - 1 characters and a CR LF is not
// longer. A last line without a newline is taken as it stands. The prompt and whatever
// output is pending are on the screen before the answer is read. A read interrupted by a
// signal is resumed, with nothing lost; when the resume hook asks for it, the prompt is
// written again first. A non-blocking standard input that has no data yet is waited for,
// as a blocking one would be. Standard input is held under its lock for the whole line.
// Returns false when no line could be read: end of input before any character, or a read
// error (told to the read failure hook); line is then empty. The stream's error indicator
// stays as the C library set it: a caller tests it as after its own reads.
bool read_line(char* line, std::size_t size, const PromptWriter* prompt = nullptr);

}  // namespace textcore

#endif
