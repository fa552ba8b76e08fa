// SPDX-License-Identifier: MIT
// The loop of read_to_newline (stream_io.h), which each platform's stream_io file runs
// with its own inline read of one character.
#ifndef TEXTCORE_READ_TO_NEWLINE_H
#define TEXTCORE_READ_TO_NEWLINE_H

#include <cstddef>
#include <cstdio>

namespace textcore {

// read_to_newline with the platform's own read of one character under a held lock.
template <typename GetcLocked>
std::size_t read_to_newline_with(GetcLocked getc_locked, std::FILE* stream, char* out,
                                 std::size_t room, bool& newline) {
    std::size_t stored = 0;
    newline = false;
    while (stored < room) {
        int c = getc_locked(stream);
        if (c == EOF) break;
        if (c == '\n') {
            newline = true;
            break;
        }
        out[stored++] = static_cast<char>(c);
    }
    return stored;
}

}  // namespace textcore

#endif
