// SPDX-License-Identifier: MIT
// One answer line assembled from a source of characters: what is kept, what is dropped,
// and where the line ends. It depends on nothing but the source, so that the line input of
// every platform shares it.
#ifndef VALUEIO_PLATFORM_LINEASSEMBLY_H
#define VALUEIO_PLATFORM_LINEASSEMBLY_H

#include <cstddef>

namespace valueio::platform {

// Where the characters of a line come from.
class CharSource {
public:
    static constexpr int kEnd = -1;
    // The next character, as an unsigned char; kEnd at the end of input or on an error.
    virtual int next() = 0;
    // Reads and drops the rest of the line, its newline included; a source may do this
    // faster than character by character.
    virtual void skip_rest_of_line();

protected:
    ~CharSource() = default;
};

// Reads one line into line[0..size), size > 0, terminated, without its line end: a newline,
// or a carriage return right before a newline (a CR anywhere else stays part of the line).
// Of a longer line the first size - 1 characters are kept and the rest is read and dropped,
// so that one call always consumes one whole line; a line of size - 1 characters and a
// CR LF is not longer. A last line without a newline is taken as it stands. Returns false
// when the input ended before any character.
bool assemble_line(char* line, std::size_t size, CharSource& source);

}  // namespace valueio::platform

#endif
