// SPDX-License-Identifier: MIT
// ECMA-48 control sequences used (CSI is ESC [), besides the colours and the clearing of
// colour_sequence.h:
//   CSI 0 m             all attributes back to the terminal's defaults
//   CSI J               erase from the cursor to the end of the screen, in the attributes
//   CR CSI K            to the start of the line, erased to its end (a prompt shown again)
#include "app/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/colour_sequence.h"
#include "app/stdout_terminal.h"
#include "textcore/console.h"

namespace springrate {
namespace {

// The attributes reset, then the rest of the screen erased in them: at the end of the run,
// and at a stop, so that the cleared area below the prompt is in the terminal's own colours
// whatever follows the stop, an ending signal (SIGKILL included) as well as a continue.
const char kResetAndErase[] = "\x1b[0m\x1b[J";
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

// What the handlers read. The colour sequences are complete before colour_length is set;
// colour_length is 0 again once the run's final reset has begun, so that nothing sets the
// colours after it.
char colour_sequences[32];
volatile sig_atomic_t colour_length = 0;
volatile sig_atomic_t colours_on = 0;  // the program's colours are in force on the screen
volatile sig_atomic_t stopped = 0;     // stopped by a stop signal, not yet continued in front
volatile sig_atomic_t continued = 0;   // continued in the foreground since last asked
// A continue in the foreground after a stop, told to the wait for an answer: a byte in
// this pipe, non-blocking at both ends (docs/design.md, "The terminal and job control",
// rule 1). -1 where the pipe could not be made.
int continue_pipe[2] = {-1, -1};
bool painted = false;  // some colour was set: the screen holds cells in it
bool handlers_installed = false;

bool controls_enabled() {
    static const bool enabled = [] {
        const char* term = std::getenv("TERM");
        return stdout_is_terminal() && !(term && std::strcmp(term, "dumb") == 0);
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

// In place of a terminal's non-blocking descriptor, one of its own for the same terminal.
void reopen_blocking(int fd) {
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || !(flags & O_NONBLOCK) || !isatty(fd)) return;
    struct stat was {};
    const char* name = ttyname(fd);
    if (!name || fstat(fd, &was) != 0) return;
    int reopened = open(name, (flags & O_ACCMODE) | O_NOCTTY | O_CLOEXEC);
    if (reopened < 0) return;
    struct stat now {};
    if (fstat(reopened, &now) == 0 && S_ISCHR(now.st_mode) && now.st_rdev == was.st_rdev)
        dup2(reopened, fd);
    close(reopened);
}

// Only async-signal-safe calls from here to the end of the handlers.
// Output that cannot go on yet (a non-blocking terminal that reopen_blocking could not
// replace, with its output held) is waited for, as the line input waits for input.
void write_all(const char* bytes, std::size_t length) {
    while (length > 0) {
        ssize_t n = write(STDOUT_FILENO, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd output{STDOUT_FILENO, POLLOUT, 0};
            poll(&output, 1, -1);
            continue;
        }
        if (n <= 0) return;
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
}

bool in_foreground() { return tcgetpgrp(STDOUT_FILENO) == getpgrp(); }

// From a handler: the terminal's own colours, and the screen below the cursor erased in
// them, where the program's are in force.
void restore_colours() {
    if (!colours_on) return;
    write_all(kResetAndErase, sizeof kResetAndErase - 1);
    colours_on = 0;
}

extern "C" void reset_and_end(int signal_number) {
    int saved = errno;
    restore_colours();
    // The handler was reset to the default action on entry, and the signal is blocked
    // while it runs: raised again, it ends the process once the handler returns.
    raise(signal_number);
    errno = saved;
}

// SA_RESTART but for SIGTTIN (docs/design.md, "The terminal and job control", rule 1).
int stop_flags(int signal_number) { return signal_number == SIGTTIN ? 0 : SA_RESTART; }

void install(int signal_number, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (int stop : kStopSignals) sigaddset(&action.sa_mask, stop);
    sigaddset(&action.sa_mask, SIGCONT);
    action.sa_flags = flags;
    sigaction(signal_number, &action, nullptr);
}

// The terminal's own colours while stopped, below the prompt too. SIGCONT stays blocked
// from the handler's start to its end (docs/design.md, "The terminal and job control",
// rule 2), or its handler could set the colours again before the process stops.
extern "C" void reset_and_stop(int signal_number) {
    int saved = errno;
    restore_colours();
    stopped = 1;
    signal(signal_number, SIG_DFL);
    sigset_t this_signal, previous;
    sigemptyset(&this_signal);
    sigaddset(&this_signal, signal_number);
    sigprocmask(SIG_UNBLOCK, &this_signal, &previous);
    raise(signal_number);  // stops here until continued
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    install(signal_number, reset_and_stop, stop_flags(signal_number));
    errno = saved;
}

// Continued: the colours again, when the program is in the foreground to show them, and
// the prompt of a waiting read again when it had been stopped.
extern "C" void set_colours_again(int) {
    int saved = errno;
    if (in_foreground()) {
        if (colour_length > 0 && !colours_on) {
            write_all(colour_sequences, static_cast<std::size_t>(colour_length));
            colours_on = 1;
        }
        if (stopped) {
            stopped = 0;
            continued = 1;
            char byte = 0;
            ssize_t told = write(continue_pipe[1], &byte, 1);
            static_cast<void>(told);  // a full pipe already tells it
        }
    }
    errno = saved;
}

// The line input's wait for an answer: a poll, which no SA_RESTART restarts, of standard
// input and the pipe of continues. False when a signal or a continue came first; a
// continue before the poll began left its byte in the pipe.
bool wait_for_answer() {
    pollfd ready[2] = {
        {STDIN_FILENO,     POLLIN, 0},
        {continue_pipe[0], POLLIN, 0}
    };
    if (poll(ready, 2, -1) < 0) return errno != EINTR;
    if (!(ready[1].revents & POLLIN)) return true;
    char bytes[64];
    while (read(continue_pipe[0], bytes, sizeof bytes) > 0) {}
    return false;
}

// Asked by the line input: once continued in the foreground after a stop, the pending
// prompt is shown again from the start of its line.
bool prepare_prompt_again() {
    if (!continued) return false;
    continued = 0;
    emit(kFreshLine);
    return true;
}

const textcore::ResumeHooks kResumeHooks = {wait_for_answer, prepare_prompt_again};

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
    if (pipe(continue_pipe) == 0) {
        for (int end : continue_pipe) {
            fcntl(end, F_SETFL, O_NONBLOCK);
            fcntl(end, F_SETFD, FD_CLOEXEC);
        }
    } else {
        continue_pipe[0] = continue_pipe[1] = -1;
    }
    for (int signal_number : kStopSignals)
        if (!ignored(signal_number))
            install(signal_number, reset_and_stop, stop_flags(signal_number));
    install(SIGCONT, set_colours_again, SA_RESTART);
    textcore::set_resume_hooks(&kResumeHooks);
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
    // In force from here on, so that a continue does not write the colour before it goes out
    // (a stop first writes the reset, and its continue then the colours kept so far).
    colours_on = 1;
    painted = true;
    // Kept for a continued program; a later colour is added after the earlier ones.
    std::size_t used = static_cast<std::size_t>(colour_length);
    if (used + length < sizeof colour_sequences) {
        std::memcpy(colour_sequences + used, sequence, length);
        colour_length = static_cast<sig_atomic_t>(used + length);
    }
    emit(sequence);
}

}  // namespace

void use_blocking_output() {
    reopen_blocking(STDOUT_FILENO);
    reopen_blocking(STDERR_FILENO);
}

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
    colour_length = 0;  // from here on, a continued program sets no colour again
    if (!painted) return;
    painted = false;
    std::fflush(stdout);
    emit(kResetAndErase);
    std::fflush(stdout);
    colours_on = 0;
}

}  // namespace springrate
