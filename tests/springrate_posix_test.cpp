// SPDX-License-Identifier: MIT
// The program where POSIX has what a test needs: a standard output that cannot be written
// (/dev/full), and a pseudo-terminal as its controlling terminal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "dialogue.h"
#include "posix_process.h"
#include "run_program.h"
#include "scratch.h"

namespace {

TEST(Program, FailsWhenItsOutputCannotBeWritten) {
    int empty = open("/dev/null", O_RDONLY), full = open("/dev/full", O_WRONLY);
    int err = scratch_file();
    EXPECT_EQ(run_on(SPRINGRATE_PATH, empty, full, err), 1);
    EXPECT_EQ(read_all(err), "springrate: cannot write standard output\n");
    close(empty);
    close(full);
    close(err);
}

// Input that cannot be read gives the defaults' result, then the reason and status 1.
TEST(Program, FailsWhenItsInputCannotBeRead) {
    struct Case {
        const char* what;
        int in;  // negative: standard input closed
        const char* reason;
    };
    const Case cases[] = {
        {"closed",  -1,        "Bad file descriptor"},
        { "a directory", open("/", O_RDONLY),      "Is a directory"},
    };
    for (const Case& c : cases) {
        int out = scratch_file(), err = scratch_file();
        EXPECT_EQ(run_on(SPRINGRATE_PATH, c.in, out, err), 1) << c.what;
        EXPECT_EQ(read_all(out), kAllPrompts + "\nSpring constant = 105.398 lb/in\n") << c.what;
        EXPECT_EQ(read_all(err),
                  std::string("springrate: cannot read standard input: ") + c.reason + "\n")
            << c.what;
        if (c.in >= 0) close(c.in);
        close(out);
        close(err);
    }
}

// A non-blocking pipe whose writer is slow: each answer is waited for, as on a blocking one.
TEST(Program, WaitsForTheAnswersOfANonBlockingPipe) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    fcntl(ends[0], F_SETFL, fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    std::thread writer([&] {
        for (const char* answer : {"2\n", "0.25\n", "3\n"}) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (write(ends[1], answer, std::strlen(answer)) < 0) std::abort();
        }
        close(ends[1]);
    });
    int out = scratch_file(), err = scratch_file();
    EXPECT_EQ(run_on(SPRINGRATE_PATH, ends[0], out, err), 0);
    writer.join();
    EXPECT_EQ(read_all(out), kAllPrompts + "\nSpring constant = 107.843 lb/in\n");
    EXPECT_EQ(read_all(err), "");
    close(ends[0]);
    close(out);
    close(err);
}

// The program on the slave side of a pseudo-terminal of 120 by 40, in a session whose
// controlling terminal it is. Run as a job, the program is started by a process that
// stands for its shell: the session's leader, which puts the program in a process group
// of its own in the terminal's foreground, and reports each of its stops. A stop signal
// stops only a group that has such a parent in its session.
struct Launch {
    const char* path = SPRINGRATE_PATH;
    const char* argument = nullptr;
    bool as_job = false;
    // The terminal's open file made non-blocking, as another program may leave it: its
    // input and output alike, since the two share it.
    bool nonblocking = false;
    // The terminal echoes what is typed. An echo held with the output may come out after
    // any later write of the program, even its last.
    bool echo = true;
};

