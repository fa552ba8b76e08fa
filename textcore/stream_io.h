// SPDX-License-Identifier: MIT
// A standard stream's own lock, and reading a character while holding it: what differs
// between the C libraries under the line input and output of console.cpp.
#ifndef TEXTCORE_STREAM_IO_H
#define TEXTCORE_STREAM_IO_H

#include <cstddef>
#include <cstdio>

namespace textcore {

// Takes the stream's lock, unless the C library tells that the process has never had a
// second thread: nothing else can then reach the stream, and the lock, which costs about
// as much as a short write itself, is left alone. Returns whether it was taken, for
// unlock_stream.
bool lock_stream(std::FILE* stream);
void unlock_stream(std::FILE* stream, bool taken);
// The next character of the stream, or EOF, and writing bytes to it, without taking the
// lock again: the caller holds it (or lock_stream found no need).
int getc_locked(std::FILE* stream);
void write_locked(std::FILE* stream, const char* bytes, std::size_t length);
// Writes bytes to the stream under its lock, taken as lock_stream takes it: one call.
void write_stream(std::FILE* stream, const char* bytes, std::size_t length);
// Writes bytes to the stream, whose lock the caller holds, after whatever it holds, and
// the stream out of the process. Where the stream holds nothing and the C library tells
// so, the bytes go to its descriptor straight, in one write: through the stream they would
// only be copied and flushed. A write that fails leaves the rest to the stream, whose own
// write then fails as well and sets its error indicator.
void write_out_locked(std::FILE* stream, const char* bytes, std::size_t length);
// Reads characters of the stream, whose lock the caller holds, into out until a newline
// has been read (not stored; newline is then true), room characters are stored, or a read
// gives EOF (the end of input or an error: the stream's flags tell, and errno is the
// read's); returns how many were stored. The loop runs in the platform's file, where its
// character read is inline (read_to_newline_with, in read_to_newline.h).
std::size_t read_to_newline(std::FILE* stream, char* out, std::size_t room, bool& newline);
// How many characters the stream's buffer holds, which reads take without reading its
// descriptor; SIZE_MAX where the C library does not tell.
std::size_t buffered_input(std::FILE* stream);

// Makes the stream deliver its bytes unchanged, and returns what restore_reading needs to
// undo it. On Windows standard input leaves text mode, which would turn CR LF into LF (also
// a CR CR LF, which elsewhere keeps one CR) and end the input at a Ctrl-Z: the line
// reader reads the same bytes on every platform. The caller's own reads keep the mode it
// chose, so each read gives it back, and reads nothing ahead of its line in binary mode that
// the caller's reads would then get untranslated. A program that reads its standard input
// through the line input alone calls it once, for the whole run: each line is then read
// ahead in blocks.
int read_bytes_unchanged(std::FILE* stream);
void restore_reading(std::FILE* stream, int previous);

}  // namespace textcore

#endif
