// SPDX-License-Identifier: MIT
// The module where POSIX alone has what a test needs: floating-point traps turned on with
// feenableexcept, a signal that interrupts a waiting read, and a standard input that cannot
// be read (a directory).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cfenv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <thread>
#include <utility>

#include "scratch.h"
#include "textcore/console.h"
#include "value_helpers.h"

using namespace valueio;

namespace {

const double kInf = std::numeric_limits<double>::infinity();

// Renders and reads special values with the invalid, division and overflow traps on, then
// ends the process with 0 when no flag is left raised.
[[noreturn]] void work_with_traps_enabled() {
    std::feclearexcept(FE_ALL_EXCEPT);  // whatever the test harness left raised
    feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    const double values[] = {kInf, -kInf, std::nan(""), 0, -0.0, 5e-324, 1.7e308};
    const char* specs[] = {"lf", "le", "lg", "lf feet", "%lg"};
    for (double v : values)
        for (const char* spec : specs) {
            printed("", dbl(v), spec);
            ndp(&v, spec);
        }
    printed("", flt(std::numeric_limits<float>::infinity()), "e");
    ask<double>("D", "lf", std::nan(""), "", "nan\n");
    ask<std::int16_t>("N", "d", kInf, "", "\n");
    std::exit(fetestexcept(FE_ALL_EXCEPT) == 0 ? 0 : 2);
}

TEST(FloatingPointEnvironment, NeverTrapsWithTrapsEnabled) {
    // In a child process, so that a trap fails this test alone.
    ASSERT_EXIT(work_with_traps_enabled(), ::testing::ExitedWithCode(0), "");
}

// A signal whose handler was installed without SA_RESTART arrives while vin waits on a
// pipe; the answer written afterwards is still read by that vin, and the next by the next.
extern "C" void count_signal(int) {}

[[noreturn]] void answers_after_a_signal() {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0 || dup2(pipe_ends[0], STDIN_FILENO) < 0) std::exit(3);
    struct sigaction action {};
    action.sa_handler = count_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: the waiting read is interrupted
    sigaction(SIGALRM, &action, nullptr);
    pthread_t reader = pthread_self();
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        pthread_kill(reader, SIGALRM);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (write(pipe_ends[1], "5\n6\n", 4) != 4) std::exit(4);
        close(pipe_ends[1]);
    });
    double first = 0, second = 0;
    {
        StdoutCapture capture;
        vin("first", &first, "lf", 1.34, "");
        vin("second", &second, "lf", 1.34, "");
        capture.text();
    }
    writer.join();
    std::fprintf(stderr, "first=%g second=%g\n", first, second);
    std::exit(first == 5 && second == 6 ? 0 : 1);
}

TEST(PromptedInput, ASignalWhileWaitingLosesNoAnswer) {
    EXPECT_EXIT(answers_after_a_signal(), ::testing::ExitedWithCode(0), "first=5 second=6");
}

// Standard input's indicators after vin are what the C library's own reads leave: a read
// that fails sets the error indicator and vin leaves it set, also through a later vin that
// reads well, until the caller clears it; the end of input sets the end indicator alone.
TEST(PromptedInput, LeavesStdinsIndicatorsAsItsReadsSetThem) {
    auto stdin_from = [](int fd) {
        ASSERT_GE(dup2(fd, STDIN_FILENO), 0);
        close(fd);
    };
    auto asked = [] {
        double value = 0;
        StdoutCapture capture;
        vin("D", &value, "lf", 1.34, "");
        return value;
    };
    stdin_from(open("/", O_RDONLY));
    std::clearerr(stdin);
    EXPECT_EQ(asked(), 1.34);
    EXPECT_TRUE(std::ferror(stdin));
    EXPECT_FALSE(std::feof(stdin));
    EXPECT_EQ(asked(), 1.34);  // failing again: still unreadable, still the default
    EXPECT_TRUE(std::ferror(stdin));

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], "2.5\n", 4), 4);
    close(ends[1]);
    stdin_from(ends[0]);
    EXPECT_EQ(asked(), 2.5);
    EXPECT_TRUE(std::ferror(stdin));  // the caller's to clear
    std::clearerr(stdin);
    EXPECT_EQ(asked(), 1.34);
    EXPECT_FALSE(std::ferror(stdin));
    EXPECT_TRUE(std::feof(stdin));
    std::clearerr(stdin);
}
// A prompt written while standard output, a file, holds output and has been positioned:
// the bytes in order, and the stream's position (ftell) where its own writes would leave
// it, with nothing held.
[[noreturn]] void prompt_into_a_positioned_file() {
    int file = scratch_file();
    int ends[2];
    if (dup2(file, STDOUT_FILENO) < 0 || pipe(ends) != 0 || write(ends[1], "2.5\n\n", 5) != 5 ||
        dup2(ends[0], STDIN_FILENO) < 0)
        std::exit(3);
    close(ends[1]);
    double first = 0, second = 0;
    std::fputs("abc", stdout);  // held by the stream
    vin("A", &first, "lf", 1.34, "in");
    std::fseek(stdout, 0, SEEK_END);
    long positioned = std::ftell(stdout);
    vin("B", &second, "lf", 0.157, "");
    long after = std::ftell(stdout);
    std::fputs("!", stdout);
    std::fflush(stdout);
    char text[64] = {};
    ssize_t length = pread(file, text, sizeof text - 1, 0);
    std::fprintf(stderr, "%s|%ld %ld %zd\n", text, positioned, after, length);
    std::exit(first == 2.5 && second == 0.157 ? 0 : 1);
}

TEST(PromptedInput, KeepsAPositionedStdoutsPlace) {
    EXPECT_EXIT(prompt_into_a_positioned_file(), ::testing::ExitedWithCode(0),
                "abcA \\[1.34 in\\] \\? B \\[0.157\\] \\? !\\|17 29 30");
}
// A terminal layer's hooks, played: the wait counts itself, and the first one is cut short
// by a stop and a continue, after which resume asks for the prompt again.
int hooked_waits = 0;
bool resume_asked = false;
bool hooked_wait() {
    resume_asked = ++hooked_waits == 1;
    return !resume_asked;
}
bool hooked_resume() { return std::exchange(resume_asked, false); }

// With the hooks the line input waits only where standard input's buffer holds nothing:
// not for a line read ahead with the one before, nor for what an ungetc left before the
// rest of a line (glibc's backup area). An interrupted wait shows the prompt again.
TEST(PromptedInput, WithResumeHooksWaitsOnlyForAnEmptyBuffer) {
    const textcore::ResumeHooks hooks{hooked_wait, hooked_resume};
    textcore::set_resume_hooks(&hooks);
    double first = 0, second = 0, third = 0;
    feed_stdin("2.5\n3.5\n7.5\n");
    {
        StdoutCapture capture;
        vin("A", &first, "lf", 1, "");
        vin("B", &second, "lf", 1, "");
        EXPECT_EQ(capture.text(), "A [1] ? A [1] ? B [1] ? ");
    }
    EXPECT_EQ(hooked_waits, 2);
    EXPECT_EQ(std::getc(stdin), '7');
    std::ungetc('8', stdin);
    {
        StdoutCapture capture;
        vin("C", &third, "lf", 1, "");
    }
    textcore::set_resume_hooks(nullptr);
    EXPECT_EQ(hooked_waits, 2);
    EXPECT_EQ(first, 2.5);
    EXPECT_EQ(second, 3.5);
    EXPECT_EQ(third, 8.5);
}
}  // namespace
