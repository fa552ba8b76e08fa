// SPDX-License-Identifier: MIT
#include "platform/input_failure.h"

#include <cstring>

#include "platform/console.h"

namespace valueio::platform {
namespace {

int first_error = 0;
// Kept apart from first_error because a failure may arrive with error number 0, which
// input_failure then reports as "read error" rather than as no failure.
bool failed = false;

void record(int error) {
    if (failed) return;
    failed = true;
    first_error = error;
}

}  // namespace

void record_input_failures() { set_read_failure_hook(record); }

const char* input_failure() {
    if (!failed) return nullptr;
    return first_error != 0 ? std::strerror(first_error) : "read error";
}

}  // namespace valueio::platform
