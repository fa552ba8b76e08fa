// SPDX-License-Identifier: MIT
// ECMA-48 control sequences used (CSI is ESC [), besides the colours and the clearing of
// platform/colour_sequence.h:
//   CSI 0 m             all attributes back to the terminal's defaults
//   CR CSI K            to the start of the line, erased to its end (a prompt shown again)
#include "platform/terminal.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/colour_sequence.h"
#include "platform/console.h"

namespace valueio::platform {
namespace {

const char kReset[] = "\x1b[0m";
const char kFreshLine[] = "\r\x1b[K";

// Catchable signals whose default action ends the process.
const int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                              SIGFPE,  SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                              SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGPOLL  // ends the process on Linux; BSD systems ignore SIGIO by default
                              SIGPOLL
#endif
};
// Signals whose default action stops the process.
const int kStopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

// What the handlers read. The colour sequences are complete before colours_on is set.
char colour_sequences[32];
volatile sig_atomic_t colour_length = 0;
volatile sig_atomic_t colours_on = 0;  // the program's colours are in force on the screen
volatile sig_atomic_t continued = 0;   // continued in the foreground since last asked
bool handlers_installed = false;

bool controls_enabled() {
    static const bool enabled = [] {
        const char* term = std::getenv("TERM");
        return isatty(STDOUT_FILENO) == 1 && !(term && std::strcmp(term, "dumb") == 0);
    }();
    return enabled;
}

// NO_COLOR set and not empty leaves colour out; the screen is still cleared.
bool colours_enabled() {
    static const bool enabled = [] {
        const char* no_colour = std::getenv("NO_COLOR");
        return controls_enabled() && !(no_colour && *no_colour);
    }();
    return enabled;
}

void emit(const char* sequence) { std::fputs(sequence, stdout); }

// Only async-signal-safe calls from here to the end of the handlers.
void write_all(const char* bytes, std::size_t length) {
    while (length > 0) {
        ssize_t n = write(STDOUT_FILENO, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
}

bool in_foreground() { return tcgetpgrp(STDOUT_FILENO) == getpgrp(); }

void restore_terminal_colours() {
    if (!colours_on) return;
    write_all(kReset, sizeof kReset - 1);
    colours_on = 0;
}

extern "C" void reset_and_end(int signal_number) {
    int saved = errno;
    restore_terminal_colours();
    // The handler was reset to the default action on entry, and the signal is blocked
    // while it runs: raised again, it ends the process once the handler returns.
    raise(signal_number);
    errno = saved;
}

// The terminal's own colours while stopped; the handler is put back once continued.
extern "C" void reset_and_stop(int signal_number);

void install(int signal_number, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (int stop : kStopSignals) sigaddset(&action.sa_mask, stop);
    sigaddset(&action.sa_mask, SIGCONT);
    action.sa_flags = flags;
    sigaction(signal_number, &action, nullptr);
}

extern "C" void reset_and_stop(int signal_number) {
    int saved = errno;
    restore_terminal_colours();
    signal(signal_number, SIG_DFL);
    sigset_t stop_only, previous;
    sigemptyset(&stop_only);
    sigaddset(&stop_only, signal_number);
    sigaddset(&stop_only, SIGCONT);
    sigprocmask(SIG_UNBLOCK, &stop_only, &previous);
    raise(signal_number);  // stops here until continued
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    // No SA_RESTART: a read waiting for an answer returns, and shows its prompt again.
    install(signal_number, reset_and_stop, 0);
    errno = saved;
}

// Continued: the colours again, when the program is in the foreground to show them.
extern "C" void set_colours_again(int) {
    int saved = errno;
    if (in_foreground()) {
        if (colour_length > 0 && !colours_on) {
            write_all(colour_sequences, static_cast<std::size_t>(colour_length));
            colours_on = 1;
        }
        continued = 1;
    }
    errno = saved;
}

// Asked by the line input after a read was interrupted: once continued in the foreground,
// the pending prompt is shown again from the start of its line.
bool prepare_prompt_again() {
    if (!continued) return false;
    continued = 0;
    emit(kFreshLine);
    return true;
}

// Installed with the first control written. A signal ignored by whoever started the
// program (nohup, a shell without job control) stays ignored.
void install_handlers() {
    if (handlers_installed) return;
    handlers_installed = true;
    auto ignored = [](int signal_number) {
        struct sigaction previous;
        return sigaction(signal_number, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN;
    };
    for (int signal_number : kEndingSignals)
        if (!ignored(signal_number))
            install(signal_number, reset_and_end, static_cast<int>(SA_RESETHAND | SA_RESTART));
    for (int signal_number : kStopSignals)
        if (!ignored(signal_number)) install(signal_number, reset_and_stop, 0);
    install(SIGCONT, set_colours_again, 0);
    set_resume_hook(prepare_prompt_again);
}

bool begin_control() {
    if (!controls_enabled()) return false;
    install_handlers();
    return true;
}

void set_colour(unsigned colour, ColourLayer layer) {
    if (colour > 15 || !colours_enabled() || !begin_control()) return;
    char sequence[kColourSequenceRoom];
    std::size_t length = colour_sequence(sequence, colour, layer);
    if (length == 0) return;
    // Kept for a continued program; a later colour is added after the earlier ones.
    std::size_t used = static_cast<std::size_t>(colour_length);
    if (used + length < sizeof colour_sequences) {
        std::memcpy(colour_sequences + used, sequence, length);
        colour_length = static_cast<sig_atomic_t>(used + length);
    }
    emit(sequence);
    colours_on = 1;
}

}  // namespace

// The terminal keeps its size. The program's own lines fit in 40 columns, most terminals
// ignore a resize request, and a window that obeyed would have to be put back on every
// way out, as the colours are, where leaving it alone cannot go wrong.
void set_video_mode(std::uint16_t) {}

void set_background(std::uint32_t colour) { set_colour(colour, ColourLayer::Background); }

void set_text_colour(std::uint16_t colour) { set_colour(colour, ColourLayer::Text); }

void clear_screen(std::uint16_t area) {
    if (area == 0 && begin_control()) emit(kClearWholeScreen);
}

void reset_attributes() {
    if (!colours_on) return;
    std::fflush(stdout);
    emit(kReset);
    std::fflush(stdout);
    colours_on = 0;
}

}  // namespace valueio::platform
