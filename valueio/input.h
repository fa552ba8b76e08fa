// SPDX-License-Identifier: MIT
// Refusals of prompted input, shared by vin and the typed calls.
#ifndef VALUEIO_INPUT_H
#define VALUEIO_INPUT_H

#include <cstdint>

#include "valueio/valueio.h"

namespace valueio::detail {

// Prints what vin prints for a spec it cannot use: the prompt, " [", "cf ERROR" when the
// code is negative, and "VIN ERROR", in one piece.
void refuse_input(const char* prompt, std::int8_t code);

// vin, with the spec's check already made (check_spec).
void read_value(const char* prompt, void* dest, const char* spec, double def, const char* unit,
                const SpecCheck& check);

}  // namespace valueio::detail

#endif
