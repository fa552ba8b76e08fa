// SPDX-License-Identifier: MIT
// The web page: standard input is what the user types into the page's terminal, handed
// over through the page's input device (Module.stdin, web/page.js) one finished line at a
// time, or its end (Ctrl-D on an empty line). A read that finds nothing handed over fails
// with EAGAIN, as on a non-blocking descriptor, and waits here for the page's next line:
// the program is suspended through Asyncify meanwhile, and the page's event loop runs on.
// The stream lock and the reading are the C library's, as on POSIX (stream_io.cpp).
#include <emscripten.h>

#include "textcore/input_wait.h"

namespace {

// Returns once the page holds input for the program.
EM_ASYNC_JS(void, wait_for_page_input, (), { await Module.springrateInput.next(); });

}  // namespace

namespace textcore {

// The page's input device is standard input's only source: nothing else interrupts the
// wait.
bool wait_for_input(std::FILE*) {
    wait_for_page_input();
    return true;
}

}  // namespace textcore
