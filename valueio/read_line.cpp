// SPDX-License-Identifier: MIT
#include "valueio/read_line.h"

namespace valueio::detail {

bool read_line(char* line, std::size_t size, const textcore::PromptWriter* prompt) {
    using textcore::LineInput;
    LineInput input(prompt);
    bool newline = false;
    std::size_t kept = input.read(line, size - 1, newline);
    bool any = kept > 0 || newline;
    if (newline) {
        // A CR right before the newline is part of the line end.
        if (kept > 0 && line[kept - 1] == '\r') --kept;
    } else if (kept + 1 == size) {
        // The room is full. The line ends here when a newline or the end of input follows,
        // or a CR and then either; otherwise it is longer, and its rest is dropped.
        int c = input.next();
        any = any || c != LineInput::kEnd;
        if (c != LineInput::kEnd && c != '\n') {
            int following = input.next();
            if (following != LineInput::kEnd && following != '\n') input.skip_rest_of_line();
        }
    }
    line[kept] = '\0';
    if (input.failed()) {
        line[0] = '\0';
        return false;
    }
    return any;
}

}  // namespace valueio::detail
