// SPDX-License-Identifier: MIT
// Must not compile under C++20: a C++ int is std::int32_t, which the long codes name, and
// the error names the fix.
#include <valueio/valueio.h>

int main() {
    int coils = 7;
    valueio::vin("Coils", coils, "d", 7, "");
}
