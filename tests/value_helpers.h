// SPDX-License-Identifier: MIT
// Test helpers of the module's suites: a value of any type code, what vpr prints for it,
// and one call of vin with a given standard input.
#ifndef TESTS_VALUE_HELPERS_H
#define TESTS_VALUE_HELPERS_H

#include <cstdint>
#include <cstring>
#include <string>

#include "console_capture.h"
#include "valueio/valueio.h"

// A value of any type code, with the address that the module is handed.
struct Value {
    union {
        char character;
        const char* text;
        std::int16_t int16;
        std::uint16_t uint16;
        std::int32_t int32;
        std::uint32_t uint32;
        float single;
        double real;
    };
    bool is_text = false;
    const void* address() const { return is_text ? static_cast<const void*>(text) : this; }
};
inline Value chr(char v) {
    Value x;
    x.character = v;
    return x;
}
inline Value txt(const char* v) {
    Value x;
    x.text = v;
    x.is_text = true;
    return x;
}
inline Value i16(std::int16_t v) {
    Value x;
    x.int16 = v;
    return x;
}
inline Value u16(std::uint16_t v) {
    Value x;
    x.uint16 = v;
    return x;
}
inline Value i32(std::int32_t v) {
    Value x;
    x.int32 = v;
    return x;
}
inline Value u32(std::uint32_t v) {
    Value x;
    x.uint32 = v;
    return x;
}
inline Value flt(float v) {
    Value x;
    x.single = v;
    return x;
}
inline Value dbl(double v) {
    Value x;
    x.real = v;
    return x;
}
// A double given by its bits.
inline Value bits(std::uint64_t v) {
    Value x;
    std::memcpy(&x.real, &v, sizeof x.real);
    return x;
}

// A float given by its bits.
inline Value float_bits(std::uint32_t v) {
    Value x;
    std::memcpy(&x.single, &v, sizeof x.single);
    return x;
}

inline std::string printed(const char* label, const Value& value, const char* spec) {
    StdoutCapture capture;
    valueio::vpr(label, value.address(), spec);
    return capture.text();
}

// One call of vin with the given standard input; the destination starts as initial.
template <typename T>
struct Asked {
    std::string output;
    T value;
};
template <typename T>
Asked<T> ask(const char* prompt, const char* spec, double def, const char* unit,
             const std::string& input, T initial = T{}) {
    feed_stdin(input);
    Asked<T> result{"", initial};
    StdoutCapture capture;
    valueio::vin(prompt, &result.value, spec, def, unit);
    result.output = capture.text();
    return result;
}

#endif
