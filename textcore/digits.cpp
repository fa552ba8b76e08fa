// SPDX-License-Identifier: MIT
#include "textcore/digits.h"

#include <cmath>
#include <cstring>

#include "textcore/binary64.h"
#include "textcore/floatchars.h"
#include "textcore/wide.h"

namespace textcore {
namespace {

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The precisions up to which fixed_digits rounds in integers (to_chars writes those
// beyond): 5^22 is below 2^52, so a significand times it fits 128 bits.
constexpr int kFiveMax = 22;
static_assert(kFiveMax <= kFiveMaxInWord, "the table holds 5^kFiveMax");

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

// The magnitude times 10^precision rounded to an integer with ties to even, for a finite
// magnitude and a precision up to kFiveMax; false where the digits exceed 64 bits. Exact
// by docs/design.md, "How vpr renders", step 3.
bool fixed_digits(double magnitude, int precision, std::uint64_t& digits) {
    std::uint64_t bits = bits_of(magnitude) & ~(std::uint64_t{1} << 63);
    int field = static_cast<int>(bits >> 52);
    std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
    if (field != 0) significand |= std::uint64_t{1} << 52;
    int shift = (field != 0 ? field - 1075 : -1074) + precision;
    // A 53-bit significand times 5^4 or less fits one word.
    Wide product = precision <= 4 ? widen(significand * kSmallPowers.five[precision])
                                  : multiply(significand, kSmallPowers.five[precision]);
    if (shift >= 0) {
        if (shift >= 64 || shift_right(product, 64 - shift) != widen(0)) return false;
        digits = shift_left(product, shift).low;
        return true;
    }
    shift = -shift;
    if (product.high == 0 && shift < 64) {  // the same in one word
        std::uint64_t rest = product.low & ((std::uint64_t{1} << shift) - 1);
        std::uint64_t half = std::uint64_t{1} << (shift - 1);
        digits = product.low >> shift;
        if (rest > half || (rest == half && (digits & 1))) ++digits;
        return true;
    }
    if (shift >= 128) {  // the product is below 2^106: below one half
        digits = 0;
        return true;
    }
    Wide kept = shift_right(product, shift);
    if (kept.high != 0) return false;
    int rest = compare(subtract(product, shift_left(kept, shift)),
                       shift_left(widen(1), shift - 1));  // against one half
    digits = kept.low;
    if (rest > 0 || (rest == 0 && (digits & 1))) return ++digits != 0;
    return true;
}

}  // namespace

std::size_t write_fixed(char* out, bool negative, std::uint64_t digits, int decimals, bool commas) {
    // The length is known first, so the text is written once, from its last character.
    // Its digit count, from the bit count: floor(bits * log10(2)) (78913 / 2^18 lies just
    // above log10(2)), or one more.
    int bits = 64 - __builtin_clzll(digits | 1);
    int estimate = (bits * 78913) >> 18;
    std::size_t shown =
        static_cast<std::size_t>(estimate) + (digits >= kSmallPowers.ten[estimate] ? 1 : 0);
    std::size_t fraction = static_cast<std::size_t>(decimals);
    if (shown < fraction + 1) shown = fraction + 1;  // "0.005": zeros before the digits
    std::size_t integer = shown - fraction;
    std::size_t comma_count = commas ? (integer - 1) / 3 : 0;
    std::size_t length = (negative ? 1 : 0) + shown + (fraction > 0 ? 1 : 0) + comma_count;
    char* p = out + length;
    if (fraction > 0) {
        digits = digits >> 32 ? put_last_digits(p, digits, fraction)
                              : put_last_digits(p, static_cast<std::uint32_t>(digits), fraction);
        p -= fraction;
        *--p = '.';
    }
    if (commas) write_integer<true>(p, false, digits);
    else write_integer<false>(p, false, digits);
    if (negative) out[0] = '-';
    return length;
}

std::size_t fixed_text(char* out, std::size_t room, double value, int precision, bool& commas) {
    std::uint64_t bits = bits_of(value);
    if ((bits >> 52 & 0x7ff) == 0x7ff) {  // an infinity or a NaN
        commas = false;
        auto sign = static_cast<std::size_t>(bits >> 63);
        out[0] = '-';
        const char* word = bits << 12 == 0 ? "inf" : "nan";
        for (std::size_t i = 0; i < 3; ++i) out[sign + i] = word[i];
        return sign + 3;
    }
    std::uint64_t digits = 0;
    if (precision <= kFiveMax && fixed_digits(value, precision, digits))
        return write_fixed(out, std::signbit(value), digits, precision, commas);
    commas = false;
    return fixed_chars(out, room, value, precision);
}

std::size_t write_small(char* out, int value, bool plus, int least) {
    std::size_t length = 0;
    if (value < 0 || plus) out[length++] = value < 0 ? '-' : '+';
    auto magnitude = static_cast<unsigned>(value < 0 ? -value : value);
    if (magnitude >= 100 || least >= 3) {
        put_group(out + length, magnitude);
        return length + 3;
    }
    if (magnitude >= 10 || least == 2) {
        put_pair(out + length, magnitude);
        return length + 2;
    }
    out[length] = static_cast<char>('0' + magnitude);
    return length + 1;
}

template <bool kCommas>
char* write_integer(char* end, bool negative, std::uint64_t magnitude) {
    // From the last digit, a group of three and its comma at a time: nothing needs the
    // length first.
    char* p = end;
    while (magnitude >= 1000) {
        p -= 3;
        put_group(p, static_cast<unsigned>(magnitude % 1000));
        magnitude /= 1000;
        if (kCommas) *--p = ',';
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

template char* write_integer<false>(char*, bool, std::uint64_t);
template char* write_integer<true>(char*, bool, std::uint64_t);

}  // namespace textcore
