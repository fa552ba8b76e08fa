// SPDX-License-Identifier: MIT
// The typed routines: the spec is checked once, against the variable's own type too, and
// the value printed or read with that check. A spec they refuse prints the fixed refusal of
// vin or vpr and, on standard error, one line for the programmer that names the spec, the
// variable's type and the spec to use instead.
#include "textcore/console.h"
#include "valueio/input.h"
#include "valueio/render.h"
#include "valueio/text_builder.h"
#include "valueio/valueio.h"

namespace valueio {
namespace {

// The words for the type of each type code, in code order: the type as a spec names it,
// a variable of it, and the spec for that variable.
struct TypeWords {
    const char* type;
    const char* variable;
    const char* spec;
};
// clang-format off
constexpr TypeWords kTypeWords[] = {
    {"char",          "a char",                "c"},
    {"a text",        "a text",                "s"},
    {"std::int16_t",  "a 16-bit int",          "d"},
    {"std::uint16_t", "a 16-bit unsigned int", "u"},
    {"std::int16_t",  "a 16-bit int",          "d"},
    {"std::uint16_t", "a 16-bit unsigned int", "u"},
    {"std::int32_t",  "a 32-bit int",          "ld"},
    {"std::uint32_t", "a 32-bit unsigned int", "lu"},
    {"float",         "a float",               "f"},
    {"double",        "a double",              "lf"},
};
// clang-format on
static_assert(sizeof kTypeWords / sizeof kTypeWords[0] == detail::kCodeCount);

// The words of the first type code held in a T.
template <typename T>
const TypeWords& words_of_variable() {
    std::int8_t code = 0;
    while (!detail::holds<T>(code)) ++code;
    return kTypeWords[code];
}

// The spec in double quotes, as C would write it: a newline as \n, another control
// character as \x and two hexadecimal digits; a spec longer than 40 characters is cut.
void append_quoted(detail::TextBuilder& line, const char* spec) {
    constexpr std::size_t kShown = 40;
    line.append("\"");
    std::size_t i = 0;
    for (; spec[i] && i < kShown; ++i) {
        unsigned char c = static_cast<unsigned char>(spec[i]);
        if (c == '\n') {
            line.append("\\n");
        } else if (c < 0x20 || c == 0x7f) {
            const char hex[] = "0123456789abcdef";
            char escaped[] = {'\\', 'x', hex[c >> 4], hex[c & 15]};
            line.append(escaped, sizeof escaped);
        } else {
            line.append(&spec[i], 1);
        }
    }
    line.append(spec[i] ? "\"..." : "\"");
}

// Writes the line that explains a refusal of spec for a variable whose words are given;
// letter, when not null, is the letter around the conversion that changed the spec's type
// where the conversion alone would have fitted the variable.
void explain(const char* spec, const TypeWords& variable, const char* letter) {
    char text[192];
    detail::TextBuilder line(text, sizeof text);
    line.append("valueio: ");
    if (!spec) {
        line.append("a null spec");
    } else {
        append_quoted(line, spec);
        detail::SpecCheck check = detail::check_spec(spec);
        if (check.code < 0) line.append(" names no type");
        else if (!check.usable) line.append(" is refused for every variable");
        else {
            line.append(" is for ");
            line.append(kTypeWords[check.code].type);
        }
        if (letter) {
            // The unit that holds the letter: its run of characters without blanks.
            std::size_t at = static_cast<std::size_t>(letter - spec);
            std::size_t begin = at, end = at;
            while (begin > 0 && spec[begin - 1] != ' ' && spec[begin - 1] != '%') --begin;
            while (spec[end] && spec[end] != ' ' && spec[end] != '\n' && spec[end] != '%') ++end;
            line.append(", by the ");
            line.append(&spec[at], 1);
            line.append(" of ");
            line.append(&spec[begin], end - begin);
        }
    }
    line.append("; for ");
    line.append(variable.variable);
    line.append(" use \"");
    line.append(variable.spec);
    line.append(letter ? "\" and keep units out of the spec (vin takes them as its unit argument)"
                       : "\"");
    textcore::write_error_line(text);
}

template <typename T>
void explain_refusal(const char* spec) {
    const char* letter = nullptr;
    if (spec) {
        detail::ConversionAlone alone = detail::conversion_alone(spec);
        if (spec[alone.changed_by] && detail::holds<T>(alone.code))
            letter = spec + alone.changed_by;
    }
    explain(spec, words_of_variable<T>(), letter);
}

// The check of a spec, made once: unusable when the spec is null or does not name T.
template <typename T>
detail::SpecCheck check_for(const char* spec) {
    detail::SpecCheck check = detail::check_spec(spec ? spec : "");
    if (!spec || !detail::holds<T>(check.code)) check.usable = false;
    return check;
}

// Reads a value of type T into dest with that one check.
template <typename T>
void read_checked(const char* prompt, void* dest, const char* spec, double def, const char* unit) {
    detail::SpecCheck check = check_for<T>(spec);
    if (!check.usable) {
        detail::refuse_input(prompt, check.code);
        return explain_refusal<T>(spec);
    }
    detail::read_value(prompt, dest, spec, def, unit, check);
}

// Prints a value of type T at address with that one check.
template <typename T>
void print_checked(const char* label, const void* address, const char* spec) {
    detail::SpecCheck check = check_for<T>(spec);
    if (!check.usable) {
        detail::refuse_output(check.code);
        return explain_refusal<T>(spec);
    }
    detail::print(label, address, spec, check);
}

}  // namespace

template <typename T>
void vin_value(const char* prompt, T& dest, const char* spec, double def, const char* unit) {
    read_checked<T>(prompt, &dest, spec, def, unit);
}

template <typename T>
void vpr_value(const char* label, const T& value, const char* spec) {
    print_checked<T>(label, &value, spec);
}

void vin_checked(const char* prompt, void* dest, const char* spec, double def, const char* unit,
                 const detail::SpecCheck& check) {
    detail::read_value(prompt, dest, spec, def, unit, check);
}

void vpr_checked(const char* label, const void* value, const char* spec,
                 const detail::SpecCheck& check) {
    detail::print(label, value, spec, check);
}

// The types that the type codes name.
template void vin_value(const char*, char&, const char*, double, const char*);
template void vin_value(const char*, std::int16_t&, const char*, double, const char*);
template void vin_value(const char*, std::uint16_t&, const char*, double, const char*);
template void vin_value(const char*, std::int32_t&, const char*, double, const char*);
template void vin_value(const char*, std::uint32_t&, const char*, double, const char*);
template void vin_value(const char*, float&, const char*, double, const char*);
template void vin_value(const char*, double&, const char*, double, const char*);
template void vpr_value(const char*, const char&, const char*);
template void vpr_value(const char*, const std::int16_t&, const char*);
template void vpr_value(const char*, const std::uint16_t&, const char*);
template void vpr_value(const char*, const std::int32_t&, const char*);
template void vpr_value(const char*, const std::uint32_t&, const char*);
template void vpr_value(const char*, const float&, const char*);
template void vpr_value(const char*, const double&, const char*);

void vin_text(const char* prompt, char* text, const char* spec, double def, const char* unit) {
    read_checked<char*>(prompt, text, spec, def, unit);
}

void vpr_text(const char* label, const char* text, const char* spec) {
    print_checked<char*>(label, text, spec);
}

}  // namespace valueio
