// Classification of conversion specs and rendering of values.
#include <cmath>
#include <cstring>

#include "platform/console.h"
#include "platform/numscan.h"
#include "platform/textformat.h"
#include "valueio/notation.h"
#include "valueio/spectext.h"
#include "valueio/valueio.h"

namespace valueio {
namespace {

// Longest format built from a spec: the spec with "%", or "%" and a spec without one.
constexpr std::size_t kFormatRoom = 19;
// The engineering format adds at most "%.10lf E%-d" to the trailing text.
constexpr std::size_t kEngineeringFormatRoom = kFormatRoom + 11;
// Largest width or precision that a spec with "%" may give.
constexpr int kSpecFieldMax = 39;
// Longest number a format can render: a sign, the 309 integer digits of the largest double
// in fixed notation, a point and the decimals, and the commas between the integer digits;
// the rest of the format is literal text.
constexpr std::size_t kLongestNumber = 1 + 309 + 1 + kSpecFieldMax + 309 / 3;
constexpr std::size_t kWorkingTextRoom = kLongestNumber + kFormatRoom;

// ndp's candidates: the largest double in fixed notation with nine decimals.
constexpr std::size_t kCandidateRoom = 1 + 309 + 1 + 9;
constexpr double kReproductionThreshold = 1e-9;

template <typename T>
T load(const void* value) {
    T v;
    std::memcpy(&v, value, sizeof v);
    return v;
}

// The argument that the formatter is handed for each type code.
platform::FormatArg argument_for(std::int8_t code, const void* value) {
    switch (code) {
    case T_CHAR: return platform::int_arg(static_cast<signed char>(load<char>(value)));
    case T_STR: return platform::text_arg(static_cast<const char*>(value));
    case T_SHORT:
    case T_INT: return platform::int_arg(load<std::int16_t>(value));
    case T_USHORT:
    case T_UINT: return platform::uint_arg(load<std::uint16_t>(value));
    case T_LONG: return platform::long_arg(load<std::int32_t>(value));
    case T_ULONG: return platform::ulong_arg(load<std::uint32_t>(value));
    case T_FLOAT: return platform::double_arg(load<float>(value));
    default: return platform::double_arg(load<double>(value));
    }
}

// Appends pieces to a terminated text of the given room; false when they do not fit.
class TextBuilder {
public:
    TextBuilder(char* text, std::size_t room) : text_(text), room_(room) { text_[0] = '\0'; }
    bool append(const char* piece, std::size_t length) {
        if (!fits_ || length >= room_ - used_) return fits_ = false;
        std::memcpy(text_ + used_, piece, length);
        used_ += length;
        text_[used_] = '\0';
        return true;
    }
    bool append(const char* piece) { return append(piece, std::strlen(piece)); }
    bool fits() const { return fits_; }

private:
    char* text_;
    std::size_t room_;
    std::size_t used_ = 0;
    bool fits_ = true;
};

// Writes rendered text to standard output as a terminated text would print: up to its
// first NUL character. Remembers whether a newline went out.
class ConsoleTextSink final : public platform::TextSink {
public:
    void put(const char* text, std::size_t length) override {
        if (ended_) return;
        const void* nul = std::memchr(text, '\0', length);
        if (nul) {
            length = static_cast<std::size_t>(static_cast<const char*>(nul) - text);
            ended_ = true;
        }
        if (std::memchr(text, '\n', length)) newline_ = true;
        platform::write_bytes(text, length);
    }
    bool wrote_newline() const { return newline_; }

private:
    bool ended_ = false;
    bool newline_ = false;
};

void refuse() { platform::write_line("vpr ERROR"); }

// A non-empty label goes before the value as "label = ".
void write_label(const char* label) {
    if (!*label) return;
    platform::write_text(label);
    platform::write_text(" = ");
}

// "%.", the count, "l" for a double, the letter: the format of one decimals count.
void decimals_format(TextBuilder& format, int count, std::int8_t code, char letter) {
    char digits[3];
    count_digits(count, digits);
    format.append("%.");
    format.append(digits);
    if (code == T_DOUBLE) format.append("l");
    format.append(&letter, 1);
}

}  // namespace

std::int8_t classify(const char* spec) { return code_of(spec ? spec : ""); }

const char* conversion_letter(const char* spec) { return std::strpbrk(spec, "eEfFgG"); }

bool holds(const char* text, char c) { return std::strchr(text, c) != nullptr; }

void count_digits(int count, char (&digits)[3]) {
    if (count >= 10) {
        digits[0] = static_cast<char>('0' + count / 10);
        digits[1] = static_cast<char>('0' + count % 10);
        digits[2] = '\0';
    } else {
        digits[0] = static_cast<char>('0' + count);
        digits[1] = '\0';
    }
}

std::int8_t cf(const char* spec) {
    std::int8_t code = classify(spec);
    if (code < 0) platform::write_line("cf ERROR");
    return code;
}

std::int16_t ndp(const void* value, const char* spec) {
    if (!value || !spec) return 0;
    std::int8_t code = classify(spec);
    if (code != T_FLOAT && code != T_DOUBLE) return 0;
    char letter = *conversion_letter(spec);
    float single = code == T_FLOAT ? load<float>(value) : 0.0f;
    double real = code == T_FLOAT ? static_cast<double>(single) : load<double>(value);
    platform::FormatArg arg = platform::double_arg(real);
    for (int count = 0; count <= 9; ++count) {
        char format[8];
        TextBuilder builder(format, sizeof format);
        decimals_format(builder, count, code, letter);
        char candidate[kCandidateRoom + 1];
        platform::format_text(candidate, sizeof candidate, format, &arg, 1);
        double back = 0.0;
        platform::scan_double(candidate, back);
        // A float is compared at its own precision: the text read back is narrowed first.
        double difference = code == T_FLOAT
                                ? static_cast<double>(single) -
                                      static_cast<double>(static_cast<float>(back))
                                : real - back;
        // Not "below the threshold" but "not at or above it", so that a NaN ends the search.
        if (!(std::fabs(difference) >= kReproductionThreshold)) return static_cast<std::int16_t>(count);
    }
    return 10;
}

void vpr(const char* label, const void* value, const char* spec) {
    if (!label) label = "";
    if (!spec) spec = "";
    // Classify: an unknown spec is reported by cf, then here.
    std::int8_t code = cf(spec);
    if (code < T_CHAR || code > T_DOUBLE || !value) return refuse();

    // Build the working format: the spec itself when it holds "%", else "%" and the spec;
    // a floating spec without "%" is rebuilt with the decimals that ndp finds.
    char format[kEngineeringFormatRoom + 1];
    TextBuilder builder(format, kFormatRoom + 1);
    bool floating = code == T_FLOAT || code == T_DOUBLE;
    if (holds(spec, '%')) {
        builder.append(spec);
    } else if (floating) {
        const char* letter = conversion_letter(spec);
        decimals_format(builder, ndp(value, spec), code, *letter);
        builder.append(letter + 1);
    } else {
        builder.append("%");
        builder.append(spec);
    }
    if (!builder.fits()) return refuse();

    // Validate: exactly one conversion that takes this type's argument, with fields that
    // fit the working text. Nothing reaches the formatter before this holds.
    platform::FormatArg arg = argument_for(code, value);
    platform::FormatCheck check = platform::check_format(format, &arg, 1);
    if (!check.valid || check.widest_field > kSpecFieldMax) return refuse();
    bool spec_newline = holds(spec, '\n');

    // Characters, texts and short integers are printed as rendered, straight to the output:
    // a caller's text can be longer than any working array.
    if (code <= T_USHORT) {
        write_label(label);
        ConsoleTextSink sink;
        platform::format_to(sink, format, &arg, 1);
        if (spec_newline && !sink.wrote_newline()) platform::write_text("\n");
        return;
    }

    // First rendering into the working text, which has room for the longest one.
    char text[kWorkingTextRoom + 1];
    platform::Span number;
    long length = platform::format_text(text, sizeof text, format, &arg, 1, &number);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof text) return refuse();

    // A floating value whose first rendering shows an "e" or "E" anywhere, in the number
    // or in the trailing text, is rendered anew in engineering notation.
    if (floating && (holds(text, 'e') || holds(text, 'E'))) {
        const char* trailing = conversion_letter(spec) + 1;
        if (!engineering_notation(code, value, trailing, format, sizeof format, text, sizeof text,
                                  number))
            return refuse();
    }
    // Integers and floating values get commas in the integer part of the number alone.
    group_digits(text, sizeof text, number);

    write_label(label);
    platform::write_text(text);
    if (spec_newline && !holds(text, '\n')) platform::write_text("\n");
}

}  // namespace valueio
