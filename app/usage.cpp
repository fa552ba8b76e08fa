// SPDX-License-Identifier: MIT
// The help on POSIX systems, and in node and the web page: of a terminal and its shell.
#include "app/usage.h"

namespace springrate {

// Supplies the help text and the two argument tests where slash options do not exist. Adjacent
// literals are joined at compile time, so SPRINGRATE_COMMAND must expand to a string literal. The
// shared questions end without a newline, hence the leading space of the next piece.
const char kUsage[] =
    "Usage: " SPRINGRATE_COMMAND
    " [-h | --help | /? | --version]\n"
    "\n" SPRINGRATE_USAGE_QUESTIONS
    " On a terminal the screen is\n"
    "cleared and the dialogue shown yellow on green; TERM=dumb leaves the screen\n"
    "alone, and NO_COLOR (set and not empty) keeps the terminal's own colours.\n"
    "\n"
    "  -h, --help, /?  show this text and exit\n"
    "  --version       show the version and exit\n"
    "Any other argument is ignored; an unknown option is named on standard error.\n"
    "\n"
    "Exit status:\n"
    "  0    the spring constant was printed\n"
    "  1    the formula has no value for the answers (a second error line says\n"
    "       why: a wire diameter of 0, equal diameters, n = L/d - 1.7 of 0, a value\n"
    "       beyond the double range), unreadable input (the defaults then give the\n"
    "       result), or output that could not be written\n"
    "  130  ended by Ctrl-C (by another signal: 128 plus its number)\n";

// The argument is never read: "/help" is false here, as it could be a path.
bool is_switch(const char*) { return false; }

// Matches is_switch; "/?" gets false too, so callers must test for it themselves.
bool is_help_switch(const char*) { return false; }

}  // namespace springrate
