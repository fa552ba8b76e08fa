// SPDX-License-Identifier: MIT
#include "valueio/notation.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "textcore/digits.h"
#include "valueio/decimals.h"
#include "valueio/exact.h"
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

bool engineering_notation(std::int8_t code, const void* value, const char* trailing, char* format,
                          std::size_t format_room, char* text, std::size_t text_room,
                          textcore::Span& number, bool& grouped) {
    grouped = false;
    bool single = code == T_FLOAT;
    double v = load_real(value, single);

    // The format: "%." and the decimals of the mantissa, "E" and the exponent, then the
    // trailing text. Zero has no logarithm and shows as 0 E0; an infinity or a NaN is
    // written as the formatter writes it.
    // The mantissa and the exponent.
    constexpr std::size_t kArguments = 2;
    textcore::FormatArg args[kArguments] = {textcore::double_arg(v), textcore::int_arg(0)};
    std::size_t arg_count = 1;
    TextBuilder builder(format, format_room);
    if (!std::isfinite(v)) {
        builder.append("%lf");
    } else {
        std::int16_t exponent = 0;
        int count = 0;
        Rounded rounded;
        if (v == 0) {
            args[0] = textcore::double_arg(0);
        } else if (single) {
            float mantissa = normalised(static_cast<float>(v), exponent);
            count = decimals(static_cast<double>(mantissa), true, 'f', &rounded);
            args[0] = textcore::double_arg(mantissa);
        } else {
            double mantissa = normalised(v, exponent);
            count = decimals(mantissa, false, 'f', &rounded);
            args[0] = textcore::double_arg(mantissa);
        }
        // The mantissa from the digits the search found, or as "%.Nf" writes it, when the
        // trailing text is plain.
        std::size_t trailing_length = 0;
        bool plain = true;  // no "%" in the trailing text
        for (; trailing[trailing_length]; ++trailing_length)
            plain = plain && trailing[trailing_length] != '%';
        if (plain && textcore::kFixedRoom + static_cast<std::size_t>(count) + kExponentRoom +
                             trailing_length <
                         text_room) {
            grouped = true;
            std::size_t length =
                rounded.known ? textcore::write_fixed(text, std::signbit(args[0].real),
                                                      rounded.digits, count, true)
                              : textcore::fixed_text(text, text_room, args[0].real, count, grouped);
            number = {0, length};
            text[length++] = ' ';
            text[length++] = 'E';
            length += static_cast<std::size_t>(
                std::to_chars(text + length, text + text_room, static_cast<int>(exponent)).ptr -
                (text + length));
            std::memcpy(text + length, trailing, trailing_length + 1);
            return true;
        }
        args[1] = textcore::int_arg(exponent);
        arg_count = kArguments;
        append_decimals_format(builder, count, single, "f E%-d");
    }
    builder.append(trailing);
    if (!builder.fits()) return false;

    textcore::Span spans[kArguments];
    long length = textcore::format_text(text, text_room, format, args, arg_count, spans);
    if (length < 0 || static_cast<std::size_t>(length) >= text_room) return false;
    number = spans[0];
    return true;
}

}  // namespace valueio::detail
