// SPDX-License-Identifier: MIT
#include "valueio/lineassembly.h"

namespace valueio::detail {

bool read_line(char* line, std::size_t size, const platform::PromptWriter* prompt) {
    using platform::LineInput;
    LineInput input(prompt);
    std::size_t kept = 0;
    int c = input.next();
    bool any = c != LineInput::kEnd;
    // Each character is kept once the one after it is known: a CR followed by the newline
    // is the line end, wherever the room stands.
    while (c != LineInput::kEnd && c != '\n') {
        int following = input.next();
        if (c == '\r' && following == '\n') break;
        if (kept + 1 == size) {
            // No room for c: the line is longer, and its rest is dropped.
            if (following != LineInput::kEnd && following != '\n') input.skip_rest_of_line();
            break;
        }
        line[kept++] = static_cast<char>(c);
        c = following;
    }
    line[kept] = '\0';
    if (input.failed()) {
        line[0] = '\0';
        return false;
    }
    return any;
}

}  // namespace valueio::detail
