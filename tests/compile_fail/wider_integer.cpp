// SPDX-License-Identifier: MIT
// Must not compile: no type code names a 64-bit integer, so no typed call takes one.
#include <valueio/valueio.h>

int main() {
    long count = 0;
    valueio::vin("Count", count, "ld", 0, "");
}
