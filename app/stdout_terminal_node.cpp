// SPDX-License-Identifier: MIT
// Under node the C library's isatty answers yes for every descriptor; node itself knows
// whether its standard output is a terminal.
#include <emscripten.h>

#include "app/stdout_terminal.h"

namespace {

// The bodies are JavaScript.
// clang-format off
EM_JS(int, node_stdout_is_tty, (), { return process.stdout.isTTY ? 1 : 0; });
// clang-format on

}  // namespace

namespace springrate {

bool stdout_is_terminal() { return node_stdout_is_tty() == 1; }

}  // namespace springrate
