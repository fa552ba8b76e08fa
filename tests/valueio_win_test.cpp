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
#include <vector>

#include "console_capture.h"
#include "valueio/valueio.h"

namespace {

// Standard input in text mode: what the caller reads after vin is what it would have read
// without it, CR LF as LF and a Ctrl-Z as the end of input, whether the bytes after vin's
// line were already there when vin read (the C runtime then has them in hand) or came
// through the pipe only once vin was done.
TEST(PromptedInput, GivesTheCallersTextModeBack) {
    struct Case {
        const char* what;
        const char* caller_first;               // a line the caller reads before vin, or nullptr
        const char* sent;                       // before anything is read
        const char* sent_later;                 // once vin is done, or nullptr
        std::vector<std::string> caller_after;  // the lines the caller reads after vin
    };
    const Case cases[] = {
        {"sent once vin is done",    "first\n", "first\r\n1.5\r\n",             "after\r\n", {"after\n"}           },
        {"CR LF already there",
         nullptr,                               "1.5\r\nhello\r\nthere\r\n",
         nullptr,                                                                            {"hello\n", "there\n"}},
        {"a Ctrl-Z already there",   nullptr,   "1.5\r\nab\032cd\r\n",          nullptr,     {"ab"}                },
        {"read ahead by the caller", "first\n", "first\r\n1.5\r\nab\032cd\r\n", nullptr,     {"ab"}                },
    };
    for (const Case& c : cases) {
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
        send(c.sent);
        if (!c.sent_later) _close(ends[1]);
        std::thread writer([&] {
            if (!c.sent_later) return;
            Sleep(300);
            send(c.sent_later);
            _close(ends[1]);
        });
        char line[64];
        if (c.caller_first) {
            ASSERT_NE(std::fgets(line, sizeof line, stdin), nullptr) << c.what;
            EXPECT_EQ(std::string(line), c.caller_first) << c.what;
        }
        double value = 0;
        {
            StdoutCapture capture;
            valueio::vin("Value", &value, "lf", 7, "");
        }
        EXPECT_EQ(value, 1.5) << c.what;
        for (const std::string& expected : c.caller_after) {
            ASSERT_NE(std::fgets(line, sizeof line, stdin), nullptr) << c.what;
            EXPECT_EQ(std::string(line), expected) << c.what;
        }
        EXPECT_EQ(std::fgets(line, sizeof line, stdin), nullptr) << c.what;
        EXPECT_TRUE(std::feof(stdin)) << c.what;
        writer.join();
    }
}

}  // namespace
