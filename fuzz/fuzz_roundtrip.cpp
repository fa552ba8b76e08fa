// SPDX-License-Identifier: MIT
// The text that vpr shows for a double with "lf" and "le", read back, lies within what
// ndp promises: within 1e-9 of the value, times the power of ten of an engineering
// rendering, whenever the decimals shown number fewer than ten.
#include <cmath>

#include "fuzz_common.h"
#include "valueio/valueio.h"

namespace {

[[noreturn]] void fail(const char* what, double v, const char* shown) {
    std::fprintf(stderr, "%s: %.17g shown as \"%s\"\n", what, v, shown);
    std::abort();
}

// The text without its commas; the number's decimals count goes to *decimals.
void without_commas(const char* shown, char* out, int* decimals) {
    *decimals = 0;
    bool after_point = false;
    for (; *shown && *shown != ' '; ++shown) {
        if (*shown == ',') continue;
        if (*shown == '.') after_point = true;
        else if (after_point) ++*decimals;
        *out++ = *shown;
    }
    *out = '\0';
}

void check(double v, const char* spec) {
    fuzz::clear_stdout();
    valueio::vpr("", &v, spec);
    char shown[1024];
    fuzz::read_stdout(shown, sizeof shown);
    char number[1024];
    int decimals;
    without_commas(shown, number, &decimals);
    const char* engineering = std::strstr(shown, " E");
    long exponent = engineering ? std::strtol(engineering + 2, nullptr, 10) : 0;
    if (engineering && exponent % 3 != 0) fail("exponent not a multiple of three", v, shown);
    long double mantissa = std::strtold(number, nullptr);
    if (engineering && v != 0 && (std::fabs(mantissa) < 1 || std::fabs(mantissa) >= 10000))
        fail("mantissa out of range", v, shown);
    if (decimals >= 10) return;
    // The mantissa's own rounding, some 1e-16 of it, comes on top of ndp's 1e-9.
    long double target = static_cast<long double>(v) * std::pow(10.0L, -exponent);
    long double allowed = 1e-9L + std::fabs(target) * 1e-15L;
    if (std::fabs(mantissa - target) > allowed) fail("not within 1e-9", v, shown);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::bind_to_scratch_file(STDOUT_FILENO);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    double v;
    fuzz::Pieces(data, size).bytes(&v, sizeof v);
    if (!std::isfinite(v)) return 0;
    check(v, "lf");
    check(v, "le");
    return 0;
}
