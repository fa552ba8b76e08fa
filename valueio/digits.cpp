// SPDX-License-Identifier: MIT
#include "valueio/digits.h"

#include <cmath>
#include <cstring>

#include "textcore/floatchars.h"
#include "valueio/detail/conversion.h"
#include "valueio/exact.h"
#include "valueio/powers.h"

namespace valueio::detail {
namespace {

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Two digits in one two-byte copy: byte by byte, g++ -O3 splits the loops that call this
// and does their divisions twice.
void put_pair(char* at, unsigned pair) { std::memcpy(at, kDigitPairs + std::size_t{pair} * 2, 2); }

// Three digits, a group between commas.
void put_group(char* at, unsigned group) {
    at[0] = static_cast<char>('0' + group / 100);
    put_pair(at + 1, group % 100);
}

// Writes the last `count` decimal digits of digits so that they end at end, two at a time;
// returns the digits before them. Narrower integers divide faster.
template <typename Unsigned>
Unsigned put_last_digits(char* end, Unsigned digits, std::size_t count) {
    for (; count >= 2; count -= 2) {
        end -= 2;
        put_pair(end, static_cast<unsigned>(digits % 100));
        digits /= 100;
    }
    if (count == 1) {
        end[-1] = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    return digits;
}

// The integer part with a comma after every third digit from its end.
template <typename Unsigned>
void put_integer(char* end, Unsigned digits, std::size_t integer, std::size_t commas) {
    for (; commas > 0; --commas, integer -= 3) {
        end -= 3;
        put_group(end, static_cast<unsigned>(digits % 1000));
        digits /= 1000;
        *--end = ',';
    }
    put_last_digits(end, digits, integer);
}

}  // namespace

void count_digits(int count, char (&digits)[kCountDigitsRoom]) {
    if (count >= 10) {
        digits[0] = static_cast<char>('0' + count / 10);
        digits[1] = static_cast<char>('0' + count % 10);
        digits[2] = '\0';
    } else {
        digits[0] = static_cast<char>('0' + count);
        digits[1] = '\0';
    }
}

std::size_t write_fixed(char* out, bool negative, std::uint64_t digits, int decimals, bool grouped,
                        int width) {
    // The length is known first, so the text is written once, from its last character.
    // Its digit count, from the bit count.
    int bits = 64 - __builtin_clzll(digits | 1);
    int estimate = floor_log10_of_two_to(bits);
    std::size_t shown =
        static_cast<std::size_t>(estimate) + (digits >= kPowersOfTen.integer[estimate] ? 1 : 0);
    std::size_t fraction = static_cast<std::size_t>(decimals);
    if (shown < fraction + 1) shown = fraction + 1;  // "0.005": zeros before the digits
    std::size_t integer = shown - fraction;
    std::size_t commas = grouped ? (integer - 1) / 3 : 0;
    std::size_t plain = (negative ? 1 : 0) + shown + (fraction > 0 ? 1 : 0);
    std::size_t pad =
        static_cast<std::size_t>(width) > plain ? static_cast<std::size_t>(width) - plain : 0;
    std::size_t length = pad + plain + commas;
    if (pad > 0) std::memset(out, ' ', pad);
    char* p = out + length;
    if (fraction > 0) {
        digits = digits >> 32 ? put_last_digits(p, digits, fraction)
                              : put_last_digits(p, static_cast<std::uint32_t>(digits), fraction);
        p -= fraction;
        *--p = '.';
    }
    if (digits >> 32) put_integer(p, digits, integer, commas);
    else put_integer(p, static_cast<std::uint32_t>(digits), integer, commas);
    if (negative) out[pad] = '-';
    return length;
}

std::size_t fixed_value(char* text, std::size_t text_room, double real, int precision, int width) {
    std::uint64_t rounded = 0;
    if (rounded_digits(std::fabs(real), precision, rounded))
        return write_fixed(text, std::signbit(real), rounded, precision, true, width);
    std::size_t n = textcore::fixed_chars(text, text_room, real, precision);
    if (static_cast<std::size_t>(width) > n) {
        std::size_t pad = static_cast<std::size_t>(width) - n;
        std::memmove(text + pad, text, n);
        std::memset(text, ' ', pad);
        n += pad;
    }
    return group_digits(text, n, text_room, {0, n});
}

char* write_grouped_integer(char* end, bool negative, std::uint64_t magnitude) {
    // From the last digit, a group of three and its comma at a time: nothing needs the
    // length first.
    char* p = end;
    while (magnitude >= 1000) {
        p -= 3;
        put_group(p, static_cast<unsigned>(magnitude % 1000));
        magnitude /= 1000;
        *--p = ',';
    }
    auto lead = static_cast<unsigned>(magnitude);
    if (lead >= 100) {
        p -= 3;
        put_group(p, lead);
    } else if (lead >= 10) {
        p -= 2;
        put_pair(p, lead);
    } else {
        *--p = static_cast<char>('0' + lead);
    }
    if (negative) *--p = '-';
    return p;
}

std::size_t group_digits(char* text, std::size_t length, std::size_t text_room,
                         textcore::Span number) {
    // Start: three left of the number's last ".", or two left of its last digit.
    std::size_t start = number.end;
    const char* point = nullptr;  // the number's last "."
    for (const char* at = text + number.begin; at < text + number.end;) {
        const void* found = std::memchr(at, '.', static_cast<std::size_t>(text + number.end - at));
        if (!found) break;
        point = static_cast<const char*>(found);
        at = point + 1;
    }
    if (point) {
        start = static_cast<std::size_t>(point - text);
        if (start < number.begin + 3) return length;
        start -= 3;
    } else {
        while (start > number.begin && !is_digit(text[start - 1])) --start;
        if (start == number.begin) return length;  // no digit at all
        start -= 1;
        if (start < number.begin + 2) return length;
        start -= 2;
    }
    // The places of the commas run leftward from start in steps of three; only the
    // character left of each place is tested. They are counted first, then the text
    // moves right once, from its end, to take them: every character by the commas still
    // to its left. The characters left of a place are not moved before it is tested.
    auto next = [&number](std::size_t p) { return p >= number.begin + 3 ? p - 3 : number.begin; };
    std::size_t commas = 0;
    for (std::size_t p = start; p > number.begin; p = next(p))
        if (is_digit(text[p - 1])) ++commas;
    std::size_t room = text_room > length + 1 ? text_room - 1 - length : 0;
    if (commas > room) commas = room;  // never past the room: the leftmost ones are dropped
    if (commas == 0) return length;
    std::size_t to = length + commas;
    text[to] = '\0';
    std::size_t from = length;
    for (std::size_t p = start, left = commas; left > 0; p = next(p)) {
        if (!is_digit(text[p - 1])) continue;
        while (from > p) text[--to] = text[--from];
        text[--to] = ',';
        --left;
    }
    return length + commas;
}

}  // namespace valueio::detail
