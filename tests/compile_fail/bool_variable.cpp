// SPDX-License-Identifier: MIT
// Must not compile: no type code names a bool. Under C++20 the error is the one
// static_assert that names the types taken, without a refused spec besides.
#include <valueio/valueio.h>

int main() {
    bool ready = true;
    valueio::vpr("Ready", ready, "d\n");
}