class TerminalRun {
public:
    explicit TerminalRun(const char* term, const char* argument = nullptr)
        : TerminalRun(term, Launch{SPRINGRATE_PATH, argument, false}) {}
    TerminalRun(const char* term, const Launch& launch) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        const char* slave_name = nullptr;
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0)
            slave_name = ptsname(master_);
        // A machine without pseudo-terminals (a chroot without devpts on /dev/pts) is told
        // apart from a program that hangs. The slave is not opened here: its last close
        // would hang the terminal up before the program opens it.
        if (!slave_name || access(slave_name, R_OK | W_OK) != 0) {
            ADD_FAILURE() << "no pseudo-terminal: " << (slave_name ? slave_name : "/dev/ptmx")
                          << ": " << std::strerror(errno)
                          << " (in a chroot, mount devpts on /dev/pts)";
            return;
        }
        // In packet mode, the master also tells when the terminal holds its output (Ctrl-S)
        // and releases it: each read is a status byte, or a zero byte and the output.
        int packet_mode = 1;
        ioctl(master_, TIOCPKT, &packet_mode);
        winsize size{};
        size.ws_row = 40;
        size.ws_col = 120;
        ioctl(master_, TIOCSWINSZ, &size);
        int reports[2];
        if (pipe(reports) != 0) std::abort();
        child_ = fork();
        if (child_ == 0) {
            close(reports[0]);
            setsid();
            int slave = open(slave_name, O_RDWR);  // becomes the controlling terminal
            if (launch.nonblocking) fcntl(slave, F_SETFL, fcntl(slave, F_GETFL) | O_NONBLOCK);
            termios modes{};
            if (!launch.echo && tcgetattr(slave, &modes) == 0) {
                modes.c_lflag &= ~static_cast<tcflag_t>(ECHO);
                tcsetattr(slave, TCSANOW, &modes);
            }
            setenv("TERM", term, 1);
            unsetenv("NO_COLOR");
            pid_t program = launch.as_job ? fork() : 0;
            if (program == 0) {
                if (launch.as_job) {
                    setpgid(0, 0);
                    signal(SIGTTOU, SIG_IGN);
                    tcsetpgrp(slave, getpid());
                    signal(SIGTTOU, SIG_DFL);
                }
                close(reports[1]);
                dup2(slave, 0);
                dup2(slave, 1);
                dup2(slave, 2);
                execl(launch.path, "springrate", launch.argument, static_cast<char*>(nullptr));
                _exit(127);
            }
            setpgid(program, program);
            if (write(reports[1], &program, sizeof program) < 0) _exit(126);
            for (;;) {
                int wait_status = 0;
                if (waitpid(program, &wait_status, WUNTRACED | WCONTINUED) < 0) _exit(125);
                if (WIFEXITED(wait_status) || WIFSIGNALED(wait_status))
                    _exit(status_of(wait_status));
                if (write(reports[1], WIFSTOPPED(wait_status) ? "S" : "C", 1) < 0) _exit(126);
            }
        }
        close(reports[1]);
        reports_ = reports[0];
        program_ = child_;
        if (launch.as_job && read(reports_, &program_, sizeof program_) != sizeof program_)
            program_ = -1;
    }
    ~TerminalRun() {
        if (child_ > 0) {
            if (program_ > 0) kill(program_, SIGKILL);
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        close(master_);
        if (reports_ >= 0) close(reports_);
    }
    // Reads until the screen output ends with the text, within a few seconds.
    bool wait_for(const std::string& ending) {
        if (child_ < 0) return false;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!ends_with(ending)) {
            if (std::chrono::steady_clock::now() > deadline || !read_some()) return false;
        }
        return true;
    }
    void type(const char* keys) {
        if (write(master_, keys, std::strlen(keys)) < 0) std::abort();
    }
    void send(int signal_number) { kill(program_, signal_number); }
    // Types Ctrl-S and waits until the terminal holds the output: the terminal acts on a
    // key a moment after it is typed, later on a loaded machine.
    bool hold_output() {
        type("\x13");
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!held_)
            if (std::chrono::steady_clock::now() > deadline || !read_some()) return false;
        return true;
    }
    // Waits until a signal sent has reached one of the program's handlers, which is still
    // under way. Without /proc, a pause stands in for the wait.
    bool wait_for_handler() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            Activity now = activity();
            if (now == Activity::kHandling) return true;
            if (now == Activity::kUnknown) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                return true;
            }
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // For a job: waits for its shell to report a stop, then reads what came before it.
    bool wait_for_stop() {
        while (!stopped_)
            if (!read_report(10000)) return false;
        read_while_written();
        return true;
    }
    // For a job: continues it for good, reading what it writes meanwhile. A continue sent
    // while a stop handler runs is dropped by the stop that the handler raises, and a
    // handler of a storm may still be under way well after the last continue was sent:
    // on a loaded machine, or waiting for room to write its reset once a storm of redrawn
    // prompts has filled the terminal, which is why the output is read all along. So the
    // program is continued again whenever it is seen stopped, until the system's account
    // of it (/proc) shows it with no stop handler under way and no stop signal pending:
    // then nothing can stop it any more. Without /proc, it counts as continued once its
    // shell has reported no stop for 300 ms in a row.
    bool continue_for_good() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int running = 0;
        send(SIGCONT);
        for (;;) {
            while (read_report(0)) {}
            while (read_some(0)) {}
            Activity now = activity();
            if (now == Activity::kRunning) break;
            if (now == Activity::kUnknown && !stopped_ && ++running == 30) break;
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (now == Activity::kStopped || (now == Activity::kUnknown && stopped_)) {
                send(SIGCONT);
                running = 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        read_while_written();
        return activity() != Activity::kStopped;
    }
    void read_while_written() {
        while (read_some(200)) {}
    }
    // Reads until the program has closed the terminal.
    void read_to_end() {
        while (read_some()) {}
    }
    // Reads to the end of the output and returns the exit status (128 + signal).
    // A program still there ten seconds after closing its terminal gives -1, and is ended by
    // the destructor: the test fails rather than hangs.
    int finish() {
        if (child_ < 0) return -1;
        read_to_end();
        int wait_status = 0;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (waitpid(child_, &wait_status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        child_ = -1;
        return status_of(wait_status);
    }
    const std::string& screen() const { return screen_; }
    winsize size() const {
        winsize size{};
        ioctl(master_, TIOCGWINSZ, &size);
        return size;
    }

private:
    // The program as to signals, as /proc/<pid>/status tells: stopped (state T); in a
    // handler (the program's handlers block SIGCONT while they run, and nothing else
    // blocks it), which may end in a stop; about to take a pending stop signal; or running
    // where nothing but a signal sent later can stop it.
    enum class Activity { kStopped, kHandling, kStopPending, kRunning, kUnknown };
    Activity activity() {
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(program_));
        FILE* status = std::fopen(path, "r");
        if (!status) return Activity::kUnknown;
        auto bit = [](int signal_number) { return 1ull << (signal_number - 1); };
        const unsigned long long stops = bit(SIGTSTP) | bit(SIGTTIN) | bit(SIGTTOU) | bit(SIGSTOP);
        char line[256];
        char state = 0;
        int masks_read = 0;
        unsigned long long pending = 0, blocked = 0;
        while (std::fgets(line, sizeof line, status)) {
            if (std::strncmp(line, "State:", 6) == 0) {
                std::sscanf(line + 6, " %c", &state);
            } else if (std::strncmp(line, "SigPnd:", 7) == 0 ||
                       std::strncmp(line, "ShdPnd:", 7) == 0) {
                pending |= std::strtoull(line + 7, nullptr, 16);
                ++masks_read;
            } else if (std::strncmp(line, "SigBlk:", 7) == 0) {
                blocked = std::strtoull(line + 7, nullptr, 16);
                ++masks_read;
            }
        }
        std::fclose(status);
        if (state == 0 || masks_read != 3) return Activity::kUnknown;
        stopped_ = state == 'T';
        if (stopped_) return Activity::kStopped;
        if ((blocked & bit(SIGCONT)) != 0) return Activity::kHandling;
        if ((pending & stops) != 0) return Activity::kStopPending;
        return Activity::kRunning;
    }
    bool read_report(int timeout_ms) {
        pollfd p{reports_, POLLIN, 0};
        char report = 0;
        if (poll(&p, 1, timeout_ms) <= 0 || read(reports_, &report, 1) != 1) return false;
        stopped_ = report == 'S';
        return true;
    }
    bool ends_with(const std::string& s) const {
        return screen_.size() >= s.size() &&
               screen_.compare(screen_.size() - s.size(), s.size(), s) == 0;
    }
    bool read_some(int timeout_ms = 10000) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, timeout_ms) <= 0) return false;
        char chunk[4096];
        ssize_t n = read(master_, chunk, sizeof chunk);
        if (n <= 0) return false;  // EIO once the program has closed the terminal
        if (chunk[0] == TIOCPKT_DATA) {
            screen_.append(chunk + 1, static_cast<std::size_t>(n - 1));
        } else {
            if (chunk[0] & TIOCPKT_STOP) held_ = true;
            if (chunk[0] & TIOCPKT_START) held_ = false;
        }
        return true;
    }
    int master_ = -1;
    int reports_ = -1;
    pid_t child_ = -1;
    pid_t program_ = -1;
    bool stopped_ = false;
    bool held_ = false;  // by Ctrl-S
    std::string screen_;
};

