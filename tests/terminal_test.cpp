// SPDX-License-Identifier: MIT
// The program in a real terminal: a detached tmux session of 80 by 25 runs it, keys are
// typed with send-keys and the screen is read back with capture-pane, colours included.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "lacking.h"

namespace {

// Runs a command and returns what it wrote to standard output. The output goes through a
// file, not a pipe: a tmux server started by the command keeps its descriptors open.
std::string output_of(const std::vector<std::string>& argv) {
    std::FILE* out = std::tmpfile();
    pid_t child = fork();
    if (child == 0) {
        dup2(fileno(out), 1);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    waitpid(child, nullptr, 0);
    std::string text;
    std::rewind(out);
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, out)) > 0) text.append(chunk, n);
    std::fclose(out);
    return text;
}

// One character cell of a captured screen with its colours, as SGR would name them:
// "default", "3" for yellow, "bright 3" for bright yellow, "256:11" for a palette index.
struct Cell {
    char ch;
    std::string fg, bg;
};
using Screen = std::vector<std::vector<Cell>>;

// Parses capture-pane -e output. tmux writes a colour only where it changes, so the state
// runs on from line to line; cells a clear left blank are not in the capture at all.
Screen parse(const std::string& capture) {
    Screen screen(1);
    std::string fg = "default", bg = "default";
    for (std::size_t i = 0; i < capture.size(); ++i) {
        char c = capture[i];
        if (c == '\n') {
            screen.emplace_back();
        } else if (c == '\x1b' && i + 1 < capture.size() && capture[i + 1] == '[') {
            std::size_t end = capture.find_first_of("ABCDEFGHJKSTfmnsu", i + 2);
            if (end == std::string::npos) break;
            if (capture[end] == 'm') {
                std::vector<int> params;
                std::size_t p = i + 2;
                while (p <= end) {
                    params.push_back(std::atoi(capture.c_str() + p));
                    p = capture.find_first_of(";m", p) + 1;
                }
                for (std::size_t k = 0; k < params.size(); ++k) {
                    int v = params[k];
                    if (v == 0) fg = bg = "default";
                    else if (v >= 30 && v <= 37) fg = std::to_string(v - 30);
                    else if (v >= 90 && v <= 97) fg = "bright " + std::to_string(v - 90);
                    else if (v == 39) fg = "default";
                    else if (v >= 40 && v <= 47) bg = std::to_string(v - 40);
                    else if (v >= 100 && v <= 107) bg = "bright " + std::to_string(v - 100);
                    else if (v == 49) bg = "default";
                    else if ((v == 38 || v == 48) && k + 2 < params.size() && params[k + 1] == 5) {
                        (v == 38 ? fg : bg) = "256:" + std::to_string(params[k + 2]);
                        k += 2;
                    }
                }
            }
            i = end;
        } else {
            screen.back().push_back({c, fg, bg});
        }
    }
    return screen;
}

std::string row_text(const Screen& s, std::size_t row) {
    std::string text;
    if (row < s.size())
        for (const Cell& c : s[row]) text += c.ch;
    return text;
}

bool dialogue_colours(const Cell& c) {
    return (c.fg == "bright 3" || c.fg == "256:11") && (c.bg == "2" || c.bg == "256:2");
}

std::string describe(const Screen& s) {
    std::string text;
    for (std::size_t r = 0; r < s.size(); ++r) text += "|" + row_text(s, r) + "\n";
    return text;
}

// A tmux server of its own, with no user configuration, running one session of 80 by 25.
// By default the program runs under sh, which then writes "after STATUS", waits for Enter
// (so that the screen holds still while it is read) and ends with that status. A short
// sleep left behind keeps the terminal open a moment after sh has ended: tmux 3.3 records
// no exit status for a pane whose terminal closes before its process has been reaped.
// As a shell session, the pane runs an interactive bash with job control instead, whose
// prompt is "$ ". NO_COLOR is never inherited from the test's environment.
class TerminalSession {
public:
    enum Kind { kProgram, kShell };
    explicit TerminalSession(Kind kind = kProgram) {
        static int counter = 0;
        socket_ = "springrate-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
        std::string command = kind == kProgram
                                  ? "unset NO_COLOR; trap : INT; \"$0\"; s=$?; echo \"after $s\"; "
                                    "read _; sleep 0.2 & exit $s"
                                  : "unset NO_COLOR; PS1='$ ' exec bash --norc --noprofile -i";
        tmux({"new-session", "-d", "-x", "80", "-y", "25", "-s", "main", "sh", "-c", command,
              SPRINGRATE_PATH});
        tmux({"set-option", "-g", "remain-on-exit", "on"});
    }
    ~TerminalSession() { tmux({"kill-server"}); }

