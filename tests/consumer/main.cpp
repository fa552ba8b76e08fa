// SPDX-License-Identifier: MIT
#include <cstdint>

#include <valueio/valueio.h>

static_assert(valueio::spec_matches<double>("lf"), "lf names a double");
// Literal specs are checked while compiling exactly from C++20 on.
static_assert(VALUEIO_CHECKED_SPECS == (__cplusplus >= 202002L ? 1 : 0), "consteval detected");

int main() {
    std::int16_t coils = 0;
    valueio::vin("Coils", coils, "d", 7, "");
    valueio::vpr("coils", &coils, "d\n");
    double rate = 105.3978764;
    const char* rate_spec = "%.3lf lb/in\n";  // a spec known only at run time
    valueio::vpr("rate", rate, valueio::runtime_spec(rate_spec));
}
