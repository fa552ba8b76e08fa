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

bool finite_value(std::int8_t code, const void* value) {
    return code == T_FLOAT ? std::isfinite(load<float>(value)) : std::isfinite(load<double>(value));
}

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

// 10 to the power k, exact for |k| up to 22.
double power_of_ten(int k) {
    static constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (k >= 0 && k <= 22) return kExact[k];
    if (k < 0 && k >= -22) return 1.0 / kExact[-k];
    return std::pow(10.0, k);
}

// Foretells, without rendering, the outcome of a count's trial where that is certain:
// - a fixed rendering that rounds to zero reads back as zero, so the difference is the
//   value itself;
// - a value that lies so far from every number of that many decimals (or significant
//   digits) that no rounding of the text, of its reading back or of the subtraction can
//   bring the difference below the threshold fails.
// Every other count is left to its trial, so that ndp finds the count the trials alone
// would find.
class TrialForecast {
public:
    enum Outcome { kFails, kPasses, kUnknown };

    TrialForecast(double v, char letter, bool single)
        : magnitude_(std::fabs(v)),
          fixed_(letter == 'f' || letter == 'F'),
          significant_(letter == 'g' || letter == 'G'),
          // What the estimate, the reading back and, for a float, the narrowing may be off
          // by, relative to the value and the grid's step: generously above the bounds.
          slack_(single ? 1.2e-7 : 1e-15) {
        usable_ = std::isfinite(magnitude_) && magnitude_ > 0;
        if (!usable_ || fixed_) return;
        // The decimal exponent; left undecided (and no count judged) right at a power of ten.
        usable_ = magnitude_ > 1e-290 && magnitude_ < 1e290;
        if (!usable_) return;
        exponent_ = static_cast<int>(std::floor(std::log10(magnitude_)));
        if (magnitude_ < power_of_ten(exponent_)) --exponent_;
        if (magnitude_ >= power_of_ten(exponent_ + 1)) ++exponent_;
        double lower = magnitude_ / power_of_ten(exponent_);
        usable_ = lower > 1 + 1e-12 && lower < 10 * (1 - 1e-12);
    }

    Outcome trial(int count) const {
        if (!usable_) return kUnknown;
        if (fixed_ && magnitude_ < 0.5 * power_of_ten(-count) * (1 - 1e-15))
            return magnitude_ >= kReproductionThreshold ? kFails : kPasses;
        // The grid of the rendering: 10^-count for f; count (or, for g, at least one)
        // significant digits from the exponent for e and g.
        int scale = fixed_ ? count : (significant_ ? (count > 1 ? count : 1) - 1 : count) - exponent_;
        if (scale > 300 || scale < -300) return kUnknown;
        // A division by an exact power is one rounding; a product with 10^-k would be two.
        double scaled = scale < 0 && scale >= -22 ? magnitude_ / power_of_ten(-scale)
                                                  : magnitude_ * power_of_ten(scale);
        if (!std::isfinite(scaled)) return kUnknown;
        // The distance to the nearest grid point, whatever the rounding mode.
        double fraction = scaled - std::floor(scaled);
        double step = power_of_ten(-scale);
        double distance = (fraction < 0.5 ? fraction : 1 - fraction) * step;
        bool hopeless =
            distance >= kReproductionThreshold * (1 + 1e-12) + (magnitude_ + step) * slack_;
        return hopeless ? kFails : kUnknown;
    }

private:
    double magnitude_;
    bool fixed_;
    bool significant_;
    double slack_;
    bool usable_ = false;
    int exponent_ = 0;
};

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
    TrialForecast forecast(real, letter, code == T_FLOAT);
    for (int count = 0; count <= 9; ++count) {
        TrialForecast::Outcome foretold = forecast.trial(count);
        if (foretold == TrialForecast::kFails) continue;
        if (foretold == TrialForecast::kPasses) return static_cast<std::int16_t>(count);
        // One trial: the value rendered at this count, read back.
        char candidate[kCandidateRoom + 1];
        platform::format_floating(candidate, sizeof candidate, real, letter, count);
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
    const char* letter = floating ? conversion_letter(spec) : nullptr;
    bool exponent_certain = false;
    if (holds(spec, '%')) {
        builder.append(spec);
    } else if (floating) {
        // A finite value rendered with e or E always shows its exponent, so its first
        // rendering would only be discarded for the engineering one: the decimals search
        // for it is skipped. The format must fit with any count, 10 included.
        exponent_certain = (*letter == 'e' || *letter == 'E') && finite_value(code, value) &&
                           std::strlen(letter + 1) + std::strlen("%.10le") <= kFormatRoom;
        decimals_format(builder, exponent_certain ? 10 : ndp(value, spec), code, *letter);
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
    platform::Span number{0, 0};
    if (!exponent_certain) {
        long length = platform::format_text(text, sizeof text, format, &arg, 1, &number);
        if (length < 0 || static_cast<std::size_t>(length) >= sizeof text) return refuse();
    }

    // A floating value whose first rendering shows an "e" or "E" anywhere, in the number
    // or in the trailing text, is rendered anew in engineering notation.
    if (exponent_certain || (floating && (holds(text, 'e') || holds(text, 'E')))) {
        if (!engineering_notation(code, value, letter + 1, format, sizeof format, text, sizeof text,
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
