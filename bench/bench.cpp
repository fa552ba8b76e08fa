// SPDX-License-Identifier: MIT
// Benchmarks of the module beside what a C++ user would pick instead, for the same bytes:
// - vpr, the typed call and the untyped one, beside its peers: printf, snprintf and
//   fwrite, std::to_chars with the decimals known and shortest, iostream, and fmt with a
//   compiled format (FMT_COMPILE);
// - ndp beside the same definition done plainly: the counts from 0 up to the one found,
//   each a to_chars and a from_chars;
// - vin, typed and untyped, on the program's first question (answered, and with an empty
//   line) beside fputs, fflush, POSIX getline and from_chars, and vin skipping an
//   over-long line beside reading the same bytes in 4 KB blocks;
// - the whole program beside a minimal C program that writes the same bytes, linked the
//   same way and listing the same libraries.
// One process measures one build (`--round`); the driver (`--drive`) runs the builds of
// both compilers at -O2 and -O3 in turn, round after round, and reports the median over
// rounds of each per-round ratio, side by side, for two runs of the rounds: a goal is met
// when the medians of both runs meet it. Within a round a case and its peers run the same
// number of times, in an order that turns with the round. Before measuring,
// every peer's bytes are compared with vpr's (a peer that cannot write them is left out,
// and the report says so), and ndp is compared with the plain search on millions of
// values. The status is 1 when a check fails; a goal missed is reported, not failed.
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
#include <functional>
#include <iomanip>
#include <iostream>
#include <locale>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <fmt/compile.h>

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

// --- The cases -------------------------------------------------------------------------

// How the bytes that vpr shows are written the plain way: a fixed rendering with the
// decimals known, a general one with the significant digits known, the engineering form
// (mantissa with the decimals known, " E", exponent), a grouped integer, or "%W.Pf".
enum class Shape { Fixed, General, Engineering, Integer, Width };

// The value as the module takes it, by the case's type.
struct Held {
    float single;
    double real;
    std::int16_t integer;
    std::int32_t wide;
    const void* address(const char* spec, bool single_spec) const {
        std::int8_t code = valueio::code_of(spec);
        if (code == valueio::T_INT) return &integer;
        if (code == valueio::T_LONG) return &wide;
        return single_spec ? static_cast<const void*>(&single) : &real;
    }
};

struct Case {
    const char* name;
    const char* spec;
    double real;
    Shape shape;
    int digits;   // decimals, or significant digits for General
    int width;    // for Width
    bool single;  // a float
    bool common;  // lf, d/ld, %W.Plf: the goal is 1.0
    // The typed call with the literal spec, as a user writes it (checked while compiling).
    void (*typed)(const Held&);
    const char* tail = "";  // the text after the conversion, which the peers append
};

// clang-format off
const Case kCases[] = {
    {"lf 1.34", "lf",     1.34,           Shape::Fixed,       2, 0, false, true,
     [](const Held& h) { valueio::vpr("", h.real, "lf"); }},
    {"lf 1/3", "lf",     1.0 / 3,        Shape::Fixed,       9, 0, false, true,
     [](const Held& h) { valueio::vpr("", h.real, "lf"); }},
    {"lf 123456.789", "lf",     123456.789,     Shape::Fixed,       3, 0, false, true,
     [](const Held& h) { valueio::vpr("", h.real, "lf"); }},
    {"lf 1e-9", "lf",     1e-9,           Shape::Fixed,       9, 0, false, true,
     [](const Held& h) { valueio::vpr("", h.real, "lf"); }},
    {"lf 2.5e-5", "lf",     2.5e-5,         Shape::Fixed,       6, 0, false, true,
     [](const Held& h) { valueio::vpr("", h.real, "lf"); }},
    {"lf 1.2345e308", "lf",     1.2345e308,     Shape::Fixed,       0, 0, false, true,
     [](const Held& h) { valueio::vpr("", h.real, "lf"); }},
    {"f 1.34f", "f",      1.34,           Shape::Fixed,       2, 0, true,  false,
     [](const Held& h) { valueio::vpr("", h.single, "f"); }},
    {"lg 0.001234", "lg",     0.001234,       Shape::General,     4, 0, false, false,
     [](const Held& h) { valueio::vpr("", h.real, "lg"); }},
    {"le 12345.678", "le",     12345.678,      Shape::Engineering, 6, 0, false, false,
     [](const Held& h) { valueio::vpr("", h.real, "le"); }},
    {"le 299792458", "le",     299792458,      Shape::Engineering, 6, 0, false, false,
     [](const Held& h) { valueio::vpr("", h.real, "le"); }},
    {"lg 6.02214076e23", "lg",    6.02214076e23,  Shape::Engineering, 6, 0, false, false,
     [](const Held& h) { valueio::vpr("", h.real, "lg"); }},
    {"le 1e25", "le",     1e25,           Shape::Engineering, 0, 0, false, false,
     [](const Held& h) { valueio::vpr("", h.real, "le"); }},
    {"lg 3e200", "lg",     3e200,          Shape::Engineering, 0, 0, false, false,
     [](const Held& h) { valueio::vpr("", h.real, "lg"); }},
    {"d 42", "d",      42,             Shape::Integer,     0, 0, false, true,
     [](const Held& h) { valueio::vpr("", h.integer, "d"); }},
    {"d 12345", "d",      12345,          Shape::Integer,     0, 0, false, true,
     [](const Held& h) { valueio::vpr("", h.integer, "d"); }},
    {"ld 1234567", "ld",     1234567,        Shape::Integer,     0, 0, false, true,
     [](const Held& h) { valueio::vpr("", h.wide, "ld"); }},
    {"%8.3lf 1.34", "%8.3lf", 1.34,           Shape::Width,       3, 8, false, true,
     [](const Held& h) { valueio::vpr("", h.real, "%8.3lf"); }},
    {"lf in 1234567.25", "lf in", 1234567.25, Shape::Fixed,       2, 0, false, true,
     [](const Held& h) { valueio::vpr("", h.real, "lf in"); }, " in"},
    {"lf 500000.25", "lf",     500000.25,      Shape::Fixed,       2, 0, false, true,
     [](const Held& h) { valueio::vpr("", h.real, "lf"); }},
};
constexpr std::size_t kCaseCount = sizeof kCases / sizeof kCases[0];

