// SPDX-License-Identifier: MIT
// What a test does when the machine lacks something it needs: it fails and says what is
// missing. Where VALUEIO_ALLOW_SKIP=1 is set (for packagers), it is skipped instead, and
// ctest's summary lists it.
#ifndef TESTS_LACKING_H
#define TESTS_LACKING_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

inline bool skips_allowed() {
    const char* allowed = std::getenv("VALUEIO_ALLOW_SKIP");
    return allowed && std::strcmp(allowed, "1") == 0;
}

#define LACKING(what)                                                  \
    do {                                                               \
        if (skips_allowed()) GTEST_SKIP() << (what);                   \
        FAIL() << (what) << " (VALUEIO_ALLOW_SKIP=1 skips this test)"; \
    } while (0)

#endif
