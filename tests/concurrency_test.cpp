// SPDX-License-Identifier: MIT
// The module's calls from two threads at once, on targets that have threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "console_capture.h"
#include "valueio/valueio.h"

using namespace valueio;

namespace {

// Each call's output goes to the stream in one piece: two threads never split a line.
TEST(Concurrency, LinesOfTwoThreadsDoNotMix) {
    constexpr int kLines = 20000;
    StdoutCapture capture;
    auto writer = [](const char* label) {
        double v = 1.34;
        for (int i = 0; i < kLines; ++i) vpr(label, &v, "lf\n");
    };
    std::thread a(writer, "AAAAAAAA"), b(writer, "BBBBBBBB");
    a.join();
    b.join();
    std::string out = capture.text();
    int whole = 0, mixed = 0;
    for (std::size_t at = 0; at < out.size();) {
        std::size_t end = out.find('\n', at);
        std::string line = out.substr(at, end - at);
        (line == "AAAAAAAA = 1.34" || line == "BBBBBBBB = 1.34" ? whole : mixed)++;
        at = end == std::string::npos ? out.size() : end + 1;
    }
    EXPECT_EQ(mixed, 0);
    EXPECT_EQ(whole, 2 * kLines);
}

// Two threads read answers from one standard input: each call takes one whole line, and
// every line is taken once.
TEST(Concurrency, TwoThreadsReadWholeLines) {
    constexpr int kLines = 2000;
    std::string input;
    for (int i = 1; i <= 2 * kLines; ++i) input += std::to_string(1000000 + i) + "\n";
    feed_stdin(input);
    std::vector<double> read(2 * kLines);
    {
        StdoutCapture capture;
        auto reader = [&](std::size_t first) {
            for (std::size_t i = first; i < first + kLines; ++i) vin("Q", &read[i], "lf", -1, "");
        };
        std::thread a(reader, 0), b(reader, kLines);
        a.join();
        b.join();
    }
    std::sort(read.begin(), read.end());
    for (int i = 1; i <= 2 * kLines; ++i)
        ASSERT_EQ(read[static_cast<std::size_t>(i - 1)], 1000000 + i) << "line " << i;
}

}  // namespace
