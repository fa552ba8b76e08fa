// SPDX-License-Identifier: MIT
// The program's command line on Windows: the switches that Windows programs take, in any
// case, and the help that speaks of the console and of Command Prompt.
#include <gtest/gtest.h>

#include <string>

#include "dialogue.h"
#include "run_program.h"

namespace {

TEST(Program, ShowsTheHelpOfWindowsForItsSwitchesInAnyCase) {
    PipedRun help = run_program(SPRINGRATE_PATH, "", "--help");
    EXPECT_EQ(
        help.out.rfind("Usage: springrate.exe [/? | /h | /help | -h | --help | --version]\n", 0),
        0u)
        << help.out;
    for (const char* named :
         {"console window", "Explorer", "%ERRORLEVEL% in Command Prompt", "0xC000013A"})
        EXPECT_NE(help.out.find(named), std::string::npos) << named;
    for (const char* posix : {"130", "signal", "terminal", "TERM"})
        EXPECT_EQ(help.out.find(posix), std::string::npos) << posix;
    for (const char* same : {"/h", "/H", "/help", "/HELP", "/Help"}) {
        PipedRun run = run_program(SPRINGRATE_PATH, "", same);
        EXPECT_EQ(run.out, help.out) << same;
        EXPECT_EQ(run.status, 0) << same;
    }
}

// Any other switch is an unknown option: named, and the run goes on. "/" alone is none.
TEST(Program, NamesAnUnknownSwitchAndGoesOn) {
    struct Case {
        const char* argument;
        const char* error;
    };
    // clang-format off
    const Case cases[] = {
        {"/x",      "springrate: ignoring unknown option '/x' (try --help)\n"},
        {"/helpme", "springrate: ignoring unknown option '/helpme' (try --help)\n"},
        {"/hel",    "springrate: ignoring unknown option '/hel' (try --help)\n"},
        {"/",       ""},
        {"a/h",     ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        PipedRun run = run_program(SPRINGRATE_PATH, "2\n0.25\n3\n", c.argument);
        EXPECT_EQ(run.out, kAllPrompts + "\nSpring constant = 107.843 lb/in\n") << c.argument;
        EXPECT_EQ(run.err, c.error) << c.argument;
        EXPECT_EQ(run.status, 0) << c.argument;
    }
}

}  // namespace
