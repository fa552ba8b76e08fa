// SPDX-License-Identifier: MIT
// Benchmarks of the module beside their floors, measured side by side in one run:
// - vpr beside std::to_chars writing the same bytes with the decimals known in advance,
//   plus the commas or the " E3", plus one fwrite;
// - ndp beside one to_chars + from_chars trial at the count it finds;
// - vin skipping an over-long line beside reading the same bytes in 4 KB blocks, and vin
//   reading one answer beside the C way (prompt, fflush, fgets, strtod);
// - the whole program beside a minimal C program that writes the same bytes.
// Each figure is the median, over rounds, of the per-round ratio; in each round the case
// and its floor run the same number of times, in alternating order. Before measuring, a
// differential run compares ndp with the plain snprintf/strtod search on millions of
// values. The report ends with the ratios and the goals; the status is 1 when a check
// fails (a goal missed is reported, not failed: timings depend on the machine).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "hard_values.h"
#include "reference_search.h"
#include "valueio/valueio.h"

namespace {

using Clock = std::chrono::steady_clock;

// Keeps a result alive so that the compiler cannot drop the work that made it.
template <typename T>
void keep(const T& value) {
    asm volatile("" : : "r,m"(value) : "memory");
}

// --- The floors ------------------------------------------------------------------------

// Inserts commas into the integer digits of text[0..length) in one pass from the end.
std::size_t with_commas(char* text, std::size_t length) {
    std::size_t start = text[0] == '-' ? 1 : 0;
    const char* point = static_cast<const char*>(std::memchr(text, '.', length));
    std::size_t digits = (point ? static_cast<std::size_t>(point - text) : length) - start;
    std::size_t commas = digits > 0 ? (digits - 1) / 3 : 0;
    if (commas == 0) return length;
    std::size_t from = length, to = length + commas;
    std::size_t integer_end = start + digits;
    while (from > integer_end) text[--to] = text[--from];
    for (std::size_t k = 0; from > start; ++k) {
        if (k > 0 && k % 3 == 0) text[--to] = ',';
        text[--to] = text[--from];
    }
    return length + commas;
}

std::size_t fixed(char* out, double v, int decimals) {
    return static_cast<std::size_t>(
        std::to_chars(out, out + 400, v, std::chars_format::fixed, decimals).ptr - out);
}

struct Case {
    const char* name;
    bool single;
    double real;
    const char* spec;
    bool engineering;
    // Writes the text vpr shows, the floor's way; returns its length.
    std::size_t (*floor)(char* out);
};

const Case kCases[] = {
    {"lf 1.34",       false, 1.34,       "lf",     false, [](char* o) { return fixed(o, 1.34, 2); }   },
    {"lf 1/3",        false, 1.0 / 3,    "lf",     false, [](char* o) { return fixed(o, 1.0 / 3, 9); }},
    {"lf 123456.789", false, 123456.789, "lf",     false,
     [](char* o) { return with_commas(o, fixed(o, 123456.789, 3)); }                                  },
    {"lf 1e-9",       false, 1e-9,       "lf",     false, [](char* o) { return fixed(o, 1e-9, 9); }   },
    {"lf 2.5e-5",     false, 2.5e-5,     "lf",     false, [](char* o) { return fixed(o, 2.5e-5, 6); } },
    {"lg 0.001234",   false, 0.001234,   "lg",     false,
     [](char* o) {
         return static_cast<std::size_t>(
             std::to_chars(o, o + 400, 0.001234, std::chars_format::general, 4).ptr - o);
     }                                                                                                },
    {"le 12345.678",  false, 12345.678,  "le",     true,
     [](char* o) {
         std::size_t n = fixed(o, 12.345678, 6);
         std::memcpy(o + n, " E3", 3);
         return n + 3;
     }                                                                                                },
    {"le 299792458",  false, 299792458,  "le",     true,
     [](char* o) {
         std::size_t n = fixed(o, 299.792458, 6);
         std::memcpy(o + n, " E6", 3);
         return n + 3;
     }                                                                                                },
    {"f 1.34f",       true,  1.34,       "f",      false,
     [](char* o) { return fixed(o, static_cast<double>(1.34f), 2); }                                  },
    {"d 12345",       false, 12345,      "d",      false,
     [](char* o) {
         return with_commas(o, static_cast<std::size_t>(std::to_chars(o, o + 400, 12345).ptr - o));
     }                                                                                                },
    {"%8.3lf 1.34",   false, 1.34,       "%8.3lf", false,
     [](char* o) {
         std::size_t n = fixed(o + 3, 1.34, 3);
         std::memset(o, ' ', 3);
         return n + 3;
     }                                                                                                },
    {"lf 1.2345e308", false, 1.2345e308, "lf",     false,
     [](char* o) { return with_commas(o, fixed(o, 1.2345e308, 0)); }                                  },
};

// The value as the module takes it, by the case's type.
struct Held {
    float single;
    double real;
    std::int16_t integer;
    const void* address(const Case& c) const {
        if (valueio::code_of(c.spec) == valueio::T_INT) return &integer;
        return c.single ? static_cast<const void*>(&single) : &real;
    }
};
Held held(const Case& c) {
    return {static_cast<float>(c.real), c.real, static_cast<std::int16_t>(c.real)};
}

bool floating(const Case& c) {
    std::int8_t code = valueio::code_of(c.spec);
    return code == valueio::T_FLOAT || code == valueio::T_DOUBLE;
}

char conversion_letter(const char* spec) { return *std::strpbrk(spec, "eEfFgG"); }

std::chars_format format_of(char letter) {
    switch (letter) {
    case 'e':
    case 'E': return std::chars_format::scientific;
    case 'g':
    case 'G': return std::chars_format::general;
    default: return std::chars_format::fixed;
    }
}

// --- Measuring ------------------------------------------------------------------------

// Seconds taken by `times` calls of the function.
template <typename F>
double timed(long times, F&& f) {
    Clock::time_point start = Clock::now();
    for (long i = 0; i < times; ++i) f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The median time per call of the last case and of its floor, in nanoseconds.
double case_ns = 0, floor_ns = 0;

// The median over rounds of the per-round ratio of a to b. Each round runs both the same
// number of times, about `seconds` each, alternating which goes first.
template <typename A, typename B>
double median_ratio(A&& a, B&& b, int rounds, double seconds = 0.01) {
    long times = 1;
    while (timed(times, a) < seconds / 4) times *= 2;
    times *= 4;
    std::vector<double> ratios, a_times, b_times;
    for (int r = 0; r < rounds; ++r) {
        double ta, tb;
        if (r % 2 == 0) {
            ta = timed(times, a);
            tb = timed(times, b);
        } else {
            tb = timed(times, b);
            ta = timed(times, a);
        }
        ratios.push_back(ta / tb);
        a_times.push_back(ta * 1e9 / static_cast<double>(times));
        b_times.push_back(tb * 1e9 / static_cast<double>(times));
    }
    std::sort(ratios.begin(), ratios.end());
    std::sort(a_times.begin(), a_times.end());
    std::sort(b_times.begin(), b_times.end());
    case_ns = a_times[a_times.size() / 2];
    floor_ns = b_times[b_times.size() / 2];
    return ratios[ratios.size() / 2];
}

struct Result {
    std::string label;
    double ratio;
    double goal;
};
std::vector<Result> results;

void report(const std::string& label, double ratio, double goal) {
    results.push_back({label, ratio, goal});
    std::fprintf(stderr, "  %-28s %6.2f  (%7.1f ns / %7.1f ns)   goal at most %.1f: %s\n",
                 label.c_str(), ratio, case_ns, floor_ns, goal, ratio <= goal ? "met" : "MISSED");
}

// What vpr writes for a case, captured from standard output.
std::string shown_by_vpr(const Case& c) {
    char path[] = "/tmp/springrate-bench-check-XXXXXX";
    int fd = mkstemp(path);
    std::fflush(stdout);
    int saved = dup(1);
    dup2(fd, 1);
    Held h = held(c);
    valueio::vpr("", h.address(c), c.spec);
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    char text[512];
    ssize_t n = pread(fd, text, sizeof text - 1, 0);
    close(fd);
    unlink(path);
    return std::string(text, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// --- The differential run ----------------------------------------------------------------

// ndp against the plain search on the hard values (tests/hard_values.h).
long differential(long count) {
    hard_values::Generator values;
    long disagreements = 0;
    for (long i = 0; i < count; ++i) {
        hard_values::Hard h = values.next();
        float f = static_cast<float>(h.value);
        int got = h.single ? valueio::ndp(&f, h.spec) : valueio::ndp(&h.value, h.spec);
        int expected = reference::decimals(h.value, h.single, h.letter);
        if (got != expected && ++disagreements <= 10)
            std::fprintf(stderr, "  ndp(%a, \"%s\") = %d, the plain search gives %d\n", h.value,
                         h.spec, got, expected);
    }
    return disagreements;
}

// --- The whole program and vin's skipping -----------------------------------------------

void run_program(const char* path, int input) {
    pid_t child = fork();
    if (child == 0) {
        lseek(input, 0, SEEK_SET);
        dup2(input, 0);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execl(path, path, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
}

constexpr std::size_t kLongLine = 100u << 20;  // 100 MB without a newline

// Pipes kLongLine bytes into standard input from another thread while `read` consumes
// them; returns the seconds it took.
template <typename Read>
double through_pipe(Read&& read) {
    int ends[2];
    if (pipe(ends) != 0) std::abort();
    dup2(ends[0], STDIN_FILENO);
    close(ends[0]);
    std::clearerr(stdin);
    std::thread writer([fd = ends[1]] {
        static char chunk[1 << 16];
        std::memset(chunk, '7', sizeof chunk);
        for (std::size_t sent = 0; sent < kLongLine; sent += sizeof chunk)
            if (write(fd, chunk, sizeof chunk) != static_cast<ssize_t>(sizeof chunk)) std::abort();
        close(fd);
    });
    Clock::time_point start = Clock::now();
    read();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    writer.join();
    return seconds;
}

double skip_ratio(int rounds) {
    std::vector<double> ratios, skips, floors;
    for (int r = 0; r < rounds; ++r) {
        double v = 0;
        double skip = through_pipe([&] { valueio::vin("Q", &v, "lf", 1, ""); });
        double floor = through_pipe([] {
            char block[4096];
            while (read(STDIN_FILENO, block, sizeof block) > 0) {}
        });
        if (v != std::strtod(std::string(39, '7').c_str(), nullptr)) {  // its first 39 digits
            std::fprintf(stderr, "vin read %g from the long line\n", v);
            std::exit(1);
        }
        ratios.push_back(skip / floor);
        skips.push_back(skip);
        floors.push_back(floor);
    }
    std::sort(ratios.begin(), ratios.end());
    std::sort(skips.begin(), skips.end());
    std::sort(floors.begin(), floors.end());
    // Per byte, in nanoseconds.
    case_ns = skips[skips.size() / 2] * 1e9 / static_cast<double>(kLongLine);
    floor_ns = floors[floors.size() / 2] * 1e9 / static_cast<double>(kLongLine);
    return ratios[ratios.size() / 2];
}

// vin reading "1.5" from a pipe, one call, beside the C way of asking: the prompt
// printed, fflush, fgets and strtod. A writer thread keeps the pipe full of answers.
double vin_ratio(int rounds) {
    int ends[2];
    if (pipe(ends) != 0) std::abort();
    dup2(ends[0], STDIN_FILENO);
    close(ends[0]);
    std::clearerr(stdin);
    std::atomic<bool> stop{false};
    std::thread writer([fd = ends[1], &stop] {
        static char chunk[1 << 16];
        for (std::size_t i = 0; i < sizeof chunk; i += 4) std::memcpy(chunk + i, "1.5\n", 4);
        while (!stop)
            if (write(fd, chunk, sizeof chunk) != static_cast<ssize_t>(sizeof chunk)) std::abort();
        close(fd);
    });
    double by_vin = 0, by_c = 0;
    double ratio = median_ratio(
        [&] {
            valueio::vin("Q", &by_vin, "lf", 1, "");
            keep(by_vin);
        },
        [&] {
            std::fputs("Q [1] ? ", stdout);
            std::fflush(stdout);
            char line[40];
            if (std::fgets(line, sizeof line, stdin)) by_c = std::strtod(line, nullptr);
            keep(by_c);
        },
        rounds);
    // Drained to its end, so that nothing of it is left in stdin's buffer.
    stop = true;
    char block[4096];
    while (std::fgets(block, sizeof block, stdin)) {}
    writer.join();
    std::clearerr(stdin);
    if (by_vin != 1.5 || by_c != 1.5) {
        std::fprintf(stderr, "vin read %g, the C way %g\n", by_vin, by_c);
        std::exit(1);
    }
    return ratio;
}

}  // namespace

// Runs one case's vpr, or its floor, 100,000 times and nothing else: for counting
// instructions with callgrind, which are steadier than the times of a shared machine.
int run_one(const char* name, bool floor) {
    for (const Case& c : kCases) {
        if (std::strcmp(c.name, name) != 0) continue;
        Held h = held(c);
        const void* value = h.address(c);
        for (int i = 0; i < 100000; ++i) {
            if (floor) {
                char text[512];
                std::fwrite(text, 1, c.floor(text), stdout);
            } else {
                valueio::vpr("", value, c.spec);
            }
        }
        return 0;
    }
    return 1;
}

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--one") == 0) {
        if (!std::freopen("/dev/null", "w", stdout)) return 1;
        return run_one(argv[2], std::strcmp(argv[3], "floor") == 0);
    }
    long values = argc > 1 ? std::atol(argv[1]) : 4000000;
    int rounds = 31;
    // vpr writes to standard output: it goes to a discarded stream, the report to stderr.
    if (!std::freopen("/dev/null", "w", stdout)) return 1;

    std::fprintf(stderr, "Differential run: ndp against the plain search on %ld values\n", values);
    long disagreements = differential(values);
    std::fprintf(stderr, "  %ld disagreements\n\n", disagreements);
    if (disagreements) return 1;

    // Each floor must write exactly the text vpr shows.
    for (const Case& c : kCases) {
        char floor[512];
        std::string expected(floor, c.floor(floor));
        std::string shown = shown_by_vpr(c);
        if (shown != expected) {
            std::fprintf(stderr, "floor of %s writes \"%s\", vpr \"%s\"\n", c.name,
                         expected.c_str(), shown.c_str());
            return 1;
        }
    }

    std::fprintf(stderr,
                 "vpr / its floor (to_chars with the decimals known, commas or E, one fwrite):\n");
    for (const Case& c : kCases) {
        Held h = held(c);
        const void* value = h.address(c);
        double ratio = median_ratio([&] { valueio::vpr("", value, c.spec); },
                                    [&] {
                                        char text[512];
                                        std::size_t n = c.floor(text);
                                        std::fwrite(text, 1, n, stdout);
                                    },
                                    rounds);
        report("vpr " + std::string(c.name), ratio, c.engineering ? 2.0 : 1.5);
    }

    std::fprintf(stderr, "\nndp / one trial (to_chars and from_chars at the count it finds):\n");
    for (const Case& c : kCases) {
        if (!floating(c)) continue;
        Held h = held(c);
        const void* value = h.address(c);
        char letter = conversion_letter(c.spec);
        int count = valueio::ndp(value, c.spec);
        double v = c.single ? static_cast<double>(h.single) : c.real;
        double ratio = median_ratio([&] { keep(valueio::ndp(value, c.spec)); },
                                    [&] {
                                        char text[512];
                                        auto r = std::to_chars(text, text + sizeof text, v,
                                                               format_of(letter), count);
                                        double back;
                                        std::from_chars(text, r.ptr, back);
                                        keep(back);
                                    },
                                    rounds);
        report("ndp " + std::string(c.name), ratio, 1.2);
    }

    std::fprintf(stderr, "\nvin skipping a 100 MB line / reading it in 4 KB blocks (ns a byte):\n");
    report("vin over-long line", skip_ratio(5), 2.0);

    std::fprintf(stderr, "\nvin reading 1.5 from a pipe / prompt, fflush, fgets, strtod:\n");
    report("vin per call", vin_ratio(rounds), 1.5);

    const char* program = std::getenv("SPRINGRATE");
    const char* minimal = std::getenv("MINIMAL_PROGRAM");
    if (program && minimal) {
        std::fprintf(
            stderr,
            "\nThe whole run with the default answers (springrate linked " SPRINGRATE_LINKAGE
            ") / the minimal C program (ns a run):\n");
        char name[] = "/tmp/springrate-bench-XXXXXX";
        int input = mkstemp(name);
        unlink(name);
        if (write(input, "\n\n\n", 3) != 3) return 1;
        double ratio = median_ratio([&] { run_program(program, input); },
                                    [&] { run_program(minimal, input); }, 7, 0.3);
        report("springrate run", ratio, 1.2);
        close(input);
    }

    int missed = 0;
    for (const Result& r : results) missed += r.ratio > r.goal;
    std::fprintf(stderr, "\n%d of %zu goals met.\n", static_cast<int>(results.size()) - missed,
                 results.size());
    return 0;
}
