// SPDX-License-Identifier: MIT
// Waiting for standard input when a read found no data yet: what differs between POSIX,
// Windows and the web page under the line input of console.cpp.
#ifndef TEXTCORE_INPUT_WAIT_H
#define TEXTCORE_INPUT_WAIT_H

#include <cstdio>

namespace textcore {

// Waits until the stream's descriptor has data (or its end, or an error) after a read of a
// non-blocking descriptor found none; false when the wait was interrupted by a signal.
bool wait_for_input(std::FILE* stream);

}  // namespace textcore

#endif
