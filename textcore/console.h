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

private:
    // A piece that does not fit: what is held goes out first, under the lock.
    void put_beyond(const char* text, std::size_t length);
    void flush();
    char bytes_[1024];
    std::size_t used_ = 0;
    bool locked_ = false;  // the lock is held (or needs no taking) from here to the end
    bool taken_ = false;   // as lock_stream told
};

// Writes the prompt of a read: as the read begins, and again when it is to be shown anew.
struct PromptWriter {
    void (*write)(const void* context);
    const void* context;
};

// What the program's terminal layer is told about the line input. waiting(true) comes
// once a read may wait for the user and waiting(false) once it no longer does, so that
// the terminal layer can let its job-control signals interrupt the wait (and nothing
// else). resume is asked after a read was interrupted by a signal, and once as a read
// begins: true when the pending prompt is to be shown again (the program was stopped and
// has been continued). Without hooks, an interrupted read is simply resumed.
struct ResumeHooks {
    void (*waiting)(bool waiting);
    bool (*resume)();
};
void set_resume_hooks(const ResumeHooks* hooks);

// Told the error number of each read of standard input that failed (the end of input is
// no failure), for a program that reports it; none by default.
using ReadFailureHook = void (*)(int error);
void set_read_failure_hook(ReadFailureHook hook);

// Standard input, held under its lock from construction to destruction, read one
// character at a time for the line reader. Constructing it writes the prompt (if given)
// and then standard output out, so that the prompt is visible before the answer is read.
// A read interrupted by a signal is resumed, with nothing lost; when the resume hook asks
// for it, the prompt is written again first. A non-blocking standard input that has no data
// yet is waited for, as a blocking one would be.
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
    // Whether a read failed (not the end of input), told to the read failure hook too. The
    // stream's error indicator stays as the C library set it: a caller tests it as after
    // its own reads.
    bool failed();

private:
    // Whether the read goes on after a failed one: interrupted by a signal, or no data yet.
    bool resumed(int error);
    void show_prompt_again();
    const PromptWriter* prompt_;
    int error_ = 0;              // of the read that failed
    bool failed_ = false;        // a read failed: an error, not the end of input
    bool error_before_ = false;  // standard input's error indicator was set on entry
    int previous_mode_ = 0;      // of standard input, given back when the read ends
    bool taken_ = false;         // standard input's lock, as lock_stream told
};

}  // namespace textcore

#endif
