// Benchmarks of cf, ndp and vpr, each beside its floor measured in the same run, and of
// the whole program beside a minimal C program that writes the same bytes. The report
// ends with each case as a ratio to its floor.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "reference_search.h"
#include "valueio/valueio.h"

namespace {

// One rendering case: the value, its spec, and the single snprintf call that writes the
// text vpr shows (checked at start-up to be the same text).
struct Case {
    const char* name;
    bool single;
    double real;
    const char* spec;
    const char* floor_format;
    int floor_args;  // 1: the value; 2: integer part and rest as the grouping shows them
    double first, second;
};

const Case kCases[] = {
    {"lf 1.34",       false, 1.34,           "lf",     "%.2lf",       1, 1.34, 0},
    {"lf 1/3",        false, 1.0 / 3,        "lf",     "%.9lf",       1, 1.0 / 3, 0},
    {"lf 123456.789", false, 123456.789,     "lf",     "%d,%07.3lf",  2, 123, 456.789},
    {"lf 1e-9",       false, 1e-9,           "lf",     "%.9lf",       1, 1e-9, 0},
    {"le 12345.678",  false, 12345.678,      "le",     "%.6lf E%d",   2, 12.345678, 3},
    {"le 299792458",  false, 299792458,      "le",     "%.6lf E%d",   2, 299.792458, 6},
    {"f 1.34f",       true,  1.34,           "f",      "%.2lf",       1, 1.34, 0},
    {"d 12345",       false, 12345,          "d",      "%d,%03d",     2, 12, 345},
    {"%8.3lf 1.34",   false, 1.34,           "%8.3lf", "%8.3lf",      1, 1.34, 0},
};

#pragma GCC diagnostic ignored "-Wformat-nonliteral"  // the floor formats of the table

int floor_text(const Case& c, char* out, std::size_t size) {
    if (c.floor_args == 1) return std::snprintf(out, size, c.floor_format, c.first);
    if (std::strchr(c.floor_format + 3, 'E'))
        return std::snprintf(out, size, c.floor_format, c.first, static_cast<int>(c.second));
    if (std::strstr(c.floor_format, "lf"))
        return std::snprintf(out, size, c.floor_format, static_cast<int>(c.first), c.second);
    return std::snprintf(out, size, c.floor_format, static_cast<int>(c.first), static_cast<int>(c.second));
}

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

char conversion_letter(const char* spec) { return *std::strpbrk(spec, "eEfFgG"); }
bool floating(const Case& c) {
    std::int8_t code = valueio::code_of(c.spec);
    return code == valueio::T_FLOAT || code == valueio::T_DOUBLE;
}

void BM_cf(benchmark::State& state, const Case& c) {
    for (auto _ : state) benchmark::DoNotOptimize(valueio::cf(c.spec));
}
void BM_cf_floor(benchmark::State& state, const Case& c) {
    for (auto _ : state) benchmark::DoNotOptimize(std::strpbrk(c.spec, "eEfFgG"));
}

void BM_ndp(benchmark::State& state, const Case& c) {
    Held h = held(c);
    const void* value = h.address(c);
    for (auto _ : state) benchmark::DoNotOptimize(valueio::ndp(value, c.spec));
}
// One render-and-read-back trial, at the count that ndp settles on.
void BM_ndp_floor(benchmark::State& state, const Case& c) {
    Held h = held(c);
    int count = valueio::ndp(h.address(c), c.spec);
    char format[8] = {'%', '.', static_cast<char>('0' + (count > 9 ? 9 : count)), 'l',
                      conversion_letter(c.spec), 0};
    double v = c.single ? static_cast<double>(h.single) : c.real;
    char text[400];
    for (auto _ : state) {
        std::snprintf(text, sizeof text, format, v);
        benchmark::DoNotOptimize(std::strtod(text, nullptr));
    }
}
void BM_ndp_reference(benchmark::State& state, const Case& c) {
    Held h = held(c);
    double v = c.single ? static_cast<double>(h.single) : c.real;
    char letter = conversion_letter(c.spec);
    for (auto _ : state) benchmark::DoNotOptimize(reference::decimals(v, c.single, letter));
}

void BM_vpr(benchmark::State& state, const Case& c) {
    Held h = held(c);
    const void* value = h.address(c);
    for (auto _ : state) valueio::vpr("", value, c.spec);
}
void BM_vpr_floor(benchmark::State& state, const Case& c) {
    char text[400];
    for (auto _ : state) benchmark::DoNotOptimize(floor_text(c, text, sizeof text));
}

// The whole program, started with the three default answers piped in and its output
// discarded, beside a minimal C program that writes the same bytes.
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
void BM_whole_run(benchmark::State& state, const char* path) {
    char name[] = "/tmp/springrate-bench-XXXXXX";
    int input = mkstemp(name);
    unlink(name);
    if (write(input, "\n\n\n", 3) != 3) std::abort();
    for (auto _ : state) run_program(path, input);
    close(input);
}

// Collects each benchmark's time per iteration beside the console report.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            std::string name = r.benchmark_name();
            times[name.substr(0, name.find("/min_time"))] = r.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> times;
};

