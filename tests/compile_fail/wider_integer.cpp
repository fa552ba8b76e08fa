// SPDX-License-Identifier: MIT
// Must not compile: no type code names a 64-bit integer; the error names the types taken.
#include <valueio/valueio.h>

int main() {
    long long count = 0;
    valueio::vin("Count", count, "ld", 0, "");
}
