// SPDX-License-Identifier: MIT
#include "valueio/notation.h"

#include <cmath>
#include <cstring>

#include "textcore/digits.h"
#include "valueio/decimals.h"
#include "valueio/load.h"
#include "valueio/powers.h"
#include "valueio/text_builder.h"
#include "valueio/valueio.h"

namespace valueio::detail {
namespace {

// " E-324": what follows the mantissa, at the longest.
constexpr std::size_t kExponentRoom = 6;

// The mantissa and exponent of a finite non-zero value, the mantissa held in Real (float
// or double) at every step so that it carries that type's rounding.
template <typename Real>
Real normalised(Real v, std::int16_t& exponent) {
    constexpr double kBase = 10.0;
    double a = static_cast<double>(v >= 0 ? v : -v);
    exponent = static_cast<std::int16_t>(rounded_log10_floor(a));
    Real mantissa;
    if (exponent < -308) {
        // 10 to the power 309 or more lies beyond the double range: the value is brought
        // into the normal range first, so that the power is finite.
        constexpr int kShift = 16;
        constexpr double kShiftFactor = 1e16;
        mantissa = static_cast<Real>((a * kShiftFactor) * power_of_ten(-(exponent + kShift)));
    } else {
        mantissa = static_cast<Real>(a * power_of_ten(-exponent));
    }
    // Only multiplies by ten: lowers the exponent to a multiple of three at or below it.
    while (exponent % 3 != 0 || mantissa < 1) {
        mantissa = static_cast<Real>(mantissa * kBase);
        --exponent;
    }
    Real sign = v > 0 ? Real(1) : Real(-1);
    return static_cast<Real>(sign * mantissa);
}

}  // namespace

std::size_t engineering_notation(std::int8_t code, const void* value, const char* trailing,
                                 char* text, std::size_t text_room, textcore::Span& number,
                                 bool& grouped) {
    bool single = code == T_FLOAT;
    double v = load_real(value, single);
    // Zero has no logarithm and shows as 0 E0; an infinity or a NaN shows as the fixed
    // writer writes it, without an exponent.
    bool finite = std::isfinite(v);
    double mantissa = finite ? 0 : v;
    std::int16_t exponent = 0;
    int count = 0;
    Rounded rounded;
    if (finite && v != 0) {
        if (single) {
            float m = normalised(static_cast<float>(v), exponent);
            count = decimals(static_cast<double>(m), true, 'f', &rounded);
            mantissa = static_cast<double>(m);
        } else {
            mantissa = normalised(v, exponent);
            count = decimals(mantissa, false, 'f', &rounded);
        }
    }
    if (textcore::kFixedRoom + static_cast<std::size_t>(count) + kExponentRoom + kFormatRoom >=
        text_room)
        return 0;
    // The mantissa from the digits the search found, else by the fixed writer; then " E"
    // and the exponent, then the trailing text.
    grouped = true;
    std::size_t length =
        rounded.known
            ? textcore::write_fixed(text, std::signbit(mantissa), rounded.digits, count, true)
            : textcore::fixed_text(text, text_room, mantissa, count, grouped);
    number = {0, length};
    if (finite) {
        text[length++] = ' ';
        text[length++] = 'E';
        length += textcore::write_small(text + length, exponent, false, 1);
    }
    // The trailing text is literal text (the spec check saw to it), its "%%" shown as "%".
    long copied = copy_literal(text + length, trailing, trailing + std::strlen(trailing));
    if (copied < 0) return 0;
    length += static_cast<std::size_t>(copied);
    text[length] = '\0';
    return length;
}

}  // namespace valueio::detail
