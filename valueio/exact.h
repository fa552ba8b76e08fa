// SPDX-License-Identifier: MIT
// Exact arithmetic on binary floating values, in integers: a rounding shift, the floor of
// the common logarithm, and whether one digit reads back, without writing or reading any
// text.
#ifndef VALUEIO_EXACT_H
#define VALUEIO_EXACT_H

#include <cstddef>
#include <cstdint>
#include "textcore/wide.h"
#include "valueio/load.h"

namespace valueio::detail {

// A positive finite double as significand times a power of two.
struct Binary {
    std::uint64_t significand;
    int exponent;
};
inline Binary binary_of(double magnitude) {
    std::uint64_t bits = bits_of(magnitude);
    int field = static_cast<int>(bits >> 52 & 0x7ff);
    std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (field == 0) return {fraction, -1074};
    return {fraction | std::uint64_t{1} << 52, field - 1075};
}

// q / 2^shift, for q below 2^127 and a shift of 1 or more, rounded with ties to even, r > 0
// standing for a fraction below q's last bit; false where the result is not had in one
// word. Inline, for the decimals search's start, which rounds with a constant power.
inline bool round_shifted(textcore::Wide q, std::uint64_t r, int shift, std::uint64_t& out) {
    if (shift >= 128) {  // q < 2^127: below one half
        out = 0;
        return true;
    }
    std::uint64_t kept, rest, half;
    bool below;  // a nonzero part beneath rest
    if (shift >= 64) {
        int s = shift - 64;
        kept = q.high >> s;  // below 2^63: no carry out
        rest = s == 0 ? q.low : q.high & ((std::uint64_t{1} << s) - 1);
        half = std::uint64_t{1} << (s == 0 ? 63 : s - 1);
        below = s > 0 && q.low != 0;
    } else {
        if (shift <= 0 || q.high >> shift != 0) return false;
        kept = q.high << (64 - shift) | q.low >> shift;
        rest = q.low & ((std::uint64_t{1} << shift) - 1);
        half = std::uint64_t{1} << (shift - 1);
        below = false;
    }
    bool up = rest > half || (rest == half && (below || r != 0 || (kept & 1)));
    if (up && kept == ~std::uint64_t{0}) return false;
    out = kept + (up ? 1 : 0);
    return true;
}

// The exact floor of the common logarithm of a positive finite value.
int exact_log10_floor(double magnitude);

// Whether a value of 1 or more (finite, either sign), rounded to one significant digit,
// reads back as itself: whether it is the double nearest to D times 10^k for a D from 1
// to 9. In integer arithmetic alone, with no floating operation: it raises no flag and
// holds in any rounding mode. True only where that is certain, with D in digit and k in
// exponent; false where it is not the case, and where the leading 64 bits of 5^k cannot
// decide it (about once in 2^9).
bool first_digit_reads_back(double value, std::uint64_t& digit, int& exponent);

}  // namespace valueio::detail

#endif
