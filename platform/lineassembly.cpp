// SPDX-License-Identifier: MIT
#include "platform/lineassembly.h"

namespace valueio::platform {

void CharSource::skip_rest_of_line() {
    for (int c = next(); c != kEnd && c != '\n';) c = next();
}

bool assemble_line(char* line, std::size_t size, CharSource& source) {
    std::size_t kept = 0;
    int c = source.next();
    bool any = c != CharSource::kEnd;
    // Each character is kept once the one after it is known: a CR followed by the newline
    // is the line end, wherever the room stands.
    while (c != CharSource::kEnd && c != '\n') {
        int following = source.next();
        if (c == '\r' && following == '\n') break;
        if (kept + 1 == size) {
            // No room for c: the line is longer, and its rest is dropped.
            if (following != CharSource::kEnd && following != '\n') source.skip_rest_of_line();
            break;
        }
        line[kept++] = static_cast<char>(c);
        c = following;
    }
    line[kept] = '\0';
    return any;
}

}  // namespace valueio::platform
