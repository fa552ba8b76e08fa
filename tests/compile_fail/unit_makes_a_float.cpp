// SPDX-License-Identifier: MIT
// Must not compile under C++20: the "h" of "mph" makes "lf mph" a float's spec, and the
// error names that letter rather than the conversion the programmer wrote.
#include <valueio/valueio.h>

int main() {
    double speed = 0;
    valueio::vin("Speed", speed, "lf mph", 30, "");
}
