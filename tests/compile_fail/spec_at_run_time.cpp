// SPDX-License-Identifier: MIT
// Must not compile under C++20: a spec known only at run time is passed as runtime_spec.
#include <valueio/valueio.h>

int main(int argc, char** argv) {
    double od = 0;
    const char* spec = argc > 1 ? argv[1] : "lf";
    valueio::vin("Outside diameter", od, spec, 1.34, "in");
}