// Background green, foreground bright yellow, clear and home; the terminal keeps its size.
const std::string kScreenSetup = "\x1b[42m\x1b[93m\x1b[2J\x1b[H";
const std::string kReset = "\x1b[0m";
// The end of a run: the attributes reset, and the screen below the cursor erased in them.
const std::string kResetAndErase = kReset + "\x1b[J";
const std::string kColours = "\x1b[42m\x1b[93m";

TEST(Program, SetsUpTheScreenAndResetsTheAttributesAtTheEnd) {
    TerminalRun run("xterm");
    // The terminal turns each newline into CR LF and echoes the Enter of each answer.
    ASSERT_TRUE(run.wait_for("? ")) << run.screen();
    run.type("\n");
    ASSERT_TRUE(run.wait_for("Wire diameter [0.157 in] ? ")) << run.screen();
    run.type("\n");
    ASSERT_TRUE(run.wait_for("Compressed length of spring [1.1 in] ? ")) << run.screen();
    run.type("\n");
    EXPECT_EQ(run.finish(), 0);
    EXPECT_EQ(run.screen(), kScreenSetup + "Tolvenbrik's SPRING CONSTANT CALCULATION\r\n\r\n" +
                                kPrompt1 + "\r\n" + kPrompt2 + "\r\n" + kPrompt3 +
                                "\r\n\r\nSpring constant = 105.398 lb/in\r\n" + kResetAndErase);
    // Neither a resize sequence (CSI 8;rows;cols t) nor a size set on the terminal itself.
    EXPECT_EQ(run.screen().find("\x1b[8;"), std::string::npos);
    EXPECT_EQ(run.size().ws_row, 40);
    EXPECT_EQ(run.size().ws_col, 120);
}

