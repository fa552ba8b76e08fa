// SPDX-License-Identifier: MIT
// The program's record of standard input that could not be read. The line input takes a
// failed read as an empty answer; the program says so at the end of the run.
#ifndef SPRINGRATE_INPUT_FAILURE_H
#define SPRINGRATE_INPUT_FAILURE_H

namespace springrate {

// From now on, the first read of standard input that fails is recorded.
void record_input_failures();
// Why the first failed read failed (the system's text for its error), or nullptr when no
// read failed.
const char* input_failure();

}  // namespace springrate

#endif
