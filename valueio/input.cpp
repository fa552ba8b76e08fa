// SPDX-License-Identifier: MIT
// Prompted input of one value with a default.
#include "valueio/input.h"

#include <cmath>
#include <cstring>

#include "textcore/console.h"
#include "textcore/fpenv.h"
#include "valueio/classify.h"
#include "valueio/numscan.h"
#include "valueio/render.h"
#include "valueio/valueio.h"

namespace valueio {
namespace detail {
namespace {

// One value of any of the types that the codes name; every member starts at its address.
union Value {
    char character;
    std::uint8_t bits8;
    std::uint16_t bits16;
    std::uint32_t bits32;
    float single;
    double real;
};

// The default cut toward zero to a 64-bit integer; a default beyond that range is held at
// its nearest end, and a NaN becomes 0, so that the conversion is always defined.
std::uint64_t truncated(double def) {
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (std::isnan(def)) return 0;
    if (def >= kTwoTo63) return static_cast<std::uint64_t>(INT64_MAX);
    if (def < -kTwoTo63) return static_cast<std::uint64_t>(INT64_MIN);
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(def));
}

// The nearest float; beyond the float range (by more than half a step) an infinity.
float nearest_single(double def) {
    constexpr double kSingleRoundingLimit = 0x1.ffffffp127;
    if (std::fabs(def) >= kSingleRoundingLimit) return def > 0 ? INFINITY : -INFINITY;
    return static_cast<float>(def);
}

// An integer's low-order bits at the width of the type.
Value from_bits(const TypeCode& type, std::uint64_t bits) {
    Value v{};
    if (type.width == 1) v.bits8 = static_cast<std::uint8_t>(bits);
    else if (type.width == 2) v.bits16 = static_cast<std::uint16_t>(bits);
    else v.bits32 = static_cast<std::uint32_t>(bits);
    return v;
}

Value converted_default(const TypeCode& type, double def) {
    Value v{};
    if (type.storage != Storage::Floating) v = from_bits(type, truncated(def));
    else if (type.width == 4) v.single = nearest_single(def);
    else v.real = def;
    return v;
}

// Converts the answer line by the type's scan conversion; false when it yields no value.
bool scan_answer(const TypeCode& type, const char* line, Value& v) {
    if (line[0] == '\0') return false;  // an empty line, for every type
    switch (type.storage) {
    case Storage::Character: v.character = line[0]; return true;
    case Storage::Signed: {
        long long n;
        if (!detail::scan(line, type.scan, n)) return false;
        v = from_bits(type, static_cast<std::uint64_t>(n));
        return true;
    }
    case Storage::Unsigned: {
        unsigned long long n;
        if (!detail::scan(line, type.scan, n)) return false;
        v = from_bits(type, n);
        return true;
    }
    case Storage::Floating:
        return type.width == 4 ? detail::scan_floating(line, v.single)
                               : detail::scan_floating(line, v.real);
    case Storage::Text: break;
    }
    return false;
}

// The question as it stands: what its prompt line shows.
struct Question {
    const char* prompt;
    const char* spec;
    const char* unit;
    const char* text;        // a text's default, for T_STR
    const Value* fallback;   // the converted default, for every other code
    const SpecCheck* check;  // the spec's, as vin made it
};

// Writes the prompt line: "prompt [", the default, " unit] ? ".
void show(const void* context, textcore::ConsoleBuffer& out) {
    const Question& q = *static_cast<const Question*>(context);
    out.put(q.prompt);
    out.put(" [");
    if (q.text) {
        // A text: the destination's own text is the default, and the unit is not shown.
        out.put(q.text);
    } else {
        // The default as vpr shows it, by vpr's own route.
        render(out, "", q.fallback, q.spec, *q.check);
        if (*q.unit) {
            out.put(" ");
            out.put(q.unit);
        }
    }
    out.put("] ? ");
}

}  // namespace

void refuse_input(const char* prompt, std::int8_t code) {
    textcore::ConsoleBuffer out;
    out.put(prompt ? prompt : "");
    out.put(" [");
    if (code < 0) out.put(kClassifyError);
    out.put("VIN ERROR\n");
}

// The prompt, the line, the scan: docs/design.md, "How vin reads".
void read_value(const char* prompt, void* dest, const char* spec, double def, const char* unit,
                const SpecCheck& check) {
    // The default's conversion, its rendering and the reading of the answer are the
    // module's own arithmetic: the number reader reaches the C library only where there
    // is no floating from_chars, and then under a scope of its own.
    textcore::ArithmeticScope scope;
    if (!prompt) prompt = "";
    if (!unit) unit = "";
    // A spec that vpr would refuse is refused before anything is read.
    if (!check.usable || !dest) return detail::refuse_input(prompt, check.code);
    const detail::TypeCode& type = detail::kTypeCodes[check.code];

    bool text = type.storage == detail::Storage::Text;
    detail::Value fallback = detail::converted_default(type, def);
    detail::Question question{
        prompt, spec, unit, text ? static_cast<const char*>(dest) : nullptr, &fallback, &check};

    // The prompt, then one line; a line that yields no value leaves the default.
    char answer[kTextRoom];
    textcore::PromptWriter writer{detail::show, &question};
    bool read = textcore::read_line(answer, sizeof answer, &writer);
    if (text) {
        if (read && answer[0] != '\0') std::memcpy(dest, answer, std::strlen(answer) + 1);
        return;
    }
    detail::Value scanned{};
    bool yielded = detail::scan_answer(type, answer, scanned);
    std::memcpy(dest, yielded ? &scanned : &fallback, type.width);
}

}  // namespace detail

void vin(const char* prompt, void* dest, const char* spec, double def, const char* unit) {
    if (!spec) spec = "";
    detail::read_value(prompt, dest, spec, def, unit, detail::check_spec(spec));
}

}  // namespace valueio