    std::string tmux(std::vector<std::string> args) {
        args.insert(args.begin(), {"tmux", "-L", socket_, "-f", "/dev/null"});
        return output_of(args);
    }
    void keys(const std::string& keys) { tmux({"send-keys", "-t", "main", keys}); }
    void typed(const std::string& text) { tmux({"send-keys", "-t", "main", "-l", text}); }
    Screen screen() { return parse(tmux({"capture-pane", "-e", "-p", "-t", "main"})); }
    std::string format(const std::string& what) {
        std::string s = tmux({"display-message", "-p", "-t", "main", what});
        return s.substr(0, s.find('\n'));
    }

    // Polls the screen until the condition holds, for at most ten seconds.
    bool wait_until(const std::function<bool(const Screen&)>& condition) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            last_ = screen();
            if (condition(last_)) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    bool wait_for_row(std::size_t row, const std::string& text) {
        return wait_until([&](const Screen& s) { return row_text(s, row) == text; });
    }
    // Waits for a row at or below `from` that begins with the text; returns its index.
    std::size_t wait_for_start(const std::string& text, std::size_t from = 0) {
        std::size_t found = std::string::npos;
        wait_until([&](const Screen& s) {
            for (std::size_t r = from; r < s.size(); ++r)
                if (row_text(s, r).rfind(text, 0) == 0) return (found = r), true;
            return false;
        });
        return found;
    }
    const Screen& last() const { return last_; }

