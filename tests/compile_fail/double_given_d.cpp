// SPDX-License-Identifier: MIT
// Must not compile under C++20: "d" is an integer's spec, and the error names a double's.
#include <valueio/valueio.h>

int main() {
    double length = 0;
    valueio::vin("Length", length, "d", 2.5, "in");
}
