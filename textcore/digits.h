// SPDX-License-Identifier: MIT
// Decimal digits written from integers, shared by the formatter and the module: integers,
// the one writer of fixed notation, and small integers such as exponents.
#ifndef TEXTCORE_DIGITS_H
#define TEXTCORE_DIGITS_H

#include <cstddef>
#include <cstdint>

namespace textcore {

// 10^k up to 10^19 and 5^k up to 5^27, the largest of each below 2^64, worked out while
// compiling.
constexpr int kTenMaxInWord = 19;
constexpr int kFiveMaxInWord = 27;
struct SmallPowers {
    std::uint64_t ten[kTenMaxInWord + 1] = {};
    std::uint64_t five[kFiveMaxInWord + 1] = {};
};
constexpr SmallPowers small_powers() {
    SmallPowers p;
    std::uint64_t ten = 1, five = 1;
    for (int k = 0; k <= kFiveMaxInWord; ++k, ten *= 10, five *= 5) {
        if (k <= kTenMaxInWord) p.ten[k] = ten;
        p.five[k] = five;
    }
    return p;
}
inline constexpr SmallPowers kSmallPowers = small_powers();

// What write_fixed writes beyond its decimals: a sign, the 20 digits of a 64-bit integer,
// their 6 commas and a point.
constexpr std::size_t kFixedRoom = 1 + 20 + 6 + 1;

// Writes digits as a fixed rendering with the given decimals ("0.005" for 5 with 3), after
// a minus sign when negative, with commas between groups of three integer digits when
// commas is set. Returns the length; out needs kFixedRoom + decimals characters.
std::size_t write_fixed(char* out, bool negative, std::uint64_t digits, int decimals, bool commas);

// The fixed rendering of a value at a precision, as to_chars writes it: from its digits
// rounded exactly in integer arithmetic (ties to even) where they fit 64 bits and the
// precision is at most 22, by write_fixed; by to_chars beyond, without commas. An infinity
// is "inf", a NaN "nan", after a minus sign when the sign bit is set. commas tells whether
// commas are wanted, and receives whether they were written. Returns the length; room must
// hold the longest rendering at the precision and one byte more.
std::size_t fixed_text(char* out, std::size_t room, double value, int precision, bool& commas);

// Writes an integer below 1000 in magnitude, an exponent or a count: "-" when it is
// negative, else "+" when plus is set, then its digits, at least `least` of them, up to 3
// ("+006" for 6 with 3). Returns the length.
std::size_t write_small(char* out, int value, bool plus, int least);

// "-18,446,744,073,709,551,615": the longest that write_integer writes.
constexpr std::size_t kIntegerRoom = 1 + 20 + 6;

// Writes an integer, after a minus sign when negative, with commas between groups of three
// digits when kCommas is set, so that it ends just before end; returns where it begins, at
// most kIntegerRoom characters before end.
template <bool kCommas>
char* write_integer(char* end, bool negative, std::uint64_t magnitude);

}  // namespace textcore

#endif
