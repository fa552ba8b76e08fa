// SPDX-License-Identifier: MIT
// The web page: standard input is what the user types into the page's terminal, handed
// over through the page's input device (Module.stdin, web/page.js) one finished line at a
// time, or its end (Ctrl-D on an empty line). A read that finds nothing handed over fails
// with EAGAIN, as on a non-blocking descriptor, and waits here for the page's next line:
// the program is suspended through Asyncify meanwhile, and the page's event loop runs on.
// The stream lock and the reading are the C library's, as on POSIX.
#include <emscripten.h>
#include <stdio.h>

#include "platform/console_lock.h"

namespace {

// Returns once the page holds input for the program.
EM_ASYNC_JS(void, wait_for_page_input, (), { await Module.springrateInput.next(); });

}  // namespace

namespace valueio::platform {

bool lock_stream(std::FILE* stream) {
    flockfile(stream);
    return true;
}

void unlock_stream(std::FILE* stream, bool) { funlockfile(stream); }
int getc_locked(std::FILE* stream) { return getc_unlocked(stream); }

std::size_t read_to_newline(std::FILE* stream, char* out, std::size_t room, bool& newline) {
    return read_to_newline_with(getc_locked, stream, out, room, newline);
}

void write_locked(std::FILE* stream, const char* bytes, std::size_t length) {
    fwrite_unlocked(bytes, 1, length, stream);
}

void write_stream(std::FILE* stream, const char* bytes, std::size_t length) {
    std::fwrite(bytes, 1, length, stream);
}
int read_bytes_unchanged(std::FILE*) { return 0; }
void restore_reading(std::FILE*, int) {}

// The page's input device is standard input's only source: nothing else interrupts the
// wait.
bool wait_for_input(std::FILE*) {
    wait_for_page_input();
    return true;
}

}  // namespace valueio::platform
