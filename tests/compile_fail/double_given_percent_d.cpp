// SPDX-License-Identifier: MIT
// Must not compile under C++20: a complete format of an integer for a double, and the error
// names a double's spec.
#include <valueio/valueio.h>

int main() {
    double length = 2.5;
    valueio::vpr("Length", length, "%d\n");
}