// Prints a/b; with a goal (limit > 0), whether the ratio is at most (or, when
// at_least, at least) the limit.
void print_ratio(RatioReporter& r, const std::string& label, const std::string& a,
                 const std::string& b, double limit, bool at_least) {
    auto ta = r.times.find(a), tb = r.times.find(b);
    if (ta == r.times.end() || tb == r.times.end()) return;
    double ratio = ta->second / tb->second;
    std::fprintf(stderr, "  %-44s %7.2f", label.c_str(), ratio);
    if (limit > 0) {
        bool met = at_least ? ratio >= limit : ratio <= limit;
        std::fprintf(stderr, "   goal %s %.1f: %s", at_least ? "at least" : "at most", limit,
                     met ? "met" : "MISSED");
    }
    std::fprintf(stderr, "\n");
}

}  // namespace

int main(int argc, char** argv) {
    // vpr writes to standard output: it goes to a discarded stream, the report to stderr.
    if (!std::freopen("/dev/null", "w", stdout)) return 1;
    char vpr_text[400];
    for (const Case& c : kCases) {
        // The floor must write exactly the text vpr shows.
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
        ssize_t n = pread(fd, vpr_text, sizeof vpr_text - 1, 0);
        vpr_text[n > 0 ? n : 0] = '\0';
        close(fd);
        unlink(path);
        char floor[400];
        floor_text(c, floor, sizeof floor);
        if (std::strcmp(floor, vpr_text) != 0) {
            std::fprintf(stderr, "floor of %s writes \"%s\", vpr \"%s\"\n", c.name, floor, vpr_text);
            return 1;
        }
        benchmark::RegisterBenchmark((std::string("cf/") + c.name).c_str(), BM_cf, c);
        benchmark::RegisterBenchmark((std::string("cf-floor/") + c.name).c_str(), BM_cf_floor, c);
        if (floating(c)) {
            benchmark::RegisterBenchmark((std::string("ndp/") + c.name).c_str(), BM_ndp, c);
            benchmark::RegisterBenchmark((std::string("ndp-floor/") + c.name).c_str(), BM_ndp_floor, c);
            benchmark::RegisterBenchmark((std::string("ndp-snprintf-strtod/") + c.name).c_str(),
                                         BM_ndp_reference, c);
        }
        benchmark::RegisterBenchmark((std::string("vpr/") + c.name).c_str(), BM_vpr, c);
        benchmark::RegisterBenchmark((std::string("vpr-floor/") + c.name).c_str(), BM_vpr_floor, c);
    }
    const char* program = std::getenv("SPRINGRATE");
    const char* minimal = std::getenv("MINIMAL_PROGRAM");
    if (program && minimal) {
        benchmark::RegisterBenchmark("whole-run/springrate", BM_whole_run, program)->MinTime(2.0);
        benchmark::RegisterBenchmark("whole-run/minimal-c", BM_whole_run, minimal)->MinTime(2.0);
    }

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::fprintf(stderr, "\nRatios:\n");
    for (const Case& c : kCases) {
        std::string n = c.name;
        print_ratio(reporter, "cf / its floor, " + n, "cf/" + n, "cf-floor/" + n, 0, false);
        if (floating(c)) {
            print_ratio(reporter, "ndp / one trial, " + n, "ndp/" + n, "ndp-floor/" + n, 0, false);
            print_ratio(reporter, "snprintf-strtod search / ndp, " + n, "ndp-snprintf-strtod/" + n,
                        "ndp/" + n, 3.0, true);
        }
        print_ratio(reporter, "vpr / its floor, " + n, "vpr/" + n, "vpr-floor/" + n, 4.0, false);
    }
    print_ratio(reporter, "springrate run / minimal C run", "whole-run/springrate",
                "whole-run/minimal-c", 1.2, false);
    return 0;
}