TEST(Program, ResetsTheAttributesWhenInterruptedAtAPrompt) {
    TerminalRun run("xterm");
    ASSERT_TRUE(run.wait_for(kPrompt1)) << run.screen();
    run.type("\x03");  // Ctrl-C: the terminal sends SIGINT
    EXPECT_EQ(run.finish(), 128 + SIGINT);
    EXPECT_EQ(run.screen().substr(0, kScreenSetup.size()), kScreenSetup);
    std::string tail = run.screen().substr(run.screen().size() - kResetAndErase.size());
    EXPECT_EQ(tail, kResetAndErase) << run.screen();
}

TEST(Program, WritesNoControlsToADumbTerminal) {
    TerminalRun run("dumb");
    ASSERT_TRUE(run.wait_for(kPrompt1)) << run.screen();
    run.type("\n\n\n");
    EXPECT_EQ(run.finish(), 0);
    EXPECT_EQ(run.screen().find('\x1b'), std::string::npos) << run.screen();
}

TEST(Program, OnATerminalNamesAnUnknownOptionAndWritesNoControlForHelp) {
    // On a terminal the line stands above the banner, where the cleared screen shows it.
    {
        TerminalRun run("xterm", "--versoin");
        ASSERT_TRUE(run.wait_for(kPrompt1)) << run.screen();
        EXPECT_EQ(run.screen(), kScreenSetup +
                                    "springrate: ignoring unknown option '--versoin' (try --help)"
                                    "\r\nTolvenbrik's SPRING CONSTANT CALCULATION\r\n\r\n" +
                                    kPrompt1);
    }
    // On a terminal, neither writes a control sequence.
    for (const char* option : {"--help", "-h", "/?", "--version"}) {
        TerminalRun run("xterm", option);
        EXPECT_EQ(run.finish(), 0);
        EXPECT_EQ(run.screen().find('\x1b'), std::string::npos) << option;
    }
}

