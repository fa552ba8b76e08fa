// SPDX-License-Identifier: MIT
#include <cstdint>

#include <valueio/valueio.h>

static_assert(valueio::spec_matches<double>("lf"), "lf names a double");

int main() {
    std::int16_t coils = 0;
    valueio::vin("Coils", coils, "d", 7, "");
    valueio::vpr("coils", &coils, "d\n");
    double rate = 105.3978764;
    valueio::vpr("rate", rate, "%.3lf lb/in\n");
}
