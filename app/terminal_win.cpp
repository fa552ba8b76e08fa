// SPDX-License-Identifier: MIT
// Text-screen control on the Windows console, through the console API: the attribute byte
// of the console is the 16-colour text palette's own (foreground in bits 0 to 3,
// background in bits 4 to 7), so colour 14 on colour 2 is the attribute 0x2E.
//
// Nothing is done when standard output is not a console (GetConsoleMode fails), nor with
// TERM set to "dumb". The window and its buffer keep their size: mode 3 is taken as the
// 80-column text the console already shows. With the first control, the console's
// attributes are saved and a control handler is installed: Ctrl-C, Ctrl-Break and the
// closing of the window put the saved attributes back and end the process with
// STATUS_CONTROL_C_EXIT, as the default handling would (Wine's ends with 0). A process
// started with Ctrl-C ignored keeps ignoring it. A crash puts them back too, through the
// filter of unhandled exceptions, and then goes on as a crash.
#include "app/terminal.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace springrate {
namespace {

constexpr WORD kForeground = 0x0F;
constexpr WORD kBackground = 0xF0;
constexpr UINT kControlCExit = 0xC000013A;  // STATUS_CONTROL_C_EXIT

HANDLE console = INVALID_HANDLE_VALUE;
WORD saved_attributes = 0;
WORD attributes = 0;           // what the program sets
volatile LONG colours_on = 0;  // attributes other than the saved ones are in force
HANDLE main_thread = nullptr;  // stopped by the handler before it restores the console

bool colours_enabled() {
    static const bool enabled = [] {
        const char* no_colour = std::getenv("NO_COLOR");
        return !(no_colour && *no_colour);
    }();
    return enabled;
}

// The end of the run's colours: the saved attributes in force again, and in the rest of the
// cursor's line and the window's rows below it, so that no cell that the clear coloured
// and the dialogue did not reach keeps the program's background. Done once.
void restore_console() {
    if (!InterlockedExchange(&colours_on, 0)) return;
    SetConsoleTextAttribute(console, saved_attributes);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(console, &info) ||
        info.srWindow.Bottom < info.dwCursorPosition.Y)
        return;
    DWORD width = static_cast<DWORD>(info.dwSize.X);
    DWORD rows_below = static_cast<DWORD>(info.srWindow.Bottom - info.dwCursorPosition.Y);
    DWORD cells = width - static_cast<DWORD>(info.dwCursorPosition.X) + rows_below * width;
    DWORD written = 0;
    FillConsoleOutputAttribute(console, saved_attributes, cells, info.dwCursorPosition, &written);
}

// A crash (an access violation, say) on the way through the filter that the system calls
// for an exception nothing handles: the console's attributes back, then the usual
// reporting of the crash goes on.
LPTOP_LEVEL_EXCEPTION_FILTER previous_filter = nullptr;

LONG WINAPI restore_on_crash(EXCEPTION_POINTERS* exception) {
    restore_console();
    return previous_filter ? previous_filter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

// Runs on a thread of its own. The thread that writes the dialogue is stopped first, so
// that nothing is written after the attributes are back.
BOOL WINAPI end_on_control(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
        if (main_thread) SuspendThread(main_thread);
        restore_console();
        TerminateProcess(GetCurrentProcess(), kControlCExit);
        return TRUE;
    default: return FALSE;
    }
}

// The console, once standard output is found to be one; false when it is not.
bool begin_control() {
    static const bool enabled = [] {
        const char* term = std::getenv("TERM");
        if (term && std::strcmp(term, "dumb") == 0) return false;
        HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
        DWORD mode = 0;
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (out == INVALID_HANDLE_VALUE || !out || !GetConsoleMode(out, &mode) ||
            !GetConsoleScreenBufferInfo(out, &info))
            return false;
        console = out;
        saved_attributes = attributes = info.wAttributes;
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &main_thread,
                        THREAD_SUSPEND_RESUME, FALSE, 0);
        SetConsoleCtrlHandler(end_on_control, TRUE);
        previous_filter = SetUnhandledExceptionFilter(restore_on_crash);
        return true;
    }();
    // What standard output holds goes to the console before the console is changed.
    if (enabled) std::fflush(stdout);
    return enabled;
}

void set_attributes(WORD mask, WORD bits) {
    if (!colours_enabled() || !begin_control()) return;
    attributes = static_cast<WORD>((attributes & ~mask) | bits);
    colours_on = 1;
    SetConsoleTextAttribute(console, attributes);
}

}  // namespace

// The console has no non-blocking output.
void use_blocking_output() {}

void set_video_mode(std::uint16_t mode) {
    if (mode == 3) begin_control();
}

void set_background(std::uint32_t colour) {
    if (colour <= 15) set_attributes(kBackground, static_cast<WORD>(colour << 4));
}

void set_text_colour(std::uint16_t colour) {
    if (colour <= 15) set_attributes(kForeground, static_cast<WORD>(colour));
}

// The visible window is cleared in the attributes in force; the lines above it, which the
// user may scroll back to, stay.
void clear_screen(std::uint16_t area) {
    if (area != 0 || !begin_control()) return;
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(console, &info)) return;
    const SMALL_RECT& window = info.srWindow;
    COORD top_left{window.Left, window.Top};
    DWORD width = static_cast<DWORD>(window.Right - window.Left + 1);
    DWORD written = 0;
    for (SHORT row = window.Top; row <= window.Bottom; ++row) {
        COORD start{window.Left, row};
        FillConsoleOutputCharacterA(console, ' ', width, start, &written);
        FillConsoleOutputAttribute(console, attributes, width, start, &written);
    }
    SetConsoleCursorPosition(console, top_left);
}

void reset_attributes() {
    if (!colours_on) return;
    std::fflush(stdout);
    restore_console();
}

}  // namespace springrate
