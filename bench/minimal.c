// SPDX-License-Identifier: MIT
/* The least a program can do to print the dialogue of a run with the default answers:
   one write of the same bytes. The whole-run benchmark measures springrate against it. */
#include <unistd.h>

static const char text[] =
    "Tolvenbrik's SPRING CONSTANT CALCULATION\n\n"
    "Outside diameter of spring [1.34 in] ? Wire diameter [0.157 in] ? "
    "Compressed length of spring [1.1 in] ? \nSpring constant = 105.398 lb/in\n";

int main(void) { return write(1, text, sizeof text - 1) != (ssize_t)(sizeof text - 1); }
