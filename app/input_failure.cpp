// SPDX-License-Identifier: MIT
#include "app/input_failure.h"

#include <cstring>

#include "textcore/console.h"

namespace springrate {
namespace {

int first_error = 0;
// Separate from first_error, since a failure may be recorded with error 0.
bool failed = false;

void record(int error) {
    if (failed) return;
    failed = true;
    first_error = error;
}

}  // namespace

void record_input_failures() { textcore::set_read_failure_hook(record); }

const char* input_failure() {
    if (!failed) return nullptr;
    // For error 0 strerror would describe success, so a fixed text stands in.
    return first_error != 0 ? std::strerror(first_error) : "read error";
}

}  // namespace springrate
