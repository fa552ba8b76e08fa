// SPDX-License-Identifier: MIT
// Must not compile under C++20: "lf psi" holds an "s" and names a text, which the "f"
// conversion cannot take, so no variable could be given it.
#include <valueio/valueio.h>

int main() {
    double pressure = 0;
    valueio::vpr("Pressure", pressure, "lf psi");
}
