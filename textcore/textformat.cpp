// SPDX-License-Identifier: MIT
#include "textcore/textformat.h"

#include <cmath>
#include <cstring>

#include "textcore/digits.h"
#include "textcore/floatchars.h"

namespace textcore {
namespace {

using valueio::detail::Argument;
using valueio::detail::Conversion;

// A sink into out[0..size), cut where it is full; its calls are direct where its type is
// known, as in format_floating.
class ArraySink final : public TextSink {
public:
    ArraySink(char* out, std::size_t size) : out_(out), size_(size) {}
    void put(const char* text, std::size_t length) override {
        if (written_ + 1 < size_) {
            std::size_t room = size_ - 1 - written_;
            std::size_t n = length < room ? length : room;
            std::memcpy(out_ + written_, text, n);
            written_ += n;
        }
    }
    void repeat(char ch, std::size_t count) {
        std::size_t room = written_ + 1 < size_ ? size_ - 1 - written_ : 0;
        std::size_t n = count < room ? count : room;
        std::memset(out_ + written_, ch, n);
        written_ += n;
    }
    void terminate() {
        if (size_ > 0) out_[written_] = '\0';
    }

private:
    char* out_;
    std::size_t size_;
    std::size_t written_ = 0;
};

// Each writer below takes the sink's type, so that format_floating's calls are direct.
void put_repeated(ArraySink& sink, char ch, long count) {
    if (count > 0) sink.repeat(ch, static_cast<std::size_t>(count));
}
template <typename Sink>
void put_repeated(Sink& sink, char ch, long count) {
    static const char kSpaces[] = "                                ";
    static const char kZeros[] = "00000000000000000000000000000000";
    const char* chunk = ch == '0' ? kZeros : kSpaces;
    constexpr long kChunk = sizeof kSpaces - 1;
    while (count > 0) {
        long n = count < kChunk ? count : kChunk;
        sink.put(chunk, static_cast<std::size_t>(n));
        count -= n;
    }
}

// Emits sign, zeros of the precision and body in a field of the conversion's width, which
// does not count the body's `uncounted` characters (its commas). Returns the number of
// characters emitted.
template <typename Sink>
long put_field(Sink& sink, const Conversion& c, char sign, long precision_zeros, const char* body,
               std::size_t body_length, bool zero_pad, std::size_t uncounted = 0) {
    long length = (sign ? 1 : 0) + precision_zeros + static_cast<long>(body_length);
    long counted = length - static_cast<long>(uncounted);
    long pad = c.width > counted ? c.width - counted : 0;
    if (!c.left && !zero_pad) put_repeated(sink, ' ', pad);
    if (sign) sink.put(&sign, 1);
    if (!c.left && zero_pad) put_repeated(sink, '0', pad);
    put_repeated(sink, '0', precision_zeros);
    sink.put(body, body_length);
    if (c.left) put_repeated(sink, ' ', pad);
    return length + pad;
}

char sign_char(const Conversion& c, bool negative) {
    if (negative) return '-';
    if (c.plus) return '+';
    if (c.space) return ' ';
    return 0;
}

template <typename Sink>
long put_integer(Sink& sink, const Conversion& c, bool negative, unsigned long long magnitude) {
    char digits[kIntegerRoom];
    char* end = digits + sizeof digits;
    char* p = end;
    if (magnitude != 0 || c.precision != 0)  // "%.0d" of 0 has no digits
        p = write_integer<false>(end, false, magnitude);
    auto n = static_cast<std::size_t>(end - p);
    long zeros = c.precision > static_cast<long>(n) ? c.precision - static_cast<long>(n) : 0;
    return put_field(sink, c, sign_char(c, negative), zeros, p, n, c.zero && c.precision < 0);
}

// Room for any finite double in fixed or exponent form at the largest precision.
constexpr std::size_t kFloatRoom =
    1 + valueio::detail::kLargestIntegerDigits + 1 + valueio::detail::kWidestField + 8;

// Renders a non-negative finite value in exponent form with exactly three exponent digits.
// Returns the length; the decimal exponent goes to *exponent.
std::size_t put_scientific(char* out, double a, int precision, int* exponent) {
    const char* end = out + scientific_chars(out, kFloatRoom, a, precision);
    char* e = static_cast<char*>(std::memchr(out, 'e', static_cast<std::size_t>(end - out)));
    int value = 0;
    for (const char* d = e + 2; d < end; ++d) value = value * 10 + (*d - '0');
    *exponent = e[1] == '-' ? -value : value;
    return static_cast<std::size_t>(e + 1 - out) + write_small(e + 1, *exponent, true, 3);
}

// The fixed rendering of a non-negative value, by the one fixed writer.
std::size_t put_fixed(char* out, double a, int precision, bool& commas) {
    return fixed_text(out, kFloatRoom, a, precision, commas);
}

// Drops trailing zeros of the fraction and a bare point; the exponent, if any, moves left.
std::size_t strip_fraction_zeros(char* text, std::size_t length) {
    char* point = static_cast<char*>(std::memchr(text, '.', length));
    if (!point) return length;
    char* e = static_cast<char*>(std::memchr(text, 'e', length));
    char* end = e ? e : text + length;
    char* cut = end;
    while (cut[-1] == '0') --cut;
    if (cut - 1 == point) --cut;
    std::size_t tail = static_cast<std::size_t>(text + length - end);
    std::memmove(cut, end, tail);
    return static_cast<std::size_t>(cut - text) + tail;
}

// Puts a point after the mantissa digits when there is none ('#' with no fraction digits).
std::size_t ensure_point(char* text, std::size_t length) {
    if (std::memchr(text, '.', length)) return length;
    char* e = static_cast<char*>(std::memchr(text, 'e', length));
    char* at = e ? e : text + length;
    std::memmove(at + 1, at, static_cast<std::size_t>(text + length - at));
    *at = '.';
    return length + 1;
}

// The text of a magnitude (sign bit ignored) for one floating conversion letter. commas
// tells whether a fixed rendering's integer digits are wanted with commas, and receives
// whether they got them.
std::size_t floating_body(char* body, double v, char letter, int precision, bool alt,
                          bool& commas) {
    std::size_t n;
    double a = std::fabs(v);
    if (!std::isfinite(a)) {
        n = put_fixed(body, a, 0, commas);  // "inf" or "nan", whatever the letter
    } else {
        int exponent;
        switch (letter) {
        case 'f':
        case 'F':
            n = put_fixed(body, a, precision, commas);
            if (alt) n = ensure_point(body, n);
            break;
        case 'e':
        case 'E':
            commas = false;
            n = put_scientific(body, a, precision, &exponent);
            if (alt) n = ensure_point(body, n);
            break;
        default: {  // g, G: the exponent after rounding chooses the form
            int significant = precision == 0 ? 1 : precision;
            n = put_scientific(body, a, significant - 1, &exponent);
            if (exponent >= -4 && exponent < significant)
                n = put_fixed(body, a, significant - 1 - exponent, commas);
            else commas = false;
            n = alt ? ensure_point(body, n) : strip_fraction_zeros(body, n);
        }
        }
    }
    if (letter == 'E' || letter == 'F' || letter == 'G')
        for (std::size_t i = 0; i < n; ++i)
            if (body[i] >= 'a' && body[i] <= 'z') body[i] = static_cast<char>(body[i] - 'a' + 'A');
    return n;
}

// A floating conversion's field. With commas (a request of the module's, not a flag of
// the format) a fixed rendering gets them between its integer digits, where its width is
// not filled with zeros, which are grouped with the digits; commas receives whether it did.
template <typename Sink>
long put_floating(Sink& sink, const Conversion& c, double v, bool& commas) {
    char body[kFloatRoom + 1];
    bool zero_pad = c.zero && std::isfinite(v);
    commas = commas && !zero_pad;
    std::size_t n =
        floating_body(body, v, c.letter, c.precision < 0 ? 6 : c.precision, c.alt, commas);
    // An integer part of L characters with its commas, at most 27 of them, holds (L - 1) / 4.
    std::size_t comma_count = 0;
    if (commas) {
        std::size_t integer = 0;
        while (integer < n && body[integer] != '.') ++integer;
        comma_count = (integer - 1) / 4;
    }
    return put_field(sink, c, sign_char(c, std::signbit(v)), 0, body, n, zero_pad, comma_count);
}

template <typename Sink>
long put_text(Sink& sink, const Conversion& c, const char* text) {
    if (!text) text = "";
    std::size_t n = 0;
    // With a precision the text need not be terminated: read no further than it.
    while ((c.precision < 0 || n < static_cast<std::size_t>(c.precision)) && text[n]) ++n;
    return put_field(sink, c, 0, 0, text, n, false);
}

template <typename Sink>
long put_conversion(Sink& sink, const Conversion& c, const FormatArg& arg) {
    using L = Conversion::Length;
    switch (c.letter) {
    case 'd':
    case 'i': {
        long long v = arg.integer;
        if (c.length == L::Short) v = static_cast<short>(v);
        else if (c.length == L::Char) v = (v & 0xFF) >= 0x80 ? (v & 0xFF) - 0x100 : v & 0xFF;
        unsigned long long magnitude =
            v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        return put_integer(sink, c, v < 0, magnitude);
    }
    case 'u': {
        unsigned long long v = arg.uinteger;
        if (c.length == L::Short) v = static_cast<unsigned short>(v);
        else if (c.length == L::Char) v = static_cast<unsigned char>(v);
        return put_integer(sink, c, false, v);
    }
    case 'c': {
        char ch = static_cast<char>(static_cast<unsigned char>(arg.integer));
        return put_field(sink, c, 0, 0, &ch, 1, false);
    }
    case 's': return put_text(sink, c, arg.text);
    default: {
        bool commas = false;
        return put_floating(sink, c, arg.real, commas);
    }
    }
}

// Checks the whole format against the arguments: exactly one supported conversion of the
// right kind per argument.
bool matches_arguments(const char* format, const FormatArg* args, std::size_t count) {
    std::size_t used = 0;
    bool whole = valueio::detail::walk_format(
        format, false, [](const char*, const char*) { return true; },
        [&](const char*, const Conversion& c, const char*) {
            Argument kind = Argument::Int;
            return valueio::detail::argument_taken(c, kind) && used < count &&
                   args[used++].kind == kind;
        });
    return whole && used == count;
}

// The format's text into the sink: the whole format is checked against the arguments
// before anything is emitted, then walked again, emitting the literal runs and the
// conversions in order.
template <typename Sink>
long format_into(Sink& sink, const char* format, const FormatArg* args, std::size_t count,
                 Span* spans) {
    if (!format || !matches_arguments(format, args, count)) return -1;
    long total = 0;
    std::size_t i = 0;
    valueio::detail::walk_format(
        format, false,
        [&](const char* first, const char* last) {
            // Counted in the long of the whole text's length, which has 32 bits on Windows
            // where a difference of pointers has 64; formats are short working texts.
            const auto length = static_cast<std::size_t>(last - first);
            sink.put(first, length);
            total += static_cast<long>(length);
            return true;
        },
        [&](const char*, const Conversion& c, const char*) {
            long begin = total;
            total += put_conversion(sink, c, args[i]);
            if (spans)
                spans[i] = {static_cast<std::size_t>(begin), static_cast<std::size_t>(total)};
            ++i;
            return true;
        });
    return total;
}

}  // namespace

long format_to(TextSink& sink, const char* format, const FormatArg* args, std::size_t count,
               Span* spans) {
    return format_into(sink, format, args, count, spans);
}

long format_floating(char* out, std::size_t size, double value, const Conversion& c, bool& commas) {
    if (!valueio::detail::is_floating_letter(c.letter) || c.width > valueio::detail::kWidestField ||
        c.precision > valueio::detail::kWidestField)
        return -1;
    ArraySink sink(out, size);
    long length = put_floating(sink, c, value, commas);
    if (static_cast<std::size_t>(length) >= size) return -1;
    sink.terminate();
    return length;
}

long format_floating(char* out, std::size_t size, double value, char letter, int precision) {
    if (precision < 0) return -1;
    Conversion c;
    c.letter = letter;
    c.precision = precision;
    bool commas = false;
    return format_floating(out, size, value, c, commas);
}

long format_text(char* out, std::size_t size, const char* format, const FormatArg* args,
                 std::size_t count, Span* spans) {
    ArraySink sink(out, size);
    long length = format_into(sink, format, args, count, spans);
    sink.terminate();
    return length;
}

}  // namespace textcore
