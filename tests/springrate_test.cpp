// SPDX-License-Identifier: MIT
// The program end to end: run as a subprocess with piped answers, and under a terminal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const std::string kBanner = "Tolvenbrik's SPRING CONSTANT CALCULATION\n\n";
const std::string kPrompt1 = "Outside diameter of spring [1.34 in] ? ";
const std::string kPrompt2 = "Wire diameter [0.157 in] ? ";
const std::string kPrompt3 = "Compressed length of spring [1.1 in] ? ";
const std::string kAllPrompts = kBanner + kPrompt1 + kPrompt2 + kPrompt3;

struct PipedRun {
    std::string out, err;
    int status;  // exit status, or 128 + signal
};

std::string read_all(int fd) {
    std::string text;
    char chunk[4096];
    lseek(fd, 0, SEEK_SET);
    ssize_t n;
    while ((n = read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<std::size_t>(n));
    return text;
}

int temporary_file() {
    char path[] = "/tmp/springrate-test-XXXXXX";
    int fd = mkstemp(path);
    unlink(path);
    return fd;
}

int status_of(int wait_status) {
    return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

// Runs the program on the given descriptors, with at most one argument; returns its status.
int run_on(int in, int out, int err, const char* argument = nullptr) {
    pid_t child = fork();
    if (child == 0) {
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execl(SPRINGRATE_PATH, "springrate", argument, static_cast<char*>(nullptr));
        _exit(127);
    }
    int wait_status = 0;
    waitpid(child, &wait_status, 0);
    return status_of(wait_status);
}

// Runs the program with the answers on standard input and both outputs in files.
PipedRun run_piped(const std::string& answers, const char* argument = nullptr) {
    int in = temporary_file(), out = temporary_file(), err = temporary_file();
    if (write(in, answers.data(), answers.size()) != static_cast<ssize_t>(answers.size()))
        std::abort();
    lseek(in, 0, SEEK_SET);
    int status = run_on(in, out, err, argument);
    PipedRun run{read_all(out), read_all(err), status};
    close(in);
    close(out);
    close(err);
    return run;
}

std::string result_line(const char* k) {
    return std::string("\nSpring constant = ") + k + " lb/in\n";
}

TEST(Program, PrintsTheSpringConstantForTheAnswers) {
    struct Case {
        const char* answers;
        const char* k;
    };
    // clang-format off
    const Case cases[] = {
        {"\n\n\n",              "105.398"},
        {"",                    "105.398"},       // end of input keeps every default
        {"abc\n \t\n\x01\xff\n", "105.398"},      // unreadable answers keep the defaults
        {"1\n0.1\n2\n",         "11.4237"},
        {"2\n0.25\n3\n",        "107.843"},
        {"0.25\n0.2\n1\n",      "5.91127e+006"},
        {"10\n0.01\n1\n",       "1.55502e-007"},
        {"1.34\n0.157\n0.2\n",  "-1312.51"},      // n is negative
        {"0.1\n0.157\n1.1\n",   "-942240"},       // D is negative
        {"1.34\n1e-100\n1.1\n", "0"},             // P4 underflows
        {"1.34\n0.1\n0.17\n", "3.6461e+017"},     // L = 1.7 d: n is tiny, never exactly 0
        {"2in\n0.25 in\n3\"\n", "107.843"},       // text after a number is ignored
        {"2\r\n0.25\r\n3\r\n", "107.843"},       // CR LF line ends, as from a Windows file
        // A long line is one answer: its first 39 characters count, the rest is dropped.
        {"2                                      7\n0.25\n3\n", "107.843"},
    };
    // clang-format on
    for (const Case& c : cases) {
        PipedRun run = run_piped(c.answers);
        EXPECT_EQ(run.out, kAllPrompts + result_line(c.k)) << c.answers;
        EXPECT_EQ(run.err, "") << c.answers;
        EXPECT_EQ(run.status, 0) << c.answers;
    }
}

TEST(Program, EndsAtTheStepThatHasNoValue) {
    struct Case {
        const char* answers;
        std::string prompts;
        const char* error;
    };
    // clang-format off
    const Case cases[] = {
        {"1\n0\n1\n",   kAllPrompts,         "divide by 0"},  // L / d with d = 0
        {"1\n0\n0\n",   kAllPrompts,         "invalid"},      // 0 / 0
        {"1\n1\n1\n",   kAllPrompts,         "divide by 0"},  // D = 0, so P3 = 0
        {"1\n1e80\n1\n", kAllPrompts,        "overflow"},     // P4 beyond the double range
        {"1e307\n",     kBanner + kPrompt1,  "overflow"},     // already in millimetres
        {"inf\n",       kBanner + kPrompt1,  "overflow"},
        {"1\n-1e999\n", kBanner + kPrompt1 + kPrompt2, "overflow"},
        {"nan\n",       kBanner + kPrompt1,  "invalid"},
        {"1\n1\nnan\n", kAllPrompts,         "invalid"},
    };
    // clang-format on
    for (const Case& c : cases) {
        PipedRun run = run_piped(c.answers);
        EXPECT_EQ(run.out, c.prompts) << c.answers;
        EXPECT_EQ(run.err, std::string("springrate: floating-point error: ") + c.error + "\n")
            << c.answers;
        EXPECT_EQ(run.status, 1) << c.answers;
    }
}

TEST(Program, FailsWhenItsOutputCannotBeWritten) {
    int empty = open("/dev/null", O_RDONLY), full = open("/dev/full", O_WRONLY);
    int err = temporary_file();
    EXPECT_EQ(run_on(empty, full, err), 1);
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
        grantpt(master_);
        unlockpt(master_);
        winsize size{};
        size.ws_row = 40;
        size.ws_col = 120;
        ioctl(master_, TIOCSWINSZ, &size);
        const char* slave_name = ptsname(master_);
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

TEST(Program, AnswersHelpAndVersionWithoutTouchingTheScreen) {
    PipedRun version = run_piped("", "--version");
    EXPECT_EQ(version.out, "springrate " SPRINGRATE_VERSION "\n");
    EXPECT_EQ(version.status, 0);
    PipedRun help = run_piped("", "--help");
    EXPECT_EQ(help.out.rfind("Usage: springrate [-h | --help | --version]\n", 0), 0u) << help.out;
    for (const char* named :
         {"Outside diameter of spring [1.34 in]", "Wire diameter [0.157 in]",
          "Compressed length of spring [1.1 in]", "Exit status:", "TERM", "NO_COLOR"})
        EXPECT_NE(help.out.find(named), std::string::npos) << named;
    EXPECT_EQ(help.status, 0);
    PipedRun short_help = run_piped("", "-h");
    EXPECT_EQ(short_help.out, help.out);
    EXPECT_EQ(short_help.status, 0);
    // Other arguments are ignored: the run is the usual one. One that begins with "-" is
    // named on standard error first.
    struct Case {
        const char* argument;
        const char* error;
    };
    // clang-format off
    const Case cases[] = {
        {"--versoin", "springrate: ignoring unknown option '--versoin' (try --help)\n"},
        {"-x",        "springrate: ignoring unknown option '-x' (try --help)\n"},
        {"-",         "springrate: ignoring unknown option '-' (try --help)\n"},
        {"extra",     ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        PipedRun other = run_piped("2\n0.25\n3\n", c.argument);
        EXPECT_EQ(other.out, kAllPrompts + result_line("107.843")) << c.argument;
        EXPECT_EQ(other.err, c.error) << c.argument;
        EXPECT_EQ(other.status, 0) << c.argument;
    }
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
    for (const char* option : {"--help", "-h", "--version"}) {
        TerminalRun run("xterm", option);
        EXPECT_EQ(run.finish(), 0);
        EXPECT_EQ(run.screen().find('\x1b'), std::string::npos) << option;
    }
}

}  // namespace
