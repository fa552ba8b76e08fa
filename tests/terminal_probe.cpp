// SPDX-License-Identifier: MIT
// The terminal layer driven to a point that the program reaches only by chance, for the
// tests that run it on a pseudo-terminal. The argument names the scenario:
//   continued-after-reset   the colours set, the final reset, then a SIGCONT
//   waiting-in-colour       the colours set, then waiting for a signal to end it; its
//                           terminal is as the test left it (the program's own start,
//                           which would reopen a non-blocking terminal, is not run)
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "app/terminal.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    if (std::strcmp(argv[1], "waiting-in-colour") == 0) {
        springrate::set_background(2);
        springrate::set_text_colour(14);
        std::fputs("dialogue\n", stdout);
        std::fflush(stdout);
        for (;;) pause();
    }
    if (std::strcmp(argv[1], "continued-after-reset") != 0) return 2;
    springrate::set_background(2);
    springrate::set_text_colour(14);
    springrate::clear_screen(0);
    std::fputs("dialogue\n", stdout);
    springrate::reset_attributes();
    raise(SIGCONT);
    std::fputs("after\n", stdout);
    return 0;
}