// Values of ndp's own beyond those of the cases: where it settles at count 0.
struct Settled {
    const char* name;
    const char* spec;
    double real;
};
const Settled kNdpOnly[] = {
    {"le 0.1",    "le", 0.1 },
    {"le 0.5",    "le", 0.5 },
    {"le 3e-5",   "le", 3e-5},
    {"lf 0",      "lf", 0   },
    {"lf 1e-20",  "lf", 1e-20},
};
// clang-format on

Held held(const Case& c) {
    return {static_cast<float>(c.real), c.real, static_cast<std::int16_t>(c.real),
            static_cast<std::int32_t>(c.real)};
}

// The untyped call: the value's address and the spec as a pointer known at run time. The
// address is found once, before the calls that are timed: a caller holds it already.
void untyped(const Case& c, const void* address) { valueio::vpr("", address, c.spec); }

constexpr double kGoal = 1.2, kCommonGoal = 1.0;

// The value as a peer prints it: a float widened, as printf takes it.
double shown_value(const Case& c) {
    return c.single ? static_cast<double>(static_cast<float>(c.real)) : c.real;
}

// The engineering form the plain way: the exponent a multiple of three at or below the
// common logarithm, the mantissa the value over that power of ten.
struct Split {
    double mantissa;
    int exponent;
};
Split engineering(double v) {
    int e = static_cast<int>(std::floor(std::log10(std::fabs(v))));
    e -= ((e % 3) + 3) % 3;
    return {v / std::pow(10.0, e), e};
}

// The significant digits of an engineering case, known before it is measured as a user
// who writes that form knows them: its decimals and the mantissa's integer digits.
int significant_of(const Case& c) {
    double m = std::fabs(engineering(shown_value(c)).mantissa);
    return c.digits + (m >= 100 ? 3 : m >= 10 ? 2 : 1);
}
int significant_digits[kCaseCount];

// Turns to_chars' scientific text o[0..end) ("-d.ddde+XX") into the engineering form in
// place: the point moved right until the exponent is a multiple of three (zeros added
// where the digits run out), then " E" and the exponent written with to_chars.
char* scientific_to_engineering(char* o, char* end, char* limit) {
    char* e = end;
    while (*--e != 'e') {}
    bool negative = e[1] == '-';
    int exponent = 0;
    std::from_chars(e + 2, end, exponent);
    if (negative) exponent = -exponent;
    int shift = ((exponent % 3) + 3) % 3;
    char* point = o + (o[0] == '-') + 1;
    int fraction = *point == '.' ? static_cast<int>(e - point - 1) : 0;
    int moved = std::min(shift, fraction);
    for (int k = 0; k < moved; ++k) point[k] = point[k + 1];
    if (fraction > shift) {
        point[shift] = '.';
    } else {
        e = point + moved;
        for (int k = moved; k < shift; ++k) *e++ = '0';
    }
    e[0] = ' ';
    e[1] = 'E';
    return std::to_chars(e + 2, limit, exponent - shift).ptr;
}

// --- The peers -------------------------------------------------------------------------

