// SPDX-License-Identifier: MIT
// Sets the console up as the program does, writes a line, then crashes with an access
// violation: what the console check expects of a crash (the console's attributes back,
// the crash reported as one, with its status).
#include <cstdint>
#include <cstdio>

#include "app/setscreen.h"

int main() {
    springrate::setscreen();
    std::fputs("about to crash\n", stdout);
    std::fflush(stdout);
    // An address in the first page, which is never mapped; read back from a volatile, so
    // that the compiler knows nothing of it and makes the store.
    volatile std::uintptr_t nowhere = 8;
    *reinterpret_cast<volatile int*>(nowhere) = 1;
    return 0;
}
