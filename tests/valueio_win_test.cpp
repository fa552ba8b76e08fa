// SPDX-License-Identifier: MIT
// The module where Windows alone has what a test needs: standard input in text mode, which
// vin reads in binary mode and must give back as the caller had it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "console_capture.h"
#include "valueio/valueio.h"

namespace {

// The caller reads a line, vin reads the next, and the caller reads the one after, which
// comes through the pipe only once vin is done: the C runtime reads it in the mode that
// standard input is in by then, so CR LF must be read as LF again.
TEST(PromptedInput, GivesTheCallersTextModeBack) {
    int ends[2];
    ASSERT_EQ(_pipe(ends, 4096, _O_BINARY), 0);
    ASSERT_EQ(_dup2(ends[0], _fileno(stdin)), 0);
    _close(ends[0]);
    _setmode(_fileno(stdin), _O_TEXT);
    std::clearerr(stdin);
    auto send = [&](const char* text) {
        int length = static_cast<int>(std::strlen(text));
        if (_write(ends[1], text, static_cast<unsigned>(length)) != length) std::abort();
    };
    std::thread writer([&] {
        send("first\r\n1.5\r\n");
        Sleep(300);
        send("after\r\n");
        _close(ends[1]);
    });
    char line[64];
    ASSERT_NE(std::fgets(line, sizeof line, stdin), nullptr);
    EXPECT_EQ(std::string(line), "first\n");
    double value = 0;
    {
        StdoutCapture capture;
        valueio::vin("Value", &value, "lf", 7, "");
    }
    EXPECT_EQ(value, 1.5);
    ASSERT_NE(std::fgets(line, sizeof line, stdin), nullptr);
    EXPECT_EQ(std::string(line), "after\n");
    writer.join();
}

}  // namespace