// Inserts commas into the integer digits of text[0..length) in one pass from the end, as
// the C locale's printf cannot.
std::size_t with_commas(char* text, std::size_t length) {
    std::size_t start = text[0] == '-' || text[0] == ' ' ? 1 : 0;
    while (start < length && text[start] == ' ') ++start;
    std::size_t digits = start;
    while (digits < length && text[digits] >= '0' && text[digits] <= '9') ++digits;
    digits -= start;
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

enum Peer { kPrintf, kSnprintf, kToChars, kShortest, kIostream, kFmt, kPeerCount };
const char* const kPeerNames[kPeerCount] = {"printf",   "snprintf", "to_chars",
                                            "shortest", "iostream", "fmt"};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"  // the formats of the cases

// snprintf's text for the case, the commas inserted after.
std::size_t by_snprintf(const Case& c, char* o) {
    double v = shown_value(c);
    int n = 0;
    switch (c.shape) {
    case Shape::Fixed: n = std::snprintf(o, 512, "%.*f%s", c.digits, v, c.tail); break;
    case Shape::General: n = std::snprintf(o, 512, "%.*g", c.digits, v); break;
    case Shape::Engineering: {
        Split s = engineering(v);
        n = std::snprintf(o, 512, "%.*f E%d", c.digits, s.mantissa, s.exponent);
        break;
    }
    case Shape::Integer: n = std::snprintf(o, 512, "%d", static_cast<int>(c.real)); break;
    case Shape::Width: n = std::snprintf(o, 512, "%*.*f", c.width, c.digits, v); break;
    }
    return with_commas(o, static_cast<std::size_t>(n));
}

// printf straight to the stream: for the cases without commas.
void by_printf(const Case& c) {
    double v = shown_value(c);
    switch (c.shape) {
    case Shape::Fixed: std::printf("%.*f%s", c.digits, v, c.tail); break;
    case Shape::General: std::printf("%.*g", c.digits, v); break;
    case Shape::Engineering: {
        Split s = engineering(v);
        std::printf("%.*f E%d", c.digits, s.mantissa, s.exponent);
        break;
    }
    case Shape::Integer: std::printf("%d", static_cast<int>(c.real)); break;
    case Shape::Width: std::printf("%*.*f", c.width, c.digits, v); break;
    }
}

#pragma GCC diagnostic pop

// to_chars with the decimals (or significant digits) known, or shortest. The engineering
// form is to_chars' scientific one with the point moved.
std::size_t by_to_chars(const Case& c, char* o, bool shortest) {
    double v = shown_value(c);
    char* end = o + 512;
    char* p = o;
    switch (c.shape) {
    case Shape::Fixed:
        p = shortest
                ? (c.single ? std::to_chars(o, end, static_cast<float>(v), std::chars_format::fixed)
                            : std::to_chars(o, end, v, std::chars_format::fixed))
                      .ptr
                : std::to_chars(o, end, v, std::chars_format::fixed, c.digits).ptr;
        for (const char* t = c.tail; *t;) *p++ = *t++;
        break;
    case Shape::General:
        p = shortest ? std::to_chars(o, end, v).ptr
                     : std::to_chars(o, end, v, std::chars_format::general, c.digits).ptr;
        break;
    case Shape::Engineering:
        p = shortest ? std::to_chars(o, end, v, std::chars_format::scientific).ptr
                     : std::to_chars(o, end, v, std::chars_format::scientific,
                                     significant_digits[&c - kCases] - 1)
                           .ptr;
        p = scientific_to_engineering(o, p, end);
        break;
    case Shape::Integer: p = std::to_chars(o, end, static_cast<int>(c.real)).ptr; break;
    case Shape::Width: {
        std::size_t n = static_cast<std::size_t>(
            (shortest ? std::to_chars(o, end, v, std::chars_format::fixed)
                      : std::to_chars(o, end, v, std::chars_format::fixed, c.digits))
                .ptr -
            o);
        std::size_t width = static_cast<std::size_t>(c.width);
        std::size_t pad = width > n ? width - n : 0;
        std::memmove(o + pad, o, n);
        std::memset(o, ' ', pad);
        p = o + pad + n;
        break;
    }
    }
    return with_commas(o, static_cast<std::size_t>(p - o));
}

// fmt with a format compiled while compiling; the commas inserted after.
std::size_t by_fmt(const Case& c, char* o) {
    double v = shown_value(c);
    char* p = o;
    switch (c.shape) {
    case Shape::Fixed: p = fmt::format_to(o, FMT_COMPILE("{:.{}f}{}"), v, c.digits, c.tail); break;
    case Shape::General: p = fmt::format_to(o, FMT_COMPILE("{:.{}g}"), v, c.digits); break;
    case Shape::Engineering: {
        Split s = engineering(v);
        p = fmt::format_to(o, FMT_COMPILE("{:.{}f} E{}"), s.mantissa, c.digits, s.exponent);
        break;
    }
    case Shape::Integer: p = fmt::format_to(o, FMT_COMPILE("{}"), static_cast<int>(c.real)); break;
    case Shape::Width: p = fmt::format_to(o, FMT_COMPILE("{:{}.{}f}"), v, c.width, c.digits); break;
    }
    return with_commas(o, static_cast<std::size_t>(p - o));
}

// The commas of iostream: a numpunct that groups by three, as the stream is imbued with.
struct Commas : std::numpunct<char> {
    char do_thousands_sep() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
};

// std::cout, with the manipulators of the case on every call.
void by_iostream(const Case& c) {
    double v = shown_value(c);
    switch (c.shape) {
    case Shape::Fixed: std::cout << std::fixed << std::setprecision(c.digits) << v << c.tail; break;
    case Shape::General: std::cout << std::defaultfloat << std::setprecision(c.digits) << v; break;
    case Shape::Engineering: {
        Split s = engineering(v);
        std::cout << std::fixed << std::setprecision(c.digits) << s.mantissa << " E" << s.exponent;
        break;
    }
    case Shape::Integer: std::cout << static_cast<int>(c.real); break;
    case Shape::Width:
        std::cout << std::setw(c.width) << std::fixed << std::setprecision(c.digits) << v;
        break;
    }
}

// One call of a peer, its bytes on standard output.
void run_peer(Peer peer, const Case& c) {
    char text[512];
    switch (peer) {
    case kPrintf: by_printf(c); return;
    case kIostream: by_iostream(c); return;
    case kSnprintf: std::fwrite(text, 1, by_snprintf(c, text), stdout); return;
    case kToChars: std::fwrite(text, 1, by_to_chars(c, text, false), stdout); return;
    case kShortest: std::fwrite(text, 1, by_to_chars(c, text, true), stdout); return;
    case kFmt: std::fwrite(text, 1, by_fmt(c, text), stdout); return;
    case kPeerCount: break;
    }
}

// What a call writes to standard output, captured.
template <typename F>
std::string captured(F&& write) {
    char path[] = "/tmp/springrate-bench-check-XXXXXX";
    int fd = mkstemp(path);
    std::fflush(stdout);
    std::cout.flush();
    int saved = dup(1);
    dup2(fd, 1);
    write();
    std::cout.flush();
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    char text[1024];
    ssize_t n = pread(fd, text, sizeof text, 0);
    close(fd);
    unlink(path);
    return std::string(text, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// Which peers write exactly vpr's bytes for each case; the others are left out.
bool same_bytes[kCaseCount][kPeerCount];

bool check_peers(bool report) {
    bool ok = true;
    for (std::size_t i = 0; i < kCaseCount; ++i) {
        const Case& c = kCases[i];
        Held h = held(c);
        std::string shown = captured([&] { c.typed(h); });
        if (captured([&] { untyped(c, h.address(c.spec, c.single)); }) != shown) {
            std::fprintf(stderr, "%s: the untyped vpr must write the typed one's \"%s\"\n", c.name,
                         shown.c_str());
            ok = false;
        }
        for (int p = 0; p < kPeerCount; ++p) {
            std::string text = captured([&] { run_peer(static_cast<Peer>(p), c); });
            same_bytes[i][p] = text == shown;
            if (report && !same_bytes[i][p])
                std::fprintf(stderr,
                             "  %-18s %-9s writes \"%.24s\", not vpr's \"%.24s\": left out\n",
                             c.name, kPeerNames[p], text.c_str(), shown.c_str());
        }
        if (!same_bytes[i][kSnprintf] || !same_bytes[i][kToChars] || !same_bytes[i][kFmt]) {
            std::fprintf(stderr, "%s: snprintf, to_chars and fmt must write vpr's \"%s\"\n", c.name,
                         shown.c_str());
            ok = false;
        }
    }
    return ok;
}

// --- Measuring ------------------------------------------------------------------------

// Nanoseconds a call, over `times` calls.
template <typename F>
double ns_per_call(long times, F&& f) {
    Clock::time_point start = Clock::now();
    for (long i = 0; i < times; ++i) f();
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
           static_cast<double>(times);
}

// How many calls make about a millisecond.
template <typename F>
long calls_for_a_millisecond(F&& f) {
    long times = 16;
    while (ns_per_call(times, f) * static_cast<double>(times) < 1e6 && times < (1L << 24))
        times *= 2;
    return times;
}

// Runs the measured functions the same number of times, in an order that turns with the
// round; returns their nanoseconds a call.
std::vector<double> interleaved(int round, long times,
                                const std::vector<std::function<void()>>& runs) {
    std::vector<double> ns(runs.size());
    for (std::size_t k = 0; k < runs.size(); ++k) {
        std::size_t i = (k + static_cast<std::size_t>(round)) % runs.size();
        ns[i] = ns_per_call(times, runs[i]);
    }
    return ns;
}

// Where a round writes its figures: the driver's pipe.
FILE* figures = nullptr;

// One line of the round's output: section, case, the goal for the module's time over its
// fastest peer's, then the name and nanoseconds of each measured function, the module's
// first.
void emit(const char* section, const std::string& name, double goal,
          const std::vector<std::string>& names, const std::vector<double>& ns) {
    std::fprintf(figures, "%s\t%s\t%.2f", section, name.c_str(), goal);
    for (std::size_t i = 0; i < ns.size(); ++i)
        std::fprintf(figures, "\t%s\t%.3f", names[i].c_str(), ns[i]);
    std::fprintf(figures, "\n");
}

// ndp's definition done plainly: from count 0 up, each count a to_chars and a from_chars,
// until the value read back lies within 1e-9.
int plain_ndp(double v, bool single, char letter) {
    std::chars_format format = letter == 'e' || letter == 'E'   ? std::chars_format::scientific
                               : letter == 'g' || letter == 'G' ? std::chars_format::general
                                                                : std::chars_format::fixed;
    for (int count = 0; count <= 9; ++count) {
        char text[512];
        int precision = format == std::chars_format::general && count == 0 ? 1 : count;
        auto r = std::to_chars(text, text + sizeof text, v, format, precision);
        double back = 0;
        std::from_chars(text, r.ptr, back);
        double difference = single ? static_cast<double>(static_cast<float>(v)) -
                                         static_cast<double>(static_cast<float>(back))
                                   : v - back;
        if (!(std::fabs(difference) >= 1e-9)) return count;
    }
    return 10;
}

// Pipes kLongLine bytes without a newline into standard input from another thread while
// `read` consumes them; returns the seconds it took.
constexpr std::size_t kLongLine = 100u << 20;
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

// The program's first question, as vin asks it and as the peer writes it.
constexpr const char* kPrompt = "Outside diameter of spring";
constexpr double kDefault = 1.34;
constexpr const char* kUnit = "in";
constexpr const char* kPromptLine = "Outside diameter of spring [1.34 in] ? ";

// The answers of the vin rows: "1.5", and an empty line that leaves the default.
struct Answer {
    const char* name;
    const char* line;
    double stored;
};
const Answer kAnswers[] = {
    {"first question, answered", "1.5\n", 1.5     },
    {"first question, empty",    "\n",    kDefault},
};

// vin, typed and untyped, and the peer: one answer read each.
struct Reading {
    double typed = 0, untyped = 0, plain = 0;
    char* line = nullptr;
    std::size_t room = 0;
    void by_typed() { valueio::vin(kPrompt, typed, "lf", kDefault, kUnit); }
    void by_untyped() { valueio::vin(kPrompt, &untyped, "lf", kDefault, kUnit); }
    void by_plain() {
        std::fputs(kPromptLine, stdout);
        std::fflush(stdout);
        ssize_t n = getline(&line, &room, stdin);
        plain = kDefault;
        if (n > 0) std::from_chars(line, line + n, plain);
    }
};

// vin reading the answer from a pipe that a writer thread keeps full, typed and untyped,
// beside fputs, fflush, getline and from_chars.
std::vector<double> vin_round(int round, const Answer& answer) {
    int ends[2];
    if (pipe(ends) != 0) std::abort();
    dup2(ends[0], STDIN_FILENO);
    close(ends[0]);
    std::clearerr(stdin);
    std::atomic<bool> stop{false};
    std::thread writer([fd = ends[1], &stop, &answer] {
        static char chunk[1 << 16];
        std::size_t length = std::strlen(answer.line), filled = 0;
        for (; filled + length <= sizeof chunk; filled += length)
            std::memcpy(chunk + filled, answer.line, length);
        while (!stop)
            if (write(fd, chunk, filled) != static_cast<ssize_t>(filled)) break;
        close(fd);
    });
    Reading r;
    std::vector<std::function<void()>> runs = {[&r] {
                                                   r.by_typed();
                                                   keep(r.typed);
                                               },
                                               [&r] {
                                                   r.by_untyped();
                                                   keep(r.untyped);
                                               },
                                               [&r] {
                                                   r.by_plain();
                                                   keep(r.plain);
                                               }};
    std::vector<double> ns = interleaved(round, calls_for_a_millisecond(runs[0]) * 4, runs);
    stop = true;
    char block[4096];
    while (std::fgets(block, sizeof block, stdin)) {}  // drained, so that the writer ends
    writer.join();
    std::clearerr(stdin);
    std::free(r.line);
    if (r.typed != answer.stored || r.untyped != answer.stored || r.plain != answer.stored) {
        std::fprintf(stderr, "vin read %g and %g, the C way %g, not %g\n", r.typed, r.untyped,
                     r.plain, answer.stored);
        std::exit(1);
    }
    return ns;
}

// The goal of an ndp row: half the plain search where it needs two counts or more, 0.6
// where it settles at count 0 or 1.
double ndp_goal(int count) { return count >= 2 ? 0.5 : 0.6; }

// One ndp row: the module beside the plain search on one value.
void ndp_row(int round, const char* name, const void* value, const char* spec, double v,
             bool single) {
    char letter = *std::strpbrk(spec, "eEfFgG");
    std::vector<std::function<void()>> runs = {
        [value, spec] { keep(valueio::ndp(value, spec)); },
        [v, single, letter] { keep(plain_ndp(v, single, letter)); }};
    emit("ndp", name, ndp_goal(plain_ndp(v, single, letter)), {"ndp", "plain"},
         interleaved(round, calls_for_a_millisecond(runs[0]), runs));
}

// One round of every measurement of this build.
void one_round(int round) {
    for (std::size_t i = 0; i < kCaseCount; ++i) {
        const Case& c = kCases[i];
        Held h = held(c);
        std::vector<std::function<void()>> runs;
        std::vector<std::string> names;
        runs.push_back([&h, &c] { c.typed(h); });
        runs.push_back([address = h.address(c.spec, c.single), &c] { untyped(c, address); });
        for (int p = 0; p < kPeerCount; ++p) {
            if (!same_bytes[i][p]) continue;
            runs.push_back([p, &c] { run_peer(static_cast<Peer>(p), c); });
            names.push_back(kPeerNames[p]);
        }
        // The typed and the untyped call, each beside the same peers.
        std::vector<double> ns = interleaved(round, calls_for_a_millisecond(runs[0]), runs);
        double goal = c.common ? kCommonGoal : kGoal;
        std::vector<double> typed = ns, untyped_ns = ns;
        typed.erase(typed.begin() + 1);
        untyped_ns.erase(untyped_ns.begin());
        names.insert(names.begin(), "vpr");
        emit("vpr", c.name, goal, names, typed);
        emit("vpr", std::string(c.name) + " untyped", goal, names, untyped_ns);
    }
    for (const Case& c : kCases) {
        std::int8_t code = valueio::code_of(c.spec);
        if (code != valueio::T_FLOAT && code != valueio::T_DOUBLE) continue;
        Held h = held(c);
        ndp_row(round, c.name, h.address(c.spec, c.single), c.spec,
                c.single ? static_cast<double>(h.single) : c.real, c.single);
    }
    for (const Settled& s : kNdpOnly) ndp_row(round, s.name, &s.real, s.spec, s.real, false);
    for (const Answer& a : kAnswers) {
        std::vector<double> ns = vin_round(round, a);
        emit("vin", a.name, 1.25, {"vin", "getline"}, {ns[0], ns[2]});
        emit("vin", std::string(a.name) + " untyped", 1.25, {"vin", "getline"}, {ns[1], ns[2]});
    }
    double v = 0;
    double skip = through_pipe([&] { valueio::vin("Q", v, "lf", 1, ""); });
    double blocks = through_pipe([] {
        char block[4096];
        while (read(STDIN_FILENO, block, sizeof block) > 0) {}
    });
    if (v != std::strtod(std::string(39, '7').c_str(), nullptr)) {  // its first 39 digits
        std::fprintf(stderr, "vin read %g from the long line\n", v);
        std::exit(1);
    }
    emit("vin", "over-long line", 2.0, {"vin", "blocks"},
         {skip * 1e9 / kLongLine, blocks * 1e9 / kLongLine});
}

// ndp against the plain snprintf/strtod search on the hard values (tests/hard_values.h).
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

// --- The driver --------------------------------------------------------------------------

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The output of a command, or an empty text when it failed.
std::string output_of(const std::vector<std::string>& command) {
    int ends[2];
    if (pipe(ends) != 0) std::abort();
    pid_t child = fork();
    if (child == 0) {
        dup2(ends[1], 1);
        close(ends[0]);
        close(ends[1]);
        std::vector<char*> argv;
        for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(ends[1]);
    std::string text;
    char block[4096];
    for (ssize_t n; (n = read(ends[0], block, sizeof block)) > 0;)
        text.append(block, static_cast<std::size_t>(n));
    close(ends[0]);
    int status;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : std::string();
}

// One run of a program with the default answers, its output discarded.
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

// The median over rounds of the ratio of a whole run of the program to one of the minimal
// program, in turns.
double whole_run_ratio(const char* program, const char* minimal, double& program_us,
                       double& minimal_us) {
    char name[] = "/tmp/springrate-bench-XXXXXX";
    int input = mkstemp(name);
    unlink(name);
    if (write(input, "\n\n\n", 3) != 3) std::abort();
    std::vector<double> ratios, a, b;
    constexpr int kRuns = 40;
    for (int round = 0; round < 15; ++round) {
        double ta = 0, tb = 0;
        for (int k = 0; k < 2; ++k) {
            bool first = (round + k) % 2 == 0;
            double& t = first ? ta : tb;
            Clock::time_point start = Clock::now();
            for (int i = 0; i < kRuns; ++i) run_program(first ? program : minimal, input);
            t += std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kRuns;
        }
        ratios.push_back(ta / tb);
        a.push_back(ta);
        b.push_back(tb);
    }
    close(input);
    program_us = median(a);
    minimal_us = median(b);
    return median(ratios);
}

struct Build {
    std::string name, path;
};

// A goal's verdict needs at least this many rounds in each of the two runs.
constexpr int kVerdictRounds = 15;
constexpr int kRuns = 2;

// The medians of one row: for each run, for each build.
struct Row {
    double goal = 0;
    std::vector<std::vector<std::vector<double>>> ratios;  // [run][build] over rounds
    std::map<std::string, std::vector<double>> first_build_ns;
};

// Runs the builds' rounds in turn, twice over, and reports the medians of both runs side
// by side; a row meets its goal when both medians do, in every build.
int drive(const std::vector<Build>& builds, int rounds) {
    std::map<std::string, Row> rows;
    std::vector<std::string> order;
    for (int run = 0; run < kRuns; ++run) {
        for (int round = 0; round < rounds; ++round) {
            for (std::size_t k = 0; k < builds.size(); ++k) {
                std::size_t b = (k + static_cast<std::size_t>(round)) % builds.size();
                std::string out = output_of({builds[b].path, "--round", std::to_string(round)});
                if (out.empty()) {
                    std::fprintf(stderr, "%s --round failed\n", builds[b].path.c_str());
                    return 1;
                }
                for (std::size_t at = 0; at < out.size();) {
                    std::size_t end = out.find('\n', at);
                    std::string line = out.substr(at, end - at);
                    at = end + 1;
                    std::vector<std::string> fields;
                    for (std::size_t f = 0; f <= line.size();) {
                        std::size_t tab = line.find('\t', f);
                        if (tab == std::string::npos) tab = line.size();
                        fields.push_back(line.substr(f, tab - f));
                        f = tab + 1;
                    }
                    std::string key = fields[0] + " " + fields[1];
                    Row& row = rows[key];
                    if (row.ratios.empty()) {
                        order.push_back(key);
                        row.goal = std::atof(fields[2].c_str());
                        row.ratios.assign(kRuns, std::vector<std::vector<double>>(builds.size()));
                    }
                    double module = std::atof(fields[4].c_str());
                    double fastest = 0;
                    for (std::size_t f = 3; f + 1 < fields.size(); f += 2) {
                        double ns = std::atof(fields[f + 1].c_str());
                        if (b == 0) row.first_build_ns[fields[f]].push_back(ns);
                        if (f > 3 && (fastest == 0 || ns < fastest)) fastest = ns;
                    }
                    row.ratios[static_cast<std::size_t>(run)][b].push_back(module / fastest);
                }
            }
        }
    }

    bool verdict = rounds >= kVerdictRounds;
    std::fprintf(stderr,
                 "\nThe module / its fastest peer: medians of %d interleaved rounds, run 1 and "
                 "run 2\n",
                 rounds);
    std::fprintf(stderr, "%-36s", "");
    for (const Build& b : builds) std::fprintf(stderr, " %12s", b.name.c_str());
    std::fprintf(stderr, "  goal\n");
    int met = 0, total = 0;
    for (const std::string& key : order) {
        const Row& row = rows[key];
        std::fprintf(stderr, "%-36s", key.c_str());
        bool row_met = true;
        for (std::size_t b = 0; b < builds.size(); ++b) {
            double first = median(row.ratios[0][b]), second = median(row.ratios[1][b]);
            bool both = first <= row.goal && second <= row.goal;
            row_met = row_met && both;
            std::fprintf(stderr, "  %4.2f/%4.2f%s", first, second, both ? " " : "!");
        }
        met += row_met;
        ++total;
        std::fprintf(stderr, "  %.2f %s\n", row.goal, !verdict ? "" : row_met ? "met" : "missed");
    }
    std::fprintf(stderr, "\nNanoseconds a call (medians of both runs), %s:\n",
                 builds[0].name.c_str());
    for (const std::string& key : order) {
        std::fprintf(stderr, "  %-36s", key.c_str());
        for (const auto& [name, ns] : rows[key].first_build_ns)
            std::fprintf(stderr, " %s %.1f", name.c_str(), median(ns));
        std::fprintf(stderr, "\n");
    }

    // The whole run: the dynamic program beside a dynamic minimal one listing the same
    // libraries, and the static program beside a static minimal one.
    const char* pairs[2][3] = {
        {"springrate run, dynamic", "SPRINGRATE",        "MINIMAL_PROGRAM"},
        {"springrate run, static",  "SPRINGRATE_STATIC", "MINIMAL_STATIC" }
    };
    for (const auto& pair : pairs) {
        const char* program = std::getenv(pair[1]);
        const char* minimal = std::getenv(pair[2]);
        if (!program || !minimal) continue;
        double r[kRuns], program_us = 0, minimal_us = 0;
        bool both = true;
        for (double& each : r) {
            each = whole_run_ratio(program, minimal, program_us, minimal_us);
            both = both && each <= 1.1;
        }
        met += both;
        ++total;
        std::fprintf(stderr, "%-36s  %4.2f/%4.2f%s  (%.0f us / %.0f us)  goal 1.10 %s\n", pair[0],
                     r[0], r[1], both ? " " : "!", program_us, minimal_us,
                     !verdict ? ""
                     : both   ? "met"
                              : "missed");
    }
    if (verdict)
        std::fprintf(stderr, "\n%d of %d goals met in both runs (! marks a miss).\n", met, total);
    else
        std::fprintf(stderr, "\nNo verdict: a goal is decided on %d rounds or more a run.\n",
                     kVerdictRounds);
    return 0;
}

}  // namespace

// Runs one measured function 100,000 times and nothing else, for counting instructions
// with callgrind, which are steadier than the times of a shared machine: a vpr case's
// "vpr", "untyped" or peer; "ndp <case>" with "ndp" or "plain"; or a vin row ("first
// question, answered" or "first question, empty") with "vin", "untyped" or "getline",
// reading its answers from a file.
int run_one(const std::string& name, const std::string& which) {
    constexpr int kTimes = 100000;
    for (const Answer& a : kAnswers) {
        if (name != a.name) continue;
        char path[] = "/tmp/springrate-bench-answers-XXXXXX";
        int fd = mkstemp(path);
        std::string answers;
        for (int i = 0; i < kTimes; ++i) answers += a.line;
        if (write(fd, answers.data(), answers.size()) != static_cast<ssize_t>(answers.size()) ||
            !std::freopen(path, "r", stdin))
            return 1;
        close(fd);
        unlink(path);
        Reading r;
        void (Reading::*read)() = which == "vin"       ? &Reading::by_typed
                                  : which == "untyped" ? &Reading::by_untyped
                                                       : &Reading::by_plain;
        for (int i = 0; i < kTimes; ++i) (r.*read)();
        std::free(r.line);
        double stored = which == "vin" ? r.typed : which == "untyped" ? r.untyped : r.plain;
        return stored == a.stored ? 0 : 1;
    }
    if (name.rfind("ndp ", 0) == 0) {
        std::string wanted = name.substr(4);
        auto count = [&which](const void* value, const char* spec, double v, bool single) {
            char letter = *std::strpbrk(spec, "eEfFgG");
            if (which == "ndp")
                for (int i = 0; i < kTimes; ++i) keep(valueio::ndp(value, spec));
            else
                for (int i = 0; i < kTimes; ++i) keep(plain_ndp(v, single, letter));
            return 0;
        };
        for (const Settled& s : kNdpOnly)
            if (wanted == s.name) return count(&s.real, s.spec, s.real, false);
        for (const Case& c : kCases) {
            if (wanted != c.name) continue;
            Held h = held(c);
            return count(h.address(c.spec, c.single), c.spec,
                         c.single ? static_cast<double>(h.single) : c.real, c.single);
        }
        return 1;
    }
    for (const Case& c : kCases) {
        if (name != c.name) continue;
        Held h = held(c);
        for (int p = 0; p < kPeerCount; ++p) {
            if (which != kPeerNames[p]) continue;
            for (int i = 0; i < kTimes; ++i) run_peer(static_cast<Peer>(p), c);
            return 0;
        }
        const void* address = h.address(c.spec, c.single);
        if (which == "untyped")
            for (int i = 0; i < kTimes; ++i) untyped(c, address);
        else
            for (int i = 0; i < kTimes; ++i) c.typed(h);
        return 0;
    }
    return 1;
}

int main(int argc, char** argv) {
    std::cout.imbue(std::locale(std::cout.getloc(), new Commas));
    for (std::size_t i = 0; i < kCaseCount; ++i) significant_digits[i] = significant_of(kCases[i]);
    if (argc == 4 && std::strcmp(argv[1], "--one") == 0) {
        if (!std::freopen("/dev/null", "w", stdout)) return 1;
        return run_one(argv[2], argv[3]);
    }
    if (argc == 3 && std::strcmp(argv[1], "--round") == 0) {
        // The figures go to the driver; what is measured, to a discarded stream.
        if (!check_peers(false)) return 1;
        figures = fdopen(dup(1), "w");
        if (!figures || !std::freopen("/dev/null", "w", stdout)) return 1;
        one_round(std::atoi(argv[2]));
        return std::fclose(figures) == 0 ? 0 : 1;
    }
    // The driver: --drive NAME=PATH... [--values N] [--rounds R].
    std::vector<Build> builds;
    long values = 4000000;
    int rounds = 15;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--values" && i + 1 < argc) values = std::atol(argv[++i]);
        else if (a == "--rounds" && i + 1 < argc) rounds = std::atoi(argv[++i]);
        else if (a.find('=') != std::string::npos)
            builds.push_back({a.substr(0, a.find('=')), a.substr(a.find('=') + 1)});
        else if (a != "--drive") {
            std::fprintf(stderr, "usage: %s --drive NAME=PATH... [--values N] [--rounds R]\n",
                         argv[0]);
            return 2;
        }
    }
    if (builds.empty()) builds.push_back({"this build", "/proc/self/exe"});
    for (Build& b : builds)
        if (b.path == "/proc/self/exe") b.path = std::string(realpath(argv[0], nullptr));

    std::fprintf(stderr, "Differential run: ndp against the plain search on %ld values\n", values);
    long disagreements = differential(values);
    std::fprintf(stderr, "  %ld disagreements\n", disagreements);
    if (disagreements) return 1;
    std::fprintf(stderr, "\nPeers that cannot write vpr's bytes, left out of their case:\n");
    if (!check_peers(true)) return 1;
    std::fprintf(stderr,
                 "  printf has no grouping in the C locale; snprintf, to_chars and fmt get the\n"
                 "  commas inserted after, iostream a numpunct that groups by three. The\n"
                 "  engineering form of to_chars: its scientific form with the significant\n"
                 "  digits known (or shortest), the point moved until the exponent is a\n"
                 "  multiple of three; of the others: the exponent a multiple of three from\n"
                 "  log10, the mantissa the value over that power, with the decimals known.\n");
    return drive(builds, rounds);
}
