// Prompted input of one value with a default.
#include <cmath>
#include <cstring>

#include "platform/console.h"
#include "platform/numscan.h"
#include "valueio/spectext.h"
#include "valueio/valueio.h"

namespace valueio {
namespace {

// An answer holds at most 39 characters.
constexpr std::size_t kAnswerRoom = 40;

// One value of any of the types that the codes name; every member starts at its address.
union Value {
    char character;
    std::int16_t int16;
    std::uint16_t uint16;
    std::int32_t int32;
    std::uint32_t uint32;
    float single;
    double real;
};

std::size_t width_of(std::int8_t code) {
    switch (code) {
    case T_CHAR: return sizeof(char);
    case T_SHORT: case T_USHORT: case T_INT: case T_UINT: return sizeof(std::int16_t);
    case T_LONG: case T_ULONG: return sizeof(std::int32_t);
    case T_FLOAT: return sizeof(float);
    default: return sizeof(double);
    }
}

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

// An integer's low-order bits at the width of the code.
Value from_bits(std::int8_t code, std::uint64_t bits) {
    Value v{};
    switch (code) {
    case T_CHAR: v.character = static_cast<char>(static_cast<std::uint8_t>(bits)); break;
    case T_SHORT: case T_INT: v.int16 = static_cast<std::int16_t>(static_cast<std::uint16_t>(bits)); break;
    case T_USHORT: case T_UINT: v.uint16 = static_cast<std::uint16_t>(bits); break;
    case T_LONG: v.int32 = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); break;
    default: v.uint32 = static_cast<std::uint32_t>(bits); break;
    }
    return v;
}

Value converted_default(std::int8_t code, double def) {
    Value v{};
    if (code == T_FLOAT) v.single = nearest_single(def);
    else if (code == T_DOUBLE) v.real = def;
    else v = from_bits(code, truncated(def));
    return v;
}

// Converts the answer line as the code's scan format does; false when it yields no value.
bool scan_answer(std::int8_t code, const char* line, Value& v) {
    switch (code) {
    case T_CHAR:
        v.character = line[0];
        return line[0] != '\0';
    case T_SHORT: case T_INT: case T_LONG: {
        long long n;
        if (!platform::scan_signed(line, n)) return false;
        v = from_bits(code, static_cast<std::uint64_t>(n));
        return true;
    }
    case T_USHORT: case T_UINT: case T_ULONG: {
        unsigned long long n;
        if (!platform::scan_unsigned(line, n)) return false;
        v = from_bits(code, n);
        return true;
    }
    case T_FLOAT:
        return platform::scan_float(line, v.single);
    default:
        return platform::scan_double(line, v.real);
    }
}

}  // namespace

void vin(const char* prompt, void* dest, const char* spec, double def, const char* unit) {
    if (!prompt) prompt = "";
    if (!spec) spec = "";
    if (!unit) unit = "";
    platform::write_text(prompt);
    platform::write_text(" [");
    std::int8_t code = cf(spec);
    if (code < T_CHAR || code > T_DOUBLE || !dest) {
        platform::write_line("VIN ERROR");
        return;
    }
    char answer[kAnswerRoom];

    // A text: the destination's own text is the default, and the unit is not shown.
    if (code == T_STR) {
        char* text = static_cast<char*>(dest);
        platform::write_text(text);
        platform::write_text("] ? ");
        if (platform::read_line(answer, sizeof answer) && answer[0] != '\0')
            std::memcpy(text, answer, std::strlen(answer) + 1);
        return;
    }

    // The default in the destination's type, shown as vpr renders it, then the unit.
    Value fallback = converted_default(code, def);
    vpr("", &fallback, spec);
    if (*unit) {
        platform::write_text(" ");
        platform::write_text(unit);
    }
    platform::write_text("] ? ");

    // One line; a line that yields no value leaves the default.
    Value scanned{};
    platform::read_line(answer, sizeof answer);
    const Value& stored = scan_answer(code, answer, scanned) ? scanned : fallback;
    std::memcpy(dest, &stored, width_of(code));
}

}  // namespace valueio
