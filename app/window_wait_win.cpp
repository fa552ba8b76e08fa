// SPDX-License-Identifier: MIT
// The wait in a console window of its own. GetConsoleProcessList counts the processes
// attached to the console: one when it was made for this process (a start from Explorer,
// or with CREATE_NEW_CONSOLE), more when it is the console of Command Prompt or of any other
// program that started this one, which keeps the window open after the run.
#include "app/window_wait.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace springrate {
namespace {

UINT run_status = 0;

// Ctrl-Break (which is no key), a Ctrl-C sent by another process, and the closing of the
// window end the wait, and the process with the run's status rather than the status of an
// interrupted run. Called before the handler of the screen control, which was installed
// earlier.
BOOL WINAPI end_with_run_status(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT: TerminateProcess(GetCurrentProcess(), run_status); return TRUE;
    default: return FALSE;
    }
}

// A key pressed, not released: a modifier or a lock key alone is no key to close with.
bool is_key_press(const INPUT_RECORD& record) {
    if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) return false;
    switch (record.Event.KeyEvent.wVirtualKeyCode) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL: return false;
    default: return true;
    }
}

bool console_of_its_own(HANDLE in, HANDLE out) {
    DWORD mode = 0;
    if (!GetConsoleMode(in, &mode) || !GetConsoleMode(out, &mode)) return false;
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1;
}

}  // namespace

void wait_in_own_window(int status) {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!console_of_its_own(in, out)) return;
    run_status = static_cast<UINT>(status);
    SetConsoleCtrlHandler(end_with_run_status, TRUE);
    // Ctrl-C is a key like any other here: the run is over.
    DWORD mode = 0;
    GetConsoleMode(in, &mode);
    SetConsoleMode(in, mode & ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT));
    FlushConsoleInputBuffer(in);
    static const char kPrompt[] = "\r\nPress any key to close this window.";
    DWORD written = 0;
    WriteConsoleA(out, kPrompt, sizeof kPrompt - 1, &written, nullptr);
    INPUT_RECORD record;
    DWORD read = 0;
    while (ReadConsoleInputA(in, &record, 1, &read) && read == 1 && !is_key_press(record)) {}
    // Where the window stays after all (a console that Wine made in a Unix terminal), what
    // follows starts on a line of its own.
    WriteConsoleA(out, "\r\n", 2, &written, nullptr);
    SetConsoleMode(in, mode);
}

}  // namespace springrate
