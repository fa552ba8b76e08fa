// SPDX-License-Identifier: MIT
// Decimal digits and the commas between groups of three integer digits: every text of
// digits that the module writes itself, and the digit grouping step of vpr.
#ifndef VALUEIO_DIGITS_H
#define VALUEIO_DIGITS_H

#include <cstddef>
#include <cstdint>

#include "textcore/textformat.h"

namespace valueio::detail {

// The decimal digits of a count from 0 to 99, terminated.
constexpr std::size_t kCountDigitsRoom = 3;
void count_digits(int count, char (&digits)[kCountDigitsRoom]);

// What write_fixed writes beyond its decimals and its padding: a sign, the 20 digits of a
// 64-bit integer, their 6 commas and a point.
constexpr std::size_t kFixedRoom = 1 + 20 + 6 + 1;

// Writes digits as a fixed rendering with the given decimals ("0.005" for 5 with 3), after
// a minus sign when negative, with commas between groups of three integer digits when
// grouped, and blanks before it up to width when it is narrower (the commas not counted,
// as the padding of "%W.Pf" comes before them). Returns the length; out needs
// kFixedRoom + decimals + width characters.
std::size_t write_fixed(char* out, bool negative, std::uint64_t digits, int decimals, bool grouped,
                        int width = 0);

// Writes a finite value in fixed notation at a precision, right-aligned in width, with
// commas: the digits rounded exactly in integer arithmetic where they fit 64 bits (by
// write_fixed), as to_chars rounds them, and by to_chars beyond. The padding counts the
// digits alone, as that of "%W.Pf" does; the commas then lengthen the text. Returns the
// length; text_room must hold the longest rendering and its commas.
std::size_t fixed_value(char* text, std::size_t text_room, double real, int precision, int width);

// "-18,446,744,073,709,551,615": the longest that write_grouped_integer writes.
constexpr std::size_t kGroupedIntegerRoom = 1 + 20 + 6;

// Writes an integer with commas between groups of three digits, after a minus sign when
// negative, so that it ends just before end; returns where it begins, at most
// kGroupedIntegerRoom characters before end.
char* write_grouped_integer(char* end, bool negative, std::uint64_t magnitude);

// The digit grouping step: inserts "," between groups of three digits of the integer part
// of the number that lies at number in text[0..length), counting leftward from its last
// "." or else from its last digit; a comma goes only where a digit stands left of its
// place. Text outside the number moves but is never grouped. No comma goes past
// text_room, which also holds the terminator. Returns the new length.
std::size_t group_digits(char* text, std::size_t length, std::size_t text_room,
                         textcore::Span number);

}  // namespace valueio::detail

#endif
