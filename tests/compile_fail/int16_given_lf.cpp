// SPDX-License-Identifier: MIT
// Must not compile under C++20: "lf" is a double's spec, and the error names the spec of
// the integer.
#include <valueio/valueio.h>
#include <cstdint>

int main() {
    std::int16_t coils = 7;
    valueio::vin("Coils", coils, "lf", 7, "");
}