// The switches of Windows programs are Windows' alone: here an argument such as /h or /x
// may be a path, and is ignored without a word; /? alone asks for the help. The help
// speaks of the shell's status and of TERM.
TEST(Program, TakesNoSwitchesOfWindowsButSlashQuestionMark) {
    for (const char* argument : {"/h", "/help", "/HELP", "/x"}) {
        PipedRun run = run_program(SPRINGRATE_PATH, "2\n0.25\n3\n", argument);
        EXPECT_EQ(run.out, kAllPrompts + "\nSpring constant = 107.843 lb/in\n") << argument;
        EXPECT_EQ(run.err, "") << argument;
        EXPECT_EQ(run.status, 0) << argument;
    }
    PipedRun help = run_program(SPRINGRATE_PATH, "", "/?");
    for (const char* named : {"Usage: springrate [-h | --help | /? | --version]\n",
                              "130  ended by Ctrl-C", "TERM=dumb"})
        EXPECT_NE(help.out.find(named), std::string::npos) << named;
}

// The last control sequence (CSI ... letter) in a text, or "" when there is none.
std::string last_sequence(const std::string& text) {
    std::size_t start = text.rfind("\x1b[");
    if (start == std::string::npos) return "";
    std::size_t end = text.find_first_of("ABCDEFGHJKm", start + 2);
    return text.substr(start, end == std::string::npos ? end : end - start + 1);
}

// Output held with Ctrl-S waits in the program's write, until it is released: a SIGCONT
// that interrupts that write, and a terminal whose open file is non-blocking (where the
// write finds no room rather than waiting), lose nothing of it.
TEST(JobControl, OutputHeldLosesNothing) {
    struct Case {
        const char* what;
        bool nonblocking;
        int answered;  // before the hold
        bool continued;
    };
    const Case cases[] = {
        {"continued while held",                       false, 0, true },
        {"non-blocking, held before the first answer", true,  0, false},
        {"non-blocking, held before the last answer",  true,  2, false},
    };
    for (const Case& c : cases) {
        TerminalRun run("xterm", Launch{SPRINGRATE_PATH, nullptr, false, c.nonblocking, false});
        const std::string prompts[] = {kPrompt1, kPrompt2, kPrompt3};
        for (int i = 0; i < c.answered; ++i) {
            ASSERT_TRUE(run.wait_for(prompts[i])) << c.what << run.screen();
            run.type("\n");
        }
        ASSERT_TRUE(run.wait_for(prompts[c.answered])) << c.what << run.screen();
        ASSERT_TRUE(run.hold_output()) << c.what << run.screen();
        for (int i = c.answered; i < 3; ++i) run.type("\n");  // the next write now waits
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (c.continued) run.send(SIGCONT);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        run.type("\x11");  // Ctrl-Q: released
        EXPECT_EQ(run.finish(), 0) << c.what << run.screen();
        // Nothing echoed: the output is the program's alone, all of it and in order.
        EXPECT_EQ(run.screen(), kScreenSetup + "Tolvenbrik's SPRING CONSTANT CALCULATION\r\n\r\n" +
                                    kPrompt1 + kPrompt2 + kPrompt3 +
                                    "\r\nSpring constant = 105.398 lb/in\r\n" + kResetAndErase)
            << c.what;
    }
}

