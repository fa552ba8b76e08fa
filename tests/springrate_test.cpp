// SPDX-License-Identifier: MIT
// The program end to end, run as a subprocess with the answers on standard input: the
// same tables on every platform.
#include <gtest/gtest.h>

#include <string>

#include "dialogue.h"
#include "run_program.h"

namespace {

PipedRun run_piped(const std::string& answers, const char* argument = nullptr) {
    return run_program(SPRINGRATE_PATH, answers, argument);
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
        // Each wrong for one other arithmetic: double throughout (8.71085), a 113-bit
        // significand (-0.540068), a power function that misrounds (595.313).
        {"3.112\n0.1564\n0.9\n", "8.71084"},
        {"1.421\n0.021\n0.0315\n", "-0.540067"},
        {"1\n0.2\n1.94\n",     "595.312"},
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

TEST(Program, EndsAtTheStepThatHasNoValueAndSaysWhy) {
    struct Case {
        const char* answers;
        std::string prompts;
        const char* error;
        const char* cause;
    };
    const char* const wire_is_0 = "the wire diameter is 0, and n = L/d - 1.7 divides by it";
    const char* const n_is_0 = "the compressed length is 1.7 wire diameters, so n = L/d - 1.7 is 0";
    // clang-format off
    const Case cases[] = {
        {"1\n0\n1\n",   kAllPrompts, "divide by 0", wire_is_0},  // L / d
        {"1\n0\n0\n",   kAllPrompts, "invalid",     wire_is_0},  // 0 / 0
        {"1\n1\n1\n",   kAllPrompts, "divide by 0", "the outside and wire diameters are equal, so the mean diameter is 0"},
        // D is not 0, but its cube (and d to the 4th) are below the smallest double.
        {"2e-200\n1e-200\n1\n", kAllPrompts, "invalid", "the mean diameter is so small that its cube is 0"},
        {"1\n1e80\n1\n",       kAllPrompts, "overflow", "the wire diameter to the 4th power is beyond the double range"},
        {"1e110\n1\n1\n",      kAllPrompts, "overflow", "the mean diameter cubed is beyond the double range"},
        {"7e306\n-7e306\n1\n", kAllPrompts, "overflow", "the mean diameter D = OD - d is beyond the double range"},
        {"1\n1e-300\n7e306\n", kAllPrompts, "overflow", "the coil count n = L/d - 1.7 is beyond the double range"},
        // L / d, at 64 bits, is the double 1.7 itself: n = 0. Then P4 / P3 / n divides by
        // zero, or with P4 = 0 is 0 / 0.
        {"1\n0x1.e330913913f7fp-4\n0x1.9ab6150a1dc5fp-3\n",     kAllPrompts, "divide by 0", n_is_0},
        {"1\n0x1.e330913913f7fp-304\n0x1.9ab6150a1dc5fp-303\n", kAllPrompts, "invalid",     n_is_0},
        // An answer ends the run before the next question.
        {"1e307\n",     kBanner + kPrompt1, "overflow", "the outside diameter in millimetres is beyond the double range"},
        {"inf\n",       kBanner + kPrompt1, "overflow", "the outside diameter is infinite or beyond the double range"},
        {"1\n-1e999\n", kBanner + kPrompt1 + kPrompt2, "overflow", "the wire diameter is infinite or beyond the double range"},
        {"nan\n",       kBanner + kPrompt1, "invalid",  "the outside diameter is not a number"},
        {"1\n1\nnan\n", kAllPrompts,       "invalid",  "the compressed length is not a number"},
        {"1\n1\n-1e307\n", kAllPrompts,    "overflow", "the compressed length in millimetres is beyond the double range"},
    };
    // clang-format on
    for (const Case& c : cases) {
        PipedRun run = run_piped(c.answers);
        EXPECT_EQ(run.out, c.prompts) << c.answers;
        EXPECT_EQ(run.err, std::string("springrate: floating-point error: ") + c.error +
                               "\nspringrate: " + c.cause + "\n")
            << c.answers;
        EXPECT_EQ(run.status, 1) << c.answers;
    }
}

// Output lines end as the platform's text files do (CR LF on Windows), every one of them.
TEST(Program, EndsEveryLineAsThePlatformDoes) {
    PipedRun run = run_piped("1\n0\n1\n");
    std::string expected;
    for (char c : run.out) expected += c == '\n' ? std::string(kLineEnd) : std::string(1, c);
    EXPECT_EQ(run.raw_out, expected);
    EXPECT_EQ(run.raw_err,
              "springrate: floating-point error: divide by 0" + std::string(kLineEnd) +
                  "springrate: the wire diameter is 0, and n = L/d - 1.7 divides by it" + kLineEnd);
}

TEST(Program, AnswersHelpAndVersionWithoutTouchingTheScreen) {
    PipedRun version = run_piped("", "--version");
    EXPECT_EQ(version.out, "springrate " SPRINGRATE_VERSION "\n");
    EXPECT_EQ(version.status, 0);
    PipedRun help = run_piped("", "--help");
    // The command as the platform names it: springrate.exe on Windows.
    EXPECT_EQ(help.out.rfind("Usage: " SPRINGRATE_COMMAND " [", 0), 0u) << help.out;
    for (const char* named : {"Outside diameter of spring [1.34 in]", "Wire diameter [0.157 in]",
                              "Compressed length of spring [1.1 in]", "-h, --help", "--version",
                              "Exit status", "NO_COLOR"})
        EXPECT_NE(help.out.find(named), std::string::npos) << named;
    // No line wraps on a terminal or console of 80 columns, and the whole of it stays on a
    // screen of 25 rows with the prompt below it.
    std::size_t lines = 0;
    for (std::size_t start = 0, end; (end = help.out.find('\n', start)) != std::string::npos;
         start = end + 1, ++lines)
        EXPECT_LT(end - start, 80u) << help.out.substr(start, end - start);
    EXPECT_LE(lines, 24u) << help.out;
    EXPECT_EQ(help.status, 0);
    for (const char* same : {"-h", "/?"}) {
        PipedRun short_help = run_piped("", same);
        EXPECT_EQ(short_help.out, help.out) << same;
        EXPECT_EQ(short_help.status, 0) << same;
    }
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
}

}  // namespace
