// Line-oriented console input and output on the standard streams.
#ifndef PLATFORM_CONSOLE_H
#define PLATFORM_CONSOLE_H

#include <cstddef>

namespace platform {

// Writes bytes or a terminated text to standard output, unchanged.
void write_bytes(const char* bytes, std::size_t length);
void write_text(const char* text);
// Writes a text and a newline to standard output.
void write_line(const char* text);
// Writes a text and a newline to standard error, after standard output has been written
// out, so that the two streams appear in order on a shared terminal.
void write_error_line(const char* text);

// Reads one line of standard input into line[0..size), size > 0, without its newline. Of a
// longer line the first size - 1 characters are kept and the rest is read and dropped, so
// that one call always consumes one whole line. Standard output is written out first, so
// that a prompt is visible before the answer is read. Returns false when no line could be
// read: end of input before any character, or a read error; line is then empty.
bool read_line(char* line, std::size_t size);

}  // namespace platform

#endif
