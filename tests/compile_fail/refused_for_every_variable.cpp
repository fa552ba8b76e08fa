// SPDX-License-Identifier: MIT
// Must not compile under C++20: two conversions fit no variable, and the error still names
// the spec for this one.
#include <valueio/valueio.h>

int main() {
    float rate = 2.5f;
    valueio::vpr("Rate", rate, "%.3f %d");
}
