// SPDX-License-Identifier: MIT
// Rendering of one value, as vpr shows it, into any sink.
#ifndef VALUEIO_RENDER_H
#define VALUEIO_RENDER_H

#include <cstdint>

#include "textcore/digits.h"
#include "textcore/textformat.h"
#include "valueio/decimals.h"
#include "valueio/digits.h"
#include "valueio/valueio.h"

namespace valueio::detail {

// Writes what vpr prints for the value and spec into out, refusals included ("cf ERROR",
// "vpr ERROR"), with the spec's check already made (check_spec). Returns false when the
// spec or value was refused. Floating work beyond integer arithmetic is done rounding to
// nearest, under an ArithmeticScope of its own.
bool render(textcore::TextSink& out, const char* label, const void* value, const char* spec,
            const SpecCheck& check);

// Room for the text of render's step 2 for a floating spec: the digits in fixed notation,
// a decimal point and the trailing text.
inline constexpr std::size_t kSettledRoom = textcore::kFixedRoom + kLastCount + kFormatRoom;

// Prints what render writes, on standard output in one piece.
void print(const char* label, const void* value, const char* spec, const SpecCheck& check);

// Prints what vpr prints for a spec it cannot use: "cf ERROR" when the code is negative,
// then "vpr ERROR", in one piece.
void refuse_output(std::int8_t code);

}  // namespace valueio::detail

#endif
