// SPDX-License-Identifier: MIT
// The program where POSIX has what a test needs: a standard output that cannot be written
// (/dev/full), and a pseudo-terminal as its controlling terminal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dialogue.h"
#include "posix_process.h"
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

// The program on the slave side of a pseudo-terminal of 120 by 40, as its session's
// controlling terminal.

class TerminalRun {
public:
    explicit TerminalRun(const char* term, const char* argument = nullptr) {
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
        winsize size{};
        size.ws_row = 40;
        size.ws_col = 120;
        ioctl(master_, TIOCSWINSZ, &size);
        child_ = fork();
        if (child_ == 0) {
            setsid();
            int slave = open(slave_name, O_RDWR);  // becomes the controlling terminal
            dup2(slave, 0);
            dup2(slave, 1);
            dup2(slave, 2);
            setenv("TERM", term, 1);
            unsetenv("NO_COLOR");
            execl(SPRINGRATE_PATH, "springrate", argument, static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~TerminalRun() {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        close(master_);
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
    // Reads to the end of the output and returns the exit status (128 + signal).
    int finish() {
        if (child_ < 0) return -1;
        while (read_some()) {}
        int wait_status = 0;
        waitpid(child_, &wait_status, 0);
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
    bool ends_with(const std::string& s) const {
        return screen_.size() >= s.size() &&
               screen_.compare(screen_.size() - s.size(), s.size(), s) == 0;
    }
    bool read_some() {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0) return false;
        char chunk[4096];
        ssize_t n = read(master_, chunk, sizeof chunk);
        if (n <= 0) return false;  // EIO once the program has closed the terminal
        screen_.append(chunk, static_cast<std::size_t>(n));
        return true;
    }
    int master_ = -1;
    pid_t child_ = -1;
    std::string screen_;
};

// Background green, foreground bright yellow, clear and home; the terminal keeps its size.
const std::string kScreenSetup = "\x1b[42m\x1b[93m\x1b[2J\x1b[H";
const std::string kReset = "\x1b[0m";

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
                                "\r\n\r\nSpring constant = 105.398 lb/in\r\n" + kReset);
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
    std::string tail = run.screen().substr(run.screen().size() - kReset.size());
    EXPECT_EQ(tail, kReset) << run.screen();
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

}  // namespace
