// SPDX-License-Identifier: MIT
// Whether standard output is a terminal, as the host that runs the program knows it. One
// implementation per host, chosen in CMake: stdout_terminal.cpp (isatty) and
// stdout_terminal_node.cpp (node, whose isatty under WebAssembly is always true).
#ifndef SPRINGRATE_STDOUT_TERMINAL_H
#define SPRINGRATE_STDOUT_TERMINAL_H

namespace springrate {

bool stdout_is_terminal();

}  // namespace springrate

#endif
