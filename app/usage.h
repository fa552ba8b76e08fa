// SPDX-License-Identifier: MIT
// The help, and the arguments that take the form of this platform's own options. The
// help's lines fit a terminal or console of 80 columns, and the whole of it a screen of 25
// rows with the prompt that follows it.
#ifndef SPRINGRATE_USAGE_H
#define SPRINGRATE_USAGE_H

// What the program does and what it asks, the opening of every platform's help; each goes
// on from there with its own screen, options and exit statuses.
#define SPRINGRATE_USAGE_QUESTIONS                                                   \
    "Computes the rate, in pounds per inch, of a helical compression spring from\n"  \
    "three measurements typed in inches, each asked with its default in brackets:\n" \
    "  Outside diameter of spring [1.34 in] ?\n"                                     \
    "  Wire diameter [0.157 in] ?\n"                                                 \
    "  Compressed length of spring [1.1 in] ?\n"                                     \
    "An empty or unreadable answer keeps the default."

namespace springrate {

// The help that -h, --help, /? and the help switches below show.
extern const char kUsage[];

// Whether an argument is a switch, an option in the form of this platform's own programs:
// "/x" on Windows; on other systems none, where such an argument is a file's path.
bool is_switch(const char* argument);

// Whether a switch asks for the help, beside /? on every platform: /h and /help on Windows,
// in any case.
bool is_help_switch(const char* argument);

}  // namespace springrate

#endif
