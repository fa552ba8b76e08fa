// SPDX-License-Identifier: MIT
// The program on a Windows console: run with the console that this helper is attached to
// (under Wine, in a tmux pane), the screen read back through CONOUT$, the answers typed
// into CONIN$. Checks the attribute 0x2E and the cursor at the first prompt, the dialogue
// on the screen, the exit status and the console's own attributes after the end, and the
// same after Ctrl-C, and after a crash of a program that sets the console up as springrate
// does. Then the program in a console of its own, as Explorer starts it: after a result
// and after an error it waits for a key, keys typed ahead not counted, and ends with the
// run's status; with its answers piped it does not wait. (Under Wine a new console can be
// read back only with a display: this helper runs under Xvfb.) Writes nothing to the
// console it shares with the program: the report goes to the file named second, and the
// exit status is 0 when every check held.
//   console_check springrate.exe report.txt crash_probe.exe
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::string kPrompts[] = {"Outside diameter of spring [1.34 in] ? ",
                                "Wire diameter [0.157 in] ? ",
                                "Compressed length of spring [1.1 in] ? "};
constexpr WORD kDialogue = 0x2E;
constexpr WORD kOriginal = 0x07;  // set before each run, so that it is known
constexpr DWORD kControlCExit = 0xC000013A;
constexpr DWORD kAccessViolation = 0xC0000005;

HANDLE out, in;
std::FILE* report;
int failures = 0;

// One check in the report; the detail (what the screen shows) only when it fails.
void check(bool ok, const std::string& what, const std::string& detail = "") {
    std::fprintf(report, "%s: %s\n%s", ok ? "ok" : "FAILED", what.c_str(),
                 ok ? "" : detail.c_str());
    if (!ok) ++failures;
}

CONSOLE_SCREEN_BUFFER_INFO info() {
    CONSOLE_SCREEN_BUFFER_INFO i{};
    GetConsoleScreenBufferInfo(out, &i);
    return i;
}