    // Lets sh end, and returns the exit status that tmux reports for the dead pane.
    std::string exit_status() {
        keys("Enter");
        // The pane may show as dead a moment before its status is known.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::string status;
        while ((status = format("#{pane_dead_status}")).empty() &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return status;
    }

private:
    std::string socket_;
    Screen last_;
};

const char* kBanner = "Tolvenbrik's SPRING CONSTANT CALCULATION";
const std::string kPrompts[] = {"Outside diameter of spring [1.34 in] ?",
                                "Wire diameter [0.157 in] ?",
                                "Compressed length of spring [1.1 in] ?"};

class Terminal : public ::testing::Test {
protected:
    void SetUp() override {
        if (output_of({"sh", "-c", "command -v tmux"}).empty())
            LACKING("tmux is not installed (Debian: apt-get install tmux)");
        if (output_of({"sh", "-c", "command -v bash"}).empty()) LACKING("bash is not installed");
    }
    // Types three answers, each once its prompt is on the screen.
    void answer(TerminalSession& t, const std::vector<std::string>& answers) {
        for (std::size_t i = 0; i < 3; ++i) {
            ASSERT_TRUE(t.wait_until([&](const Screen& s) {
                return row_text(s, 2 + i).rfind(kPrompts[i], 0) == 0;
            })) << "no prompt "
                << i + 1 << "\n"
                << describe(t.last());
            if (!answers[i].empty()) t.typed(answers[i]);
            t.keys("Enter");
        }
    }
    // Every character from the top row down to the row before `end` is yellow on green.
    void expect_dialogue_colours(const Screen& s, std::size_t end) {
        for (std::size_t r = 0; r < end && r < s.size(); ++r)
            for (std::size_t c = 0; c < s[r].size(); ++c)
                if (s[r][c].ch != ' ') {
                    EXPECT_TRUE(dialogue_colours(s[r][c]))
                        << "row " << r << " column " << c << " '" << s[r][c].ch << "' is "
                        << s[r][c].fg << " on " << s[r][c].bg << "\n"
                        << describe(s);
                }
    }
    void expect_default_colours(const Screen& s, std::size_t row) {
        ASSERT_LT(row, s.size());
        for (const Cell& c : s[row])
            EXPECT_TRUE(c.fg == "default" && c.bg == "default")
                << "row " << row << " '" << c.ch << "' is " << c.fg << " on " << c.bg;
    }
};

TEST_F(Terminal, ShowsTheDialogueYellowOnGreenAndRestoresTheColours) {
    TerminalSession t;
    ASSERT_TRUE(t.wait_for_row(2, kPrompts[0])) << describe(t.last());
    EXPECT_EQ(row_text(t.last(), 0), kBanner);
    EXPECT_EQ(row_text(t.last(), 1), "");
    // The cursor waits right after the closing "? ".
    EXPECT_EQ(t.format("#{cursor_x},#{cursor_y}"), std::to_string(kPrompts[0].size() + 1) + ",2");
    answer(t, {"", "", ""});
    ASSERT_TRUE(t.wait_for_row(7, "after 0")) << describe(t.last());
    const Screen& s = t.last();
    EXPECT_EQ(row_text(s, 5), "");
    EXPECT_EQ(row_text(s, 6), "Spring constant = 105.398 lb/in");
    expect_dialogue_colours(s, 7);
    expect_default_colours(s, 7);  // the next program's text
    EXPECT_EQ(t.exit_status(), "0");
}

TEST_F(Terminal, TypedAnswersLandOnTheirPromptLines) {
    struct Case {
        std::vector<std::string> answers;
        const char* k;
    };
    // clang-format off
    const Case cases[] = {
        {{"2", "0.25", "3"},      "107.843"},
        {{"0.25", "0.2", "1"},    "5.91127e+006"},
        {{"1.34", "0.157", "0.2"}, "-1312.51"},
        {{"x", " 0.25in", ""},    "1702.56"},  // junk keeps the default; text after a number
    };
    // clang-format on
    for (const Case& c : cases) {
        TerminalSession t;
        answer(t, c.answers);
        ASSERT_TRUE(t.wait_for_row(7, "after 0")) << describe(t.last());
        const Screen& s = t.last();
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(row_text(s, 2 + i),
                      c.answers[i].empty() ? kPrompts[i] : kPrompts[i] + " " + c.answers[i]);
        EXPECT_EQ(row_text(s, 6), std::string("Spring constant = ") + c.k + " lb/in");
        expect_dialogue_colours(s, 7);
    }
}

TEST_F(Terminal, AFailureShowsItsErrorLineAndNoResult) {
    TerminalSession t;
    answer(t, {"1", "0", "1"});
    ASSERT_TRUE(t.wait_for_row(7, "after 1")) << describe(t.last());
    const Screen& s = t.last();
    EXPECT_EQ(row_text(s, 5), "springrate: floating-point error: divide by 0");
    EXPECT_EQ(row_text(s, 6),
              "springrate: the wire diameter is 0, and n = L/d - 1.7 divides by it");
    expect_dialogue_colours(s, 7);
    expect_default_colours(s, 7);
    EXPECT_EQ(t.exit_status(), "1");
}

TEST_F(Terminal, CtrlCAtAPromptEndsTheRunWithTheColoursReset) {
    TerminalSession t;
    ASSERT_TRUE(t.wait_for_row(2, kPrompts[0])) << describe(t.last());
    t.keys("C-c");
    // The terminal echoes ^C after the prompt; sh's line follows on the same row.
    const std::string echoed = kPrompts[0] + " ^Cafter 130";  // 128 + SIGINT
    ASSERT_TRUE(t.wait_for_row(2, echoed)) << describe(t.last());
    const Screen& s = t.last();
    for (std::size_t c = 0; c < s[2].size(); ++c) {
        bool dialogue = c < echoed.size() - std::string("after 130").size();
        EXPECT_TRUE(dialogue ? dialogue_colours(s[2][c]) || s[2][c].ch == ' '
                             : s[2][c].fg == "default" && s[2][c].bg == "default")
            << "column " << c << " '" << s[2][c].ch << "' is " << s[2][c].fg << " on " << s[2][c].bg
            << "\n"
            << describe(s);
    }
    expect_dialogue_colours(s, 2);
    EXPECT_EQ(t.exit_status(), "130");
}

// Every character of the row is yellow on green.
::testing::AssertionResult row_in_dialogue_colours(const Screen& s, std::size_t row) {
    for (std::size_t c = 0; c < s[row].size(); ++c)
        if (s[row][c].ch != ' ' && !dialogue_colours(s[row][c]))
            return ::testing::AssertionFailure()
                   << "row " << row << " column " << c << " '" << s[row][c].ch << "' is "
                   << s[row][c].fg << " on " << s[row][c].bg << "\n"
                   << describe(s);
    return ::testing::AssertionSuccess();
}

TEST_F(Terminal, CtrlBackslashLeavesTheShellInItsOwnColours) {
    TerminalSession t(TerminalSession::kShell);
    ASSERT_NE(t.wait_for_start("$"), std::string::npos) << describe(t.last());
    t.typed(std::string("'") + SPRINGRATE_PATH + "'");
    t.keys("Enter");
    ASSERT_TRUE(t.wait_for_row(2, kPrompts[0])) << describe(t.last());
    t.keys("C-\\");  // SIGQUIT
    std::size_t shell = t.wait_for_start("$", 3);
    ASSERT_NE(shell, std::string::npos) << describe(t.last());
    t.typed("echo after-quit");
    t.keys("Enter");
    std::size_t echoed = t.wait_for_start("after-quit", shell + 1);
    ASSERT_NE(echoed, std::string::npos) << describe(t.last());
    const Screen& s = t.last();
    EXPECT_TRUE(row_in_dialogue_colours(s, 0));
    expect_default_colours(s, shell);
    expect_default_colours(s, echoed);
}

// The cells that the clear made green and the dialogue did not reach are the terminal's
// again after the run: a tab, which moves over cells without writing them, shows them.
TEST_F(Terminal, AfterTheRunTheCellsBelowAreInTheTerminalsColours) {
    TerminalSession t(TerminalSession::kShell);
    ASSERT_NE(t.wait_for_start("$"), std::string::npos) << describe(t.last());
    t.typed(std::string("'") + SPRINGRATE_PATH + "'");
    t.keys("Enter");
    answer(t, {"", "", ""});
    ASSERT_TRUE(t.wait_for_row(6, "Spring constant = 105.398 lb/in")) << describe(t.last());
    t.typed("printf 'x\\ty\\n'");
    t.keys("Enter");
    std::size_t row = t.wait_for_start("x       y", 7);
    ASSERT_NE(row, std::string::npos) << describe(t.last());
    const Screen& s = t.last();
    EXPECT_TRUE(row_in_dialogue_colours(s, 6));
    for (std::size_t r = 7; r <= row; ++r) expect_default_colours(s, r);
}

TEST_F(Terminal, StoppedAndContinuedTheDialogueGoesOnWhereItStood) {
    TerminalSession t(TerminalSession::kShell);
    ASSERT_NE(t.wait_for_start("$"), std::string::npos) << describe(t.last());
    t.typed(std::string("'") + SPRINGRATE_PATH + "'");
    t.keys("Enter");
    ASSERT_TRUE(t.wait_for_row(2, kPrompts[0])) << describe(t.last());
    t.keys("C-z");
    std::size_t stopped = t.wait_for_start("[1]+  Stopped");
    ASSERT_NE(stopped, std::string::npos) << describe(t.last());
    // A command typed while the program is stopped, and its output, in default colours.
    t.typed("echo while-stopped");
    t.keys("Enter");
    std::size_t output = t.wait_for_start("while-stopped", stopped + 1);
    ASSERT_NE(output, std::string::npos) << describe(t.last());
    expect_default_colours(t.last(), stopped);
    expect_default_colours(t.last(), output - 1);
    expect_default_colours(t.last(), output);

    t.typed("fg");
    t.keys("Enter");
    // The question again, on a line of its own, yellow on green; then the rest of the run.
    std::size_t asked = t.wait_for_start(kPrompts[0], output + 1);
    ASSERT_NE(asked, std::string::npos) << describe(t.last());
    EXPECT_EQ(row_text(t.last(), asked), kPrompts[0]);
    EXPECT_TRUE(row_in_dialogue_colours(t.last(), asked));
    const char* answers[] = {"2", "0.25", "3"};
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(t.wait_for_start(kPrompts[i], asked + i), asked + i) << describe(t.last());
        t.typed(answers[i]);
        t.keys("Enter");
    }
    std::size_t result = t.wait_for_start("Spring constant = ", asked + 3);
    ASSERT_NE(result, std::string::npos) << describe(t.last());
    EXPECT_EQ(row_text(t.last(), result), "Spring constant = 107.843 lb/in");
    ASSERT_NE(t.wait_for_start("$", result + 1), std::string::npos) << describe(t.last());
    t.typed("echo after-run");
    t.keys("Enter");
    std::size_t after = t.wait_for_start("after-run", result + 1);
    ASSERT_NE(after, std::string::npos) << describe(t.last());
    const Screen& s = t.last();
    for (std::size_t r = asked; r <= result; ++r) EXPECT_TRUE(row_in_dialogue_colours(s, r));
    expect_default_colours(s, after - 1);
    expect_default_colours(s, after);
}

TEST_F(Terminal, NoColorShowsTheDialogueInTheTerminalsColours) {
    TerminalSession t(TerminalSession::kShell);
    ASSERT_NE(t.wait_for_start("$"), std::string::npos) << describe(t.last());
    t.typed(std::string("NO_COLOR=1 '") + SPRINGRATE_PATH + "'");
    t.keys("Enter");
    answer(t, {"", "", ""});
    ASSERT_TRUE(t.wait_for_row(6, "Spring constant = 105.398 lb/in")) << describe(t.last());
    const Screen& s = t.last();
    EXPECT_EQ(row_text(s, 0), kBanner);  // the screen was still cleared
    for (std::size_t r = 0; r <= 6; ++r) expect_default_colours(s, r);
}

}  // namespace
