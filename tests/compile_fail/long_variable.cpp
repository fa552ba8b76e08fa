// SPDX-License-Identifier: MIT
// Must not compile: no type code names a long (64 bits on most systems, a type of its own
// on all); the error names the types taken and, for a long, std::int32_t.
#include <valueio/valueio.h>

int main() {
    long count = 0;
    valueio::vin("Count", count, "ld", 0, "");
}
