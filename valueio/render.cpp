// SPDX-License-Identifier: MIT
// Rendering of values: vpr's one route, its steps numbered as in docs/design.md, "How vpr
// renders", which argues their exactness.
#include "valueio/render.h"

#include <cmath>
#include <cstring>

#include "textcore/console.h"
#include "textcore/digits.h"
#include "textcore/fpenv.h"
#include "valueio/classify.h"
#include "valueio/decimals.h"
#include "valueio/digits.h"
#include "valueio/load.h"
#include "valueio/notation.h"
#include "valueio/text_builder.h"
#include "valueio/valueio.h"

namespace valueio {
namespace detail {
namespace {

// Longest number a format can render: a sign, the integer digits of the largest double in
// fixed notation, a point and the decimals, and the commas between the integer digits; the
// rest of the format is literal text.
constexpr std::size_t kLongestNumber =
    1 + kLargestIntegerDigits + 1 + kWidestField + kLargestIntegerDigits / 3;
// vpr's working text: the longest number and the format's literal text, 472 characters.
constexpr std::size_t kWorkingTextRoom = kLongestNumber + kFormatRoom;
static_assert(kWorkingTextRoom == 472, "the room that kWorkingTextRoom's comment gives");

long long load_signed(const TypeCode& type, const void* value) {
    return type.width == 2 ? load<std::int16_t>(value) : load<std::int32_t>(value);
}
unsigned long long load_unsigned(const TypeCode& type, const void* value) {
    return type.width == 2 ? load<std::uint16_t>(value) : load<std::uint32_t>(value);
}

// The argument that the formatter is handed for a value of the type.
textcore::FormatArg argument_for(const TypeCode& type, const void* value) {
    if (type.storage == Storage::Character)
        return textcore::int_arg(static_cast<signed char>(load<char>(value)));
    switch (type.argument) {
    case Argument::Int: return textcore::int_arg(static_cast<int>(load_signed(type, value)));
    case Argument::UInt:
        return textcore::uint_arg(static_cast<unsigned>(load_unsigned(type, value)));
    case Argument::Long: return textcore::long_arg(static_cast<long>(load_signed(type, value)));
    case Argument::ULong:
        return textcore::ulong_arg(static_cast<unsigned long>(load_unsigned(type, value)));
    case Argument::Double: return textcore::double_arg(load_real(value, type.width == 4));
    case Argument::Text: break;
    }
    return textcore::text_arg(static_cast<const char*>(value));
}

// Passes rendered text on as a terminated text would print: up to its first NUL
// character. Remembers whether a newline went out.
class TerminatedTextSink final : public textcore::TextSink {
public:
    explicit TerminatedTextSink(textcore::TextSink& out) : out_(out) {}
    void put(const char* text, std::size_t length) override {
        if (ended_) return;
        const void* nul = std::memchr(text, '\0', length);
        if (nul) {
            length = static_cast<std::size_t>(static_cast<const char*>(nul) - text);
            ended_ = true;
        }
        if (std::memchr(text, '\n', length)) newline_ = true;
        out_.put(text, length);
    }
    bool wrote_newline() const { return newline_; }

private:
    textcore::TextSink& out_;
    bool ended_ = false;
    bool newline_ = false;
};

void put_text(textcore::TextSink& out, const char* text) { out.put(text, std::strlen(text)); }

// A non-empty label goes before the value as "label = ".
template <typename Sink>
void put_label(Sink& out, const char* label) {
    if (!*label) return;
    out.put(label, std::strlen(label));
    out.put(" = ", 3);
}

bool refuse(textcore::TextSink& out) {
    put_text(out, "vpr ERROR\n");
    return false;
}

// Whether the first rendering of a value shows an exponent at every count that the
// decimals search can settle on, 0 to 10, or at the precision of a "%" spec, at most 10
// where it is g: a finite value with e or E, or with g or G one that lies beyond 1e10 or
// below 9.5e-5. Compared as bits, which raise no flag. Exact by docs/design.md, "How vpr
// renders", step 4.
inline bool exponent_is_certain(double v, char letter, int precision = kLastCount + 1) {
    if (letter == 'f' || letter == 'F') return false;
    std::uint64_t magnitude_bits = bits_of(v) & ~(std::uint64_t{1} << 63);
    if (magnitude_bits >= bits_of(INFINITY)) return false;
    if (letter == 'e' || letter == 'E') return true;
    return precision <= kLastCount + 1 &&
           (magnitude_bits >= bits_of(1e10) ||
            (magnitude_bits > 0 && magnitude_bits < bits_of(9.5e-5)));
}

// The first rendering of a floating "%" spec: its literal text, and its one conversion as
// the formatter writes it, with commas where it can (grouped tells), whose place goes to
// number. Returns 0 where it does not fit.
std::size_t percent_rendering(char* text, std::size_t room, const char* spec,
                              std::size_t spec_length, const FormatShape& shape, double real,
                              textcore::Span& number, bool& grouped) {
    long before = copy_literal(text, spec, spec + shape.begin);
    if (before < 0) return 0;
    auto at = static_cast<std::size_t>(before);
    grouped = true;
    long shown = textcore::format_floating(text + at, room - at, real, shape.conversion, grouped);
    if (shown < 0) return 0;
    number = {at, at + static_cast<std::size_t>(shown)};
    long after = copy_literal(text + number.end, spec + shape.end, spec + spec_length);
    if (after < 0 || number.end + static_cast<std::size_t>(after) >= room) return 0;
    text[number.end + static_cast<std::size_t>(after)] = '\0';
    return number.end + static_cast<std::size_t>(after);
}

// The first rendering of a finite value from the digits that the decimals search found at
// its count, as the formatter would write it: f in fixed notation, g when its exponent
// keeps it in fixed notation (trailing zeros dropped). Returns 0 where it cannot.
std::size_t first_rendering(char* text, double real, char letter, int count,
                            const Rounded& rounded) {
    bool negative = std::signbit(real);
    if (letter == 'f' || letter == 'F')
        return textcore::write_fixed(text, negative, rounded.digits, count, true);
    if ((letter != 'g' && letter != 'G') || rounded.digits == 0) return 0;
    int significant = count > 1 ? count : 1;
    int shown_digits = 1;
    for (std::uint64_t d = rounded.digits; d >= 10; d /= 10) ++shown_digits;
    int exponent = rounded.exponent + shown_digits - 1;
    if (exponent < -4 || exponent >= significant) return 0;  // the exponent form
    std::uint64_t digits = rounded.digits;
    int decimals = -rounded.exponent;
    for (; decimals > 0 && digits % 10 == 0; --decimals) digits /= 10;
    return textcore::write_fixed(text, negative, digits, decimals, true);
}

// An integer spec that begins with its conversion, without flags, width or precision
// ("d", "lu\n"): the digits with commas, then the rest of the spec as it stands, which
// holds the spec's newline if it has one.
struct IntegerText {
    // The digits, then the rest of the spec.
    char text[textcore::kIntegerRoom + kFormatRoom];
    const char* start;
    std::size_t length;
};

[[gnu::always_inline]] inline void integer_text(IntegerText& out, const TypeCode& type,
                                                const void* value, const char* spec,
                                                const SpecCheck& check) {
    bool negative = false;
    unsigned long long magnitude;
    if (type.storage == Storage::Signed) {
        long long signed_value = load_signed(type, value);
        negative = signed_value < 0;
        magnitude = negative ? 0ULL - static_cast<unsigned long long>(signed_value)
                             : static_cast<unsigned long long>(signed_value);
    } else {
        magnitude = load_unsigned(type, value);
    }
    const char* rest = spec + check.shape.end;
    std::size_t rest_length = check.scan.length - check.shape.end;
    char* digits_end = out.text + textcore::kIntegerRoom;
    char* start = textcore::write_integer<true>(digits_end, negative, magnitude);
    if (rest_length > 0) std::memcpy(digits_end, rest, rest_length);
    out.start = start;
    out.length = static_cast<std::size_t>(digits_end - start) + rest_length;
}

// Steps 3 to 6, where step 2 did not give the text, and the refusals of step 1; start is
// the decimals search's first part where step 2 made it, else null.
[[gnu::noinline]] bool render_rest(textcore::TextSink& out, const char* label, const void* value,
                                   const char* spec, const SpecCheck& check,
                                   const DecimalsStart* start) {
    if (!label) label = "";
    // An unknown spec is reported as cf would, whatever the value.
    if (check.code < 0) put_text(out, kClassifyError);
    if (!check.usable || !value) return refuse(out);
    const TypeCode& type = kTypeCodes[check.code];
    bool floating = type.storage == Storage::Floating;
    // Floating values are worked on rounding to nearest, whatever the caller's mode.
    textcore::ArithmeticScope scope(floating);
    bool spec_newline = check.scan.newline;
    textcore::FormatArg arg = argument_for(type, value);

    // The working format: the spec itself when it holds "%", else "%" and the spec; a
    // floating spec without "%" is rebuilt with the decimals that ndp finds.
    char built[kFormatRoom + 1];
    TextBuilder builder(built, sizeof built);
    const char* format = check.scan.percent ? spec : built;
    if (!check.scan.percent && !floating) {
        builder.append("%");
        builder.append(spec);
    }

    // Characters, texts and short integers are passed on as rendered: a caller's text can
    // be longer than any working array.
    if (!type.grouped) {
        put_label(out, label);
        TerminatedTextSink sink(out);
        if (textcore::format_to(sink, format, &arg, 1) < 0) return refuse(out);
        if (spec_newline && !sink.wrote_newline()) put_text(out, "\n");
        return true;
    }

    // The first rendering, into the working text, which has room for the longest one;
    // skipped where the engineering step is certain to replace it.
    char text[kWorkingTextRoom + 1];
    textcore::Span number{0, 0};
    std::size_t length = 0;
    bool grouped = false;  // its commas are in already
    bool engineering = false;
    textcore::Span may_show_e{0, 0};  // where the first rendering may show an "e" or "E"
    const char* letter = floating ? spec + check.scan.letter : nullptr;
    if (floating && check.scan.percent) {
        const FormatShape& shape = check.shape;
        engineering = shape.literal_has_e || exponent_is_certain(arg.real, shape.conversion.letter,
                                                                 shape.conversion.precision);
        if (!engineering) {
            length = percent_rendering(text, sizeof text, spec, check.scan.length, shape, arg.real,
                                       number, grouped);
            if (length == 0) return refuse(out);
            // The spec check saw the literal text; only g may show an exponent.
            char c = shape.conversion.letter;
            if (c == 'g' || c == 'G') may_show_e = number;
        }
    } else if (floating) {
        // A finite value rendered with e or E always shows its exponent, and so does one
        // rendered with g or G whatever the count, so the decimals search for it is skipped.
        engineering = exponent_is_certain(arg.real, *letter);
        if (!engineering) {
            bool single = type.width == 4;
            DecimalsStart begun = start ? *start : decimals_start(arg.real, single, *letter);
            Rounded rounded = begun.rounded;
            int count = begun.settled
                            ? begun.count
                            : decimals_search(arg.real, single, *letter, begun.count, &rounded);
            // The search's own digits are the first rendering where they give it whole, and
            // a fixed rendering is the fixed writer's; the formatter writes any other.
            grouped = true;
            if (rounded.known) length = first_rendering(text, arg.real, *letter, count, rounded);
            if (length == 0 && (*letter == 'f' || *letter == 'F') && std::isfinite(arg.real))
                length = textcore::fixed_text(text, sizeof text, arg.real, count, grouped);
            if (length > 0) {
                number = {0, length};
                for (const char* t = letter + 1; *t; ++t) text[length++] = *t;
                text[length] = '\0';
                may_show_e = {number.end, length};  // digits hold no letter
            } else {
                grouped = false;
                append_decimals_format(builder, count, single, letter);
            }
        }
    }
    if (!engineering && length == 0) {
        if (!builder.fits()) return refuse(out);
        long formatted = textcore::format_text(text, sizeof text, format, &arg, 1, &number);
        if (formatted < 0 || static_cast<std::size_t>(formatted) >= sizeof text) return refuse(out);
        length = static_cast<std::size_t>(formatted);
        may_show_e = {0, length};
    }

    // A floating value whose first rendering shows an "e" or "E" anywhere, in the number
    // or in the trailing text, is rendered anew in engineering notation.
    std::size_t n = may_show_e.end - may_show_e.begin;
    if (floating && !engineering && n > 0) {
        engineering = std::memchr(text + may_show_e.begin, 'e', n) ||
                      std::memchr(text + may_show_e.begin, 'E', n);
    }
    if (engineering) {
        length =
            engineering_notation(check.code, value, letter + 1, text, sizeof text, number, grouped);
        if (length == 0) return refuse(out);
    }
    // Integers and floating values get commas in the integer part of the number alone.
    if (!grouped) length = group_digits(text, length, sizeof text, number);

    put_label(out, label);
    // A newline in the spec ends the line; the text may hold it already.
    bool text_newline = spec_newline && std::memchr(text, '\n', length) != nullptr;
    if (spec_newline && !text_newline) text[length++] = '\n';
    out.put_last(text, length);
    return true;
}

// Step 6's writers. One writes into a sink: the label, then the text as its last piece.
// The other prints on standard output: a text without a label in one write, else the label
// and the text in one piece through a console buffer. Each gives steps 3 to 6 a sink.
struct SinkWriter {
    textcore::TextSink& out;
    const char* label;
    bool write(const char* text, std::size_t length) {
        put_label(out, label);
        out.put_last(text, length);
        return true;
    }
    bool rest(const void* value, const char* spec, const SpecCheck& check,
              const DecimalsStart* start) {
        return render_rest(out, label, value, spec, check, start);
    }
};

// Out of line, so that a console buffer's frame is set up only where it is used.
[[gnu::noinline]] bool print_labelled(const char* label, const char* text, std::size_t length) {
    textcore::ConsoleBuffer out;
    put_label(out, label);
    out.put_last(text, length);
    return true;
}
[[gnu::noinline]] bool print_rest(const char* label, const void* value, const char* spec,
                                  const SpecCheck& check, const DecimalsStart* start) {
    textcore::ConsoleBuffer out;
    return render_rest(out, label, value, spec, check, start);
}

// Labelled tells whether the label is not empty, known at the call.
template <bool kLabelled>
struct PrintWriter {
    const char* label;
    [[gnu::always_inline]] bool write(const char* text, std::size_t length) const {
        if (kLabelled) return print_labelled(label, text, length);
        textcore::write_bytes(text, length);
        return true;
    }
    [[gnu::always_inline]] bool rest(const void* value, const char* spec, const SpecCheck& check,
                                     const DecimalsStart* start) const {
        return print_rest(label, value, spec, check, start);
    }
};

// Step 2 for a bare integer: its digits with commas, then the rest of the spec as it stands.
template <typename Writer>
[[gnu::noinline]] bool write_integer(Writer writer, const TypeCode& type, const void* value,
                                     const char* spec, const SpecCheck& check) {
    IntegerText integer;
    integer_text(integer, type, value, spec, check);
    return writer.write(integer.start, integer.length);
}

// Step 2 for a floating spec without "%": the first rendering from the digits with which
// the decimals search settles in integer arithmetic, and the trailing text, where that is
// the whole text; made without a floating-point scope. Writes it into text, which holds
// kSettledRoom characters, and returns its length; returns 0 where steps 3 to 6 are needed,
// with start made where the search began (started).
[[gnu::always_inline]] inline std::size_t settled_rendering(char* text, const void* value,
                                                            const char* spec,
                                                            const SpecCheck& check,
                                                            DecimalsStart& start, bool& started) {
    bool single = check.code == T_FLOAT;
    const char* letter = spec + check.scan.letter;
    double real = 0;
    started = false;
    if (!load_real_quietly(value, single, real) || exponent_is_certain(real, *letter)) return 0;
    start = decimals_start(real, single, *letter);
    started = true;
    if (!start.settled || !start.rounded.known) return 0;
    std::size_t length = first_rendering(text, real, *letter, start.count, start.rounded);
    if (length == 0) return 0;
    // The trailing text follows as it stands, the spec's newline with it.
    const char* t = letter + 1;
    for (; *t && *t != 'e' && *t != 'E'; ++t) text[length++] = *t;
    if (*t) return 0;
    // A newline of the spec before its letter still ends the line.
    if (check.scan.newline &&
        !std::memchr(letter + 1, '\n', static_cast<std::size_t>(t - letter - 1)))
        text[length++] = '\n';
    return length;
}

template <typename Writer>
[[gnu::noinline]] bool write_floating(Writer writer, const void* value, const char* spec,
                                      const SpecCheck& check) {
    char text[kSettledRoom];
    DecimalsStart start;
    bool started = false;
    std::size_t length = settled_rendering(text, value, spec, check, start, started);
    if (length > 0) return writer.write(text, length);
    return writer.rest(value, spec, check, started ? &start : nullptr);
}

// The route of render and print: step 1, the spec check, made already; step 2 where it
// applies, else steps 3 to 6.
template <typename Writer>
bool render_by(Writer writer, const void* value, const char* spec, const SpecCheck& check) {
    if (!check.usable || check.code < 0 || !value) return writer.rest(value, spec, check, nullptr);
    const TypeCode& type = kTypeCodes[check.code];
    if (check.shape.bare && type.grouped) return write_integer(writer, type, value, spec, check);
    if (check.scan.percent || type.storage != Storage::Floating)
        return writer.rest(value, spec, check, nullptr);
    return write_floating(writer, value, spec, check);
}

}  // namespace

bool render(textcore::TextSink& out, const char* label, const void* value, const char* spec,
            const SpecCheck& check) {
    return render_by(SinkWriter{out, label ? label : ""}, value, spec, check);
}

void print(const char* label, const void* value, const char* spec, const SpecCheck& check) {
    if (!label || !*label) return void(render_by(PrintWriter<false>{""}, value, spec, check));
    render_by(PrintWriter<true>{label}, value, spec, check);
}

void refuse_output(std::int8_t code) {
    textcore::ConsoleBuffer out;
    if (code < 0) put_text(out, kClassifyError);
    refuse(out);
}

}  // namespace detail

void vpr(const char* label, const void* value, const char* spec) {
    if (!spec) spec = "";
    detail::print(label, value, spec, detail::check_spec(spec));
}

}  // namespace valueio
