// ECMA-48 control sequences used (CSI is ESC [):
//   CSI 8 ; 25 ; 80 t   resize the text area to 25 rows by 80 columns
//   CSI 4n m / 10n m    background colour n (normal / bright), n in ANSI order
//   CSI 3n m / 9n m     foreground colour n (normal / bright)
//   CSI 2 J             erase the whole screen, in the current background colour
//   CSI H               cursor to the top-left corner
//   CSI 0 m             all attributes back to the terminal's defaults
#include "platform/terminal.h"

#include "platform/textformat.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace valueio::platform {
namespace {

const char kReset[] = "\x1b[0m";
const int kResetSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile sig_atomic_t attributes_changed = 0;

bool controls_enabled() {
    static const bool enabled = [] {
        const char* term = std::getenv("TERM");
        return isatty(STDOUT_FILENO) == 1 && !(term && std::strcmp(term, "dumb") == 0);
    }();
    return enabled;
}

void emit(const char* sequence) { std::fputs(sequence, stdout); }

extern "C" void reset_and_end(int signal_number) {
    // Only async-signal-safe calls here. The handler was reset to the default action on
    // entry, so raising the signal again ends the program by it once this returns.
    ssize_t ignored = write(STDOUT_FILENO, kReset, sizeof kReset - 1);
    (void)ignored;
    raise(signal_number);
}

void install_reset_handlers() {
    for (int signal_number : kResetSignals) {
        struct sigaction previous;
        if (sigaction(signal_number, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
            continue;  // a signal ignored by whoever started us (nohup) stays ignored
        struct sigaction action {};
        action.sa_handler = reset_and_end;
        sigemptyset(&action.sa_mask);
        action.sa_flags = static_cast<int>(SA_RESETHAND | SA_RESTART);
        sigaction(signal_number, &action, nullptr);
    }
}

// The 16-colour text palette numbers blue as bit 0 and red as bit 2; ANSI the other way.
unsigned ansi_colour(unsigned colour) { return (colour & 1) << 2 | (colour & 2) | (colour & 4) >> 2; }

void set_colour(unsigned colour, unsigned normal_base, unsigned bright_base) {
    if (colour > 15 || !controls_enabled()) return;
    if (!attributes_changed) {
        install_reset_handlers();
        attributes_changed = 1;
    }
    char sequence[16];
    FormatArg code = uint_arg((colour & 8 ? bright_base : normal_base) + ansi_colour(colour));
    format_text(sequence, sizeof sequence, "\x1b[%um", &code, 1);
    emit(sequence);
}

}  // namespace

void set_video_mode(std::uint16_t mode) {
    if (mode == 3 && controls_enabled()) emit("\x1b[8;25;80t");
}

void set_background(std::uint32_t colour) { set_colour(colour, 40, 100); }

void set_text_colour(std::uint16_t colour) { set_colour(colour, 30, 90); }

void clear_screen(std::uint16_t area) {
    if (area == 0 && controls_enabled()) emit("\x1b[2J\x1b[H");
}

void reset_attributes() {
    if (!attributes_changed) return;
    std::fflush(stdout);
    emit(kReset);
    std::fflush(stdout);
}

}  // namespace valueio::platform
