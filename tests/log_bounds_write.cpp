// SPDX-License-Identifier: MIT
// Writes valueio/log_bounds.h from the derivation in log_bounds_derivation.h:
//   log_bounds_write > valueio/log_bounds.h
#include <cstdio>

#include "log_bounds_derivation.h"

// Prints a whole header to standard output, one count per exponent in ascending order, so the
// entry for k sits at index k + 324. An exception from steps_below is not caught and ends the run
// before the table is complete.
int main() {
    log_bounds::Big ln10 = log_bounds::ln10_fixed();
    std::printf(
        "// SPDX-License-Identifier: MIT\n"
        "// Written by tests/log_bounds_write.cpp (the derivation is in\n"
        "// tests/log_bounds_derivation.h; numerics_test checks this table against it).\n"
        "// For k from -324 to 308: how many doubles below 10^k have a common logarithm that,\n"
        "// correctly rounded, is k.\n"
        "#ifndef VALUEIO_LOG_BOUNDS_H\n#define VALUEIO_LOG_BOUNDS_H\n\n"
        "#include <cstdint>\n\nnamespace valueio::detail {\n\n"
        "// clang-format off\n"
        "inline constexpr std::int16_t kLogBoundSteps[] = {\n");
    int column = 0;
    for (int k = -324; k <= 308; ++k) {
        // No positive double lies below 10^-324 (the least is about 4.9e-324), and steps_below
        // takes k only from -323.
        int steps = k == -324 ? 0 : log_bounds::steps_below(k, ln10);
        if (column == 0) std::printf("   ");
        std::printf(" %d,", steps);
        // The 633 entries fill 39 rows of 16; k == 308 ends the last row, of 9.
        if (++column == 16 || k == 308) {
            std::printf("\n");
            column = 0;
        }
    }
    std::printf("};\n// clang-format on\n\n}  // namespace valueio::detail\n\n#endif\n");
    return 0;
}