// A terminal left non-blocking that the program could not reopen: the reset of a signal
// that ends it while the output is held waits for the output, rather than being dropped.
TEST(JobControl, AnEndingSignalsResetWaitsForHeldOutput) {
    TerminalRun run("xterm", Launch{TERMINAL_PROBE_PATH, "waiting-in-colour", false, true});
    ASSERT_TRUE(run.wait_for("dialogue\r\n")) << run.screen();
    ASSERT_TRUE(run.hold_output()) << run.screen();
    run.send(SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    run.type("\x11");
    EXPECT_EQ(run.finish(), 128 + SIGTERM);
    EXPECT_EQ(run.screen(), kColours + "dialogue\r\n" + kResetAndErase);
}

// A SIGCONT after the final reset: nothing sets the colours again.
TEST(JobControl, NoColourAfterTheFinalReset) {
    TerminalRun run("xterm", Launch{TERMINAL_PROBE_PATH, "continued-after-reset"});
    EXPECT_EQ(run.finish(), 0);
    std::size_t reset = run.screen().find(kResetAndErase);
    ASSERT_NE(reset, std::string::npos) << run.screen();
    EXPECT_EQ(run.screen().substr(reset + kResetAndErase.size()), "after\r\n");
}

// A SIGCONT that comes while the stop handler writes the reset (the output held) stays
// pending there; the stop must still leave the terminal's own colours in force.
// Under qemu's user mode, a cross build's emulator, the emulator queues and delivers the
// program's signals itself: a stop and a continue sent close together are not ordered as
// the kernel orders them.
#define SKIP_UNDER_EMULATOR()                                                                     \
    if (UNDER_EMULATOR)                                                                           \
    GTEST_SKIP() << "under qemu's user mode a stop and a continue sent together are not ordered " \
                    "as by the kernel"

TEST(JobControl, AContinueDuringTheStopLeavesTheResetLast) {
    SKIP_UNDER_EMULATOR();
    TerminalRun run("xterm", Launch{SPRINGRATE_PATH, nullptr, true});
    ASSERT_TRUE(run.wait_for(kPrompt1)) << run.screen();
    ASSERT_TRUE(run.hold_output()) << run.screen();
    run.send(SIGTSTP);
    // A continue sent before the stop signal reached its handler would cancel the stop.
    ASSERT_TRUE(run.wait_for_handler()) << run.screen();  // its reset waits for the output
    run.send(SIGCONT);
    run.type("\x11");
    ASSERT_TRUE(run.wait_for_stop()) << run.screen();
    EXPECT_EQ(last_sequence(run.screen()), "\x1b[J") << run.screen();
    EXPECT_NE(run.screen().rfind(kPrompt1 + kResetAndErase), std::string::npos) << run.screen();
    // Continued: the colours and the question again, then the run as usual.
    ASSERT_TRUE(run.continue_for_good());
    EXPECT_TRUE(run.wait_for(kColours + "\r\x1b[K" + kPrompt1)) << run.screen();
    run.type("\n\n\n");
    EXPECT_EQ(run.finish(), 0);
    EXPECT_NE(run.screen().find("Spring constant = 105.398 lb/in\r\n" + kResetAndErase),
              std::string::npos)
        << run.screen();
}

// Stopped, then ended while stopped: the stop has already reset the colours and erased the
// cleared area below the prompt in them, so that an end that runs no handler (SIGKILL) or
// one that finds the colours off (SIGTERM, as a shell's kill sends it with a continue)
// leaves no green cell behind.
TEST(JobControl, StoppedThenEndedLeavesTheTerminalsColours) {
    SKIP_UNDER_EMULATOR();
    struct Case {
        int ending;
        bool continued;
    };
    for (const Case& c : {
             Case{SIGKILL, false},
             Case{SIGTERM, true },
             Case{SIGHUP,  true }
    }) {
        TerminalRun run("xterm", Launch{SPRINGRATE_PATH, nullptr, true});
        ASSERT_TRUE(run.wait_for(kPrompt1)) << run.screen();
        run.send(SIGTSTP);
        ASSERT_TRUE(run.wait_for_stop()) << run.screen();
        EXPECT_TRUE(run.wait_for(kPrompt1 + kResetAndErase)) << c.ending << run.screen();
        run.send(c.ending);
        if (c.continued) run.send(SIGCONT);
        EXPECT_EQ(run.finish(), 128 + c.ending) << run.screen();
        std::size_t reset = run.screen().rfind(kResetAndErase);
        ASSERT_NE(reset, std::string::npos) << c.ending << run.screen();
        EXPECT_EQ(run.screen().find("\x1b[4", reset), std::string::npos)
            << c.ending << run.screen();
    }
}

// Storms of job-control signals while the dialogue runs: the status, the result and the
// colours are as without them.
TEST(JobControl, StormsOfSignalsChangeNothing) {
    SKIP_UNDER_EMULATOR();
    // Under the sanitizers, the leak check at exit stops the program's threads with ptrace,
    // which a storm of continues keeps from ever completing. The program allocates nothing,
    // so its runs here go without that check; every other run keeps it.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    {
        // Continues alone do nothing visible: the output is byte for byte the usual one.
        TerminalRun run("xterm");
        std::atomic<bool> done{false};
        std::thread storm([&] {
            for (int sent = 0; !done && sent < 65000; ++sent) {
                run.send(SIGCONT);
                if (sent % 64 == 0) std::this_thread::yield();
            }
        });
        for (const std::string& prompt : {kPrompt1, kPrompt2, kPrompt3}) {
            EXPECT_TRUE(run.wait_for(prompt)) << run.screen();
            run.type("\n");
        }
        run.read_to_end();
        done = true;
        storm.join();
        EXPECT_EQ(run.finish(), 0);
        EXPECT_EQ(run.screen(), kScreenSetup + "Tolvenbrik's SPRING CONSTANT CALCULATION\r\n\r\n" +
                                    kPrompt1 + "\r\n" + kPrompt2 + "\r\n" + kPrompt3 +
                                    "\r\n\r\nSpring constant = 105.398 lb/in\r\n" + kResetAndErase);
    }
    {
        // Stops and continues while a question waits; at the end one continue for good.
        TerminalRun run("xterm", Launch{SPRINGRATE_PATH, nullptr, true});
        ASSERT_TRUE(run.wait_for(kPrompt1)) << run.screen();
        // Sent back to back, a continue often drops the stop before it is handled: a pause
        // in some pairs makes sure that the program also really stops.
        for (int pair = 0; pair < 400; ++pair) {
            run.send(SIGTSTP);
            if (pair % 8 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            run.send(SIGCONT);
        }
        ASSERT_TRUE(run.continue_for_good()) << run.screen();
        // The question on its line, in the dialogue's colours. On a loaded machine the
        // question redrawn after the last continue may come later than a pause of output.
        EXPECT_TRUE(run.wait_for(kPrompt1)) << run.screen();
        const std::string& screen = run.screen();
        // After the last reset, if a stop wrote one: a continue sent before the stop was
        // delivered cancels it, which may be the fate of every stop of the storm.
        std::size_t reset = screen.rfind(kReset);
        EXPECT_TRUE(reset == std::string::npos || screen.rfind(kColours) > reset) << screen;
        run.type("\n\n\n");
        EXPECT_EQ(run.finish(), 0);
        const std::string result = "\r\nSpring constant = 105.398 lb/in\r\n" + kResetAndErase;
        ASSERT_GT(run.screen().size(), result.size());
        EXPECT_EQ(run.screen().substr(run.screen().size() - result.size()), result);
    }
}

}  // namespace
