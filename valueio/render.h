// SPDX-License-Identifier: MIT
// Rendering of one value, as vpr shows it, into any sink.
#ifndef VALUEIO_RENDER_H
#define VALUEIO_RENDER_H

#include <cstdint>

#include "platform/textformat.h"

namespace valueio::detail {

// The line that cf prints for a spec it cannot classify; vpr and vin print it too.
inline constexpr char kClassifyError[] = "cf ERROR\n";

// Writes what vpr prints for the value and spec into out, refusals included ("cf ERROR",
// "vpr ERROR"). Runs in the caller's floating-point environment, which must round to
// nearest. Returns false when the spec or value was refused.
bool render(platform::TextSink& out, const char* label, const void* value, const char* spec);

// Prints what vpr prints for a spec it cannot use: "cf ERROR" when the code is negative,
// then "vpr ERROR", in one piece.
void refuse_output(std::int8_t code);

}  // namespace valueio::detail

#endif
