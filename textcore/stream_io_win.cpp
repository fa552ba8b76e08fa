// SPDX-License-Identifier: MIT
// Windows: the C runtime's stream lock, which _getc_nolock reads under.
#include "textcore/stream_io.h"

#include <fcntl.h>
#include <io.h>
#include <stdio.h>

#include "textcore/read_to_newline.h"

namespace textcore {
namespace {

// Set while standard input, in text mode for its caller, is read in binary mode. The C
// runtime translates in the reads that fill the stream's buffer, so bytes read ahead in
// binary mode would stay untranslated for the caller's own reads (CR LF left as it is,
// reading on past a Ctrl-Z). What the buffer already holds is read from it; after that one
// byte at a time from the descriptor, so that nothing beyond the line is read ahead. Set
// and cleared under the stream's lock, which the line input holds from
// read_bytes_unchanged to restore_reading.
bool no_read_ahead = false;

}  // namespace

// The C runtime does not tell whether the process has other threads: always taken.
bool lock_stream(std::FILE* stream) {
    _lock_file(stream);
    return true;
}

void unlock_stream(std::FILE* stream, bool) { _unlock_file(stream); }
int getc_locked(std::FILE* stream) {
    if (!no_read_ahead || stream->_cnt > 0) return _getc_nolock(stream);
    unsigned char byte = 0;
    int n = _read(_fileno(stream), &byte, 1);
    if (n == 1) return byte;
    // As a refill of the buffer would tell it: the end of input, or an error in errno.
    stream->_flag |= n == 0 ? _IOEOF : _IOERR;
    return EOF;
}

std::size_t read_to_newline(std::FILE* stream, char* out, std::size_t room, bool& newline) {
    return read_to_newline_with(getc_locked, stream, out, room, newline);
}

std::size_t buffered_input(std::FILE* stream) {
    return stream->_cnt > 0 ? static_cast<std::size_t>(stream->_cnt) : 0;
}

// msvcrt.dll has no unlocked write: fwrite takes the held lock once more.
void write_locked(std::FILE* stream, const char* bytes, std::size_t length) {
    std::fwrite(bytes, 1, length, stream);
}

void write_stream(std::FILE* stream, const char* bytes, std::size_t length) {
    std::fwrite(bytes, 1, length, stream);
}
// Through the stream alone: its text mode writes each newline as CR LF.
void write_out_locked(std::FILE* stream, const char* bytes, std::size_t length) {
    std::fwrite(bytes, 1, length, stream);
    std::fflush(stream);
}

int read_bytes_unchanged(std::FILE* stream) {
    int previous = _setmode(_fileno(stream), _O_BINARY);
    no_read_ahead = previous != -1 && previous != _O_BINARY;
    return previous;
}

void restore_reading(std::FILE* stream, int previous) {
    no_read_ahead = false;
    if (previous != -1 && previous != _O_BINARY) _setmode(_fileno(stream), previous);
}

}  // namespace textcore