// A row of the window as text, trailing blanks dropped.
std::string row(int r) {
    SHORT top = info().srWindow.Top;
    char text[81] = {};
    DWORD got = 0;
    ReadConsoleOutputCharacterA(out, text, 80, COORD{0, static_cast<SHORT>(top + r)}, &got);
    std::string s(text, got);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

WORD attribute(int r, int column) {
    SHORT top = info().srWindow.Top;
    WORD a = 0;
    DWORD got = 0;
    ReadConsoleOutputAttribute(
        out, &a, 1, COORD{static_cast<SHORT>(column), static_cast<SHORT>(top + r)}, &got);
    return a;
}

std::string screen() {
    std::string s;
    for (int r = 0; r < 10; ++r) s += "  |" + row(r) + "\n";
    return s;
}

// Polls the screen for at most ten seconds.
bool wait_for_row(int r, const std::string& text) {
    for (int i = 0; i < 500; ++i) {
        if (row(r) == text) return true;
        Sleep(20);
    }
    return false;
}

void type(const std::string& keys) {
    for (char c : keys) {
        INPUT_RECORD records[2] = {};
        for (int k = 0; k < 2; ++k) {
            records[k].EventType = KEY_EVENT;
            KEY_EVENT_RECORD& key = records[k].Event.KeyEvent;
            key.bKeyDown = k == 0;
            key.wRepeatCount = 1;
            key.wVirtualKeyCode = c == '\r' ? VK_RETURN : LOBYTE(VkKeyScanA(c));
            key.uChar.AsciiChar = c;
        }
        DWORD written = 0;
        WriteConsoleInputA(in, records, 2, &written);
    }
}

// Starts the program on this console, with the known attributes in force.
PROCESS_INFORMATION start(const char* program) {
    SetConsoleTextAttribute(out, kOriginal);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string command = std::string("\"") + program + "\"";
    if (!CreateProcessA(program, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        check(false, "the program starts");
    return process;
}

// Waits for the program to end, for at most ten seconds; one that does not is ended.
DWORD finish(PROCESS_INFORMATION& process) {
    DWORD status = 1;
    bool ended = WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0;
    check(ended, "the program ends");
    if (!ended) TerminateProcess(process.hProcess, 1);
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

void answered_run(const char* program) {
    PROCESS_INFORMATION process = start(program);
    bool asked = wait_for_row(2, kPrompts[0].substr(0, kPrompts[0].size() - 1));
    check(asked, "the first prompt on row 2", screen());
    if (!asked) return;
    check(row(0) == "Tolvenbrik's SPRING CONSTANT CALCULATION" && row(1).empty(),
          "the banner and an empty line above it");
    check(attribute(2, 0) == kDialogue, "attribute 0x2E at the prompt");
    check(attribute(20, 70) == kDialogue, "attribute 0x2E in a cleared cell");
    COORD cursor = info().dwCursorPosition;
    check(cursor.X == static_cast<SHORT>(kPrompts[0].size()) && cursor.Y == info().srWindow.Top + 2,
          "the cursor right after \"? \"");
    const char* answers[] = {"2", "0.25", "3"};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            bool next = wait_for_row(2 + i, kPrompts[i].substr(0, kPrompts[i].size() - 1));
            check(next, "prompt " + std::to_string(i + 1), screen());
            if (!next) break;
        }
        type(std::string(answers[i]) + "\r");
    }
    DWORD status = finish(process);
    check(status == 0, "exit status 0", "it was " + std::to_string(status) + "\n");
    for (int i = 0; i < 3; ++i)
        check(row(2 + i) == kPrompts[i] + answers[i],
              "answer " + std::to_string(i + 1) + " on its line", screen());
    check(row(5).empty() && row(6) == "Spring constant = 107.843 lb/in", "the result line",
          screen());
    check(attribute(6, 0) == kDialogue, "the result in 0x2E");
    check(info().wAttributes == kOriginal, "the console's attributes back after the end");
    check(attribute(7, 0) == kOriginal && attribute(7, 79) == kOriginal &&
              attribute(24, 79) == kOriginal,
          "the cells below the dialogue in the console's attributes after the end");
    check(row(8).empty(), "no wait for a key on a console it shares", screen());
}

// The console's attributes, in force and in the cells from the cursor down, after a run
// that ended some way other than its own end.
void expect_attributes_back(const std::string& after) {
    check(info().wAttributes == kOriginal, "the console's attributes back after " + after);
    COORD cursor = info().dwCursorPosition;
    int cursor_row = cursor.Y - info().srWindow.Top;
    check(attribute(cursor_row, 79) == kOriginal && attribute(24, 0) == kOriginal,
          "the cells below the cursor in the console's attributes after " + after);
}

BOOL WINAPI survive(DWORD) { return TRUE; }

void interrupted_run(const char* program, DWORD event, const std::string& name) {
    PROCESS_INFORMATION process = start(program);
    bool asked = wait_for_row(2, kPrompts[0].substr(0, kPrompts[0].size() - 1));
    check(asked, "the first prompt, before " + name, screen());
    GenerateConsoleCtrlEvent(event, 0);
    DWORD status = finish(process);
    char hex[16];
    std::snprintf(hex, sizeof hex, "%lX", static_cast<unsigned long>(status));
    check(status == kControlCExit, "exit status C000013A after " + name,
          std::string("it was ") + hex + "\n");
    expect_attributes_back(name);
    check(attribute(2, 0) == kDialogue, "the prompt still in 0x2E after " + name);
    check(row(3).empty(), "nothing written after " + name, screen());
}

void crashed_run(const char* probe) {
    PROCESS_INFORMATION process = start(probe);
    DWORD status = finish(process);
    char hex[16];
    std::snprintf(hex, sizeof hex, "%lX", static_cast<unsigned long>(status));
    check(status == kAccessViolation, "exit status C0000005 after a crash",
          std::string("it was ") + hex + "\n");
    check(row(0) == "about to crash" && attribute(0, 0) == kDialogue,
          "the crashing program's line in 0x2E", screen());
    expect_attributes_back("a crash");
}

const char kWaitLine[] = "Press any key to close this window.";

// Typed into a console of its own, then read back: the last line of the run (the result,
// or the second line of an error) and its row, above an empty row and the wait's, and the
// status once a key is pressed, or a Ctrl-C sent to the console, which ends the wait too.
struct OwnWindowRun {
    const char* what;
    const char* answers;
    int last_row;
    const char* last_line;
    DWORD status;
    bool ended_by_ctrl_c;  // the wait ended by a Ctrl-C event rather than a key
};
const OwnWindowRun kOwnWindowRuns[] = {
    {"a result", "2\r0.25\r3\r", 6, "Spring constant = 107.843 lb/in",      0, false},
    {"an error", "1\r0\r1\r",    6,
     "springrate: the wire diameter is 0, and n = L/d - 1.7 divides by it", 1, true },
};

// Attaches this helper to the console of the process given, and opens its screen and its
// input as the checks read and type them; tried for ten seconds, as a console that is
// being made cannot be read back yet. False when it cannot be.
bool attach_to_console_of(DWORD process_id) {
    for (int i = 0; i < 500; ++i) {
        FreeConsole();
        if (AttachConsole(process_id)) {
            out =
                CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
            in =
                CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
            CONSOLE_SCREEN_BUFFER_INFO buffer;
            if (GetConsoleScreenBufferInfo(out, &buffer)) return true;
            CloseHandle(out);
            CloseHandle(in);
        }
        Sleep(20);
    }
    return false;
}

void detach() {
    CloseHandle(out);
    if (in) CloseHandle(in);
    FreeConsole();
}

// Whether the program has settled into its wait, within ten seconds: alive, and the
// console's input empty. The program empties it once it has found the console its own, so
// the key typed ahead is gone only then. The input is read through a handle kept from the
// attachment: attached again too early, this helper would make the console shared.
bool settled(HANDLE process, HANDLE input) {
    for (int i = 0; i < 500; ++i) {
        if (WaitForSingleObject(process, 20) != WAIT_TIMEOUT) return false;
        DWORD events = 0;
        if (!GetNumberOfConsoleInputEvents(input, &events)) return false;
        if (events == 0) return true;
    }
    return false;
}

// The program with CREATE_NEW_CONSOLE, this helper attached to that console to read it and
// type into it, but not while the run ends: attached, it would be a second process of the
// console, where the program does not wait. So the program is suspended while its answers,
// and a key that the wait must discard, are typed ahead; it is resumed once this helper
// has left, which attaches again once the program has settled into its wait.
void own_window_run(const char* program, const OwnWindowRun& run) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string command = std::string("\"") + program + "\"";
    if (!CreateProcessA(program, &command[0], nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr,
                        nullptr, &startup, &process)) {
        check(false, "the program starts in a console of its own");
        return;
    }
    const std::string after = std::string(run.what) + " in a console of its own";
    bool readable = attach_to_console_of(process.dwProcessId);
    check(readable, "that console read back");
    bool asked = readable && wait_for_row(2, kPrompts[0].substr(0, kPrompts[0].size() - 1));
    check(asked, "the first prompt in a console of its own", screen());
    if (!asked) {
        TerminateProcess(process.hProcess, 1);
        finish(process);
        detach();
        return;
    }
    SuspendThread(process.hThread);
    type(std::string(run.answers) + "k");
    HANDLE typed_into = in;  // kept: detached, this helper still reads it
    in = nullptr;
    detach();
    ResumeThread(process.hThread);
    bool waits = settled(process.hProcess, typed_into);
    CloseHandle(typed_into);
    check(waits, "after " + after + ", the program waits");
    if (waits && attach_to_console_of(process.dwProcessId)) {
        bool shown = wait_for_row(run.last_row + 2, kWaitLine);
        check(shown && row(run.last_row) == run.last_line && row(run.last_row + 1).empty(),
              std::string(run.what) + " shown, then an empty line and the wait's line", screen());
        if (run.ended_by_ctrl_c) GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
        else type("q");
    }
    DWORD status = finish(process);
    check(status == run.status,
          std::string("after ") + (run.ended_by_ctrl_c ? "a Ctrl-C" : "the key") +
              ", the run's exit status " + std::to_string(run.status),
          "it was " + std::to_string(status) + "\n");
    detach();
}

// With its answers piped, a program in a console of its own does not wait.
void piped_own_window_run(const char* program) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE answers_read, answers_write, output_read, output_write;
    CreatePipe(&answers_read, &answers_write, &inherited, 0);
    CreatePipe(&output_read, &output_write, &inherited, 0);
    SetHandleInformation(answers_write, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(output_read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = answers_read;
    startup.hStdOutput = output_write;
    startup.hStdError = output_write;
    PROCESS_INFORMATION process{};
    std::string command = std::string("\"") + program + "\"";
    if (!CreateProcessA(program, &command[0], nullptr, nullptr, TRUE, CREATE_NEW_CONSOLE, nullptr,
                        nullptr, &startup, &process)) {
        check(false, "the program starts piped in a console of its own");
        return;
    }
    CloseHandle(answers_read);
    CloseHandle(output_write);
    DWORD written = 0;
    WriteFile(answers_write, "2\r\n0.25\r\n3\r\n", 15, &written, nullptr);
    CloseHandle(answers_write);
    DWORD status = finish(process);  // its output fits the pipe
    std::string output;
    char chunk[512];
    DWORD got = 0;
    while (ReadFile(output_read, chunk, sizeof chunk, &got, nullptr) && got > 0)
        output.append(chunk, got);
    CloseHandle(output_read);
    check(status == 0 && output.find("Spring constant = 107.843 lb/in\r\n") != std::string::npos &&
              output.find(kWaitLine) == std::string::npos,
          "piped in a console of its own, no wait", output + "\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    report = std::fopen(argv[2], "w");
    if (!report) return 2;
    out = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    in = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
    check(out != INVALID_HANDLE_VALUE && in != INVALID_HANDLE_VALUE, "a console to run on");
    if (failures == 0) {
        answered_run(argv[1]);
        // Ctrl-C goes to every process of the console: this one handles it and goes on.
        SetConsoleCtrlHandler(survive, TRUE);
        // Only Ctrl-C: Wine 8 delivers no CTRL_BREAK_EVENT that GenerateConsoleCtrlEvent
        // sends, and a program's handler sees both alike.
        interrupted_run(argv[1], CTRL_C_EVENT, "Ctrl-C");
        crashed_run(argv[3]);
        piped_own_window_run(argv[1]);
        for (const OwnWindowRun& run : kOwnWindowRuns) own_window_run(argv[1], run);
    }
    std::fprintf(report, "%d failed\n", failures);
    std::fclose(report);
    return failures == 0 ? 0 : 1;
}
