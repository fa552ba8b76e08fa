// SPDX-License-Identifier: MIT
// Refusals of prompted input, shared by vin and the typed calls.
#ifndef VALUEIO_INPUT_H
#define VALUEIO_INPUT_H

#include <cstdint>

namespace valueio::detail {

// Prints what vin prints for a spec it cannot use: the prompt, " [", "cf ERROR" when the
// code is negative, and "VIN ERROR", in one piece.
void refuse_input(const char* prompt, std::int8_t code);

}  // namespace valueio::detail

#endif
