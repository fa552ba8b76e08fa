// SPDX-License-Identifier: MIT
// printf-style formatting into caller-sized arrays, independent of the process locale.
//
// Supported conversions: %d %i %u %c %s %e %E %f %F %g %G and %%, with the flags "-+ #0",
// a decimal width and a decimal precision of at most valueio::detail::kWidestField, and the length
// modifiers hh, h (integers) and l (integers and floating). Every exponent is written with a sign
// and three digits (1e+006), and a field width counts the widened exponent.
//
// Each conversion must be handed exactly the argument kind it takes; the whole format is
// checked against the arguments before anything is written, so a format that does not
// match is refused as a whole and nothing of it is emitted.
#ifndef TEXTCORE_TEXTFORMAT_H
#define TEXTCORE_TEXTFORMAT_H

#include <cstddef>

// The conversion grammar, textcore's own (textcore/include/), installed with the module's
// public header, which reads it too.
#include "valueio/detail/conversion.h"

namespace textcore {

// An argument of the kind that its conversion takes (see valueio::detail::argument_taken).
struct FormatArg {
    valueio::detail::Argument kind;
    union {
        long long integer;
        unsigned long long uinteger;
        double real;
        const char* text;
    };
};

inline FormatArg int_arg(int v) {
    FormatArg a{valueio::detail::Argument::Int, {}};
    a.integer = v;
    return a;
}
inline FormatArg uint_arg(unsigned v) {
    FormatArg a{valueio::detail::Argument::UInt, {}};
    a.uinteger = v;
    return a;
}
inline FormatArg long_arg(long v) {
    FormatArg a{valueio::detail::Argument::Long, {}};
    a.integer = v;
    return a;
}
inline FormatArg ulong_arg(unsigned long v) {
    FormatArg a{valueio::detail::Argument::ULong, {}};
    a.uinteger = v;
    return a;
}
inline FormatArg double_arg(double v) {
    FormatArg a{valueio::detail::Argument::Double, {}};
    a.real = v;
    return a;
}
inline FormatArg text_arg(const char* v) {
    FormatArg a{valueio::detail::Argument::Text, {}};
    a.text = v;
    return a;
}

// Receives the formatted text piece by piece.
class TextSink {
public:
    virtual void put(const char* text, std::size_t length) = 0;
    // The last piece of a text; a sink may pass it on without copying it.
    virtual void put_last(const char* text, std::size_t length) { put(text, length); }

protected:
    ~TextSink() = default;
};

// Where the output of one conversion lies in the formatted text: [begin, end).
struct Span {
    std::size_t begin;
    std::size_t end;
};

// Formats into the sink. Returns the number of characters emitted, or -1 when the format
// is refused (then nothing was emitted). When spans is given, it receives the place of
// each conversion's output, one per argument.
long format_to(TextSink& sink, const char* format, const FormatArg* args, std::size_t count,
               Span* spans = nullptr);

// Formats into out[0..size): writes at most size - 1 characters and a terminator (when
// size > 0) and returns the length of the whole text, or -1 when the format is refused.
// A result >= size means the text did not fit; what was written is then a cut text.
long format_text(char* out, std::size_t size, const char* format, const FormatArg* args,
                 std::size_t count, Span* spans = nullptr);

// Writes a double into out[0..size), terminated, as its one floating conversion (e E f F
// g G, with its flags, width and precision) writes it in a format: the same text, without
// a format to read. With commas set, a fixed rendering not filled with zeros gets commas
// between its integer digits, which its width does not count; commas receives whether it
// got them. Returns the length, or -1 when the conversion is not one the formatter takes
// or the text does not fit.
long format_floating(char* out, std::size_t size, double value,
                     const valueio::detail::Conversion& conversion, bool& commas);
// The same for "%.<precision><letter>".
long format_floating(char* out, std::size_t size, double value, char letter, int precision);

}  // namespace textcore

#endif
