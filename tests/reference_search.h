// SPDX-License-Identifier: MIT
// The decimals search done the plain way, with snprintf and strtod: the reference that
// the module's own search is compared with (tests) and measured against (benchmarks).
#ifndef TESTS_REFERENCE_SEARCH_H
#define TESTS_REFERENCE_SEARCH_H

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace reference {

// ndp for a value (a float when single) and a conversion letter.
inline int decimals(double value, bool single, char letter) {
    char candidate[400];
    for (int count = 0; count <= 9; ++count) {
        char format[8] = {'%', '.', static_cast<char>('0' + count), 'l', letter, 0};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"  // built just above
        std::snprintf(candidate, sizeof candidate, format, value);
#pragma GCC diagnostic pop
        double back = std::strtod(candidate, nullptr);
        double difference = single ? static_cast<double>(static_cast<float>(value)) -
                                         static_cast<double>(static_cast<float>(back))
                                   : value - back;
        if (!(std::fabs(difference) >= 1e-9)) return count;
    }
    return 10;
}

}  // namespace reference

#endif
