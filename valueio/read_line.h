// SPDX-License-Identifier: MIT
// One answer line assembled from standard input: what is kept, what is dropped, and where
// the line ends. The same on every platform; only the reading of characters is the
// platform's.
#ifndef VALUEIO_READ_LINE_H
#define VALUEIO_READ_LINE_H

#include <cstddef>

#include "textcore/console.h"

namespace valueio::detail {

// Reads one line of standard input into line[0..size), size > 0, terminated, without its
// line end: a newline, or a carriage return right before a newline (a CR anywhere else
// stays part of the line). Of a longer line the first size - 1 characters are kept and the
// rest is read and dropped, so that one call always consumes one whole line; a line of
// size - 1 characters and a CR LF is not longer. A last line without a newline is taken as
// it stands. The prompt, if given, is written first. A read interrupted by a signal is
// resumed, with nothing lost (see LineInput).
// Returns false when no line could be read: end of input before any character, or a read
// error; line is then empty.
bool read_line(char* line, std::size_t size, const textcore::PromptWriter* prompt = nullptr);

}  // namespace valueio::detail

#endif
