// SPDX-License-Identifier: MIT
// The help on Windows: of the console, Command Prompt and %ERRORLEVEL%; and the switches
// that Windows programs take, "/x", in any case.
#include "app/usage.h"

namespace springrate {
namespace {

// Whether a switch is "/" and the name given, its letters in any case.
bool switch_named(const char* argument, const char* name) {
    if (*argument++ != '/') return false;
    for (; *name; ++argument, ++name) {
        char letter = *argument >= 'A' && *argument <= 'Z'
                          ? static_cast<char>(*argument - 'A' + 'a')
                          : *argument;
        if (letter != *name) return false;
    }
    return *argument == '\0';
}

}  // namespace

const char kUsage[] =
    "Usage: " SPRINGRATE_COMMAND
    " [/? | /h | /help | -h | --help | --version]\n"
    "\n" SPRINGRATE_USAGE_QUESTIONS
    " The console window is cleared\n"
    "and the dialogue shown yellow on green (NO_COLOR, set and not empty, keeps the\n"
    "console's colours). Started from Explorer, it waits for a key before it closes.\n"
    "\n"
    "  /?, /h, /help, -h, --help  show this text and exit\n"
    "  --version                  show the version and exit\n"
    "Any other argument is ignored; an unknown option is named on standard error.\n"
    "\n"
    "Exit status (%ERRORLEVEL% in Command Prompt):\n"
    "  0           the spring constant was printed\n"
    "  1           the formula has no value for the answers (a second error line\n"
    "              says why: a wire diameter of 0, equal diameters, n = L/d - 1.7\n"
    "              of 0, a value beyond the double range), unreadable input (the\n"
    "              defaults then give the result), or output that could not be\n"
    "              written\n"
    "  0xC000013A  ended by Ctrl-C or Ctrl-Break, or by closing the window\n";

bool is_switch(const char* argument) { return argument[0] == '/' && argument[1] != '\0'; }

bool is_help_switch(const char* argument) {
    return switch_named(argument, "h") || switch_named(argument, "help");
}

}  // namespace springrate
