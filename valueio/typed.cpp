// SPDX-License-Identifier: MIT
// The typed routines: the variable's own type is checked against the spec before the
// untyped routine is handed its address.
#include "valueio/input.h"
#include "valueio/render.h"
#include "valueio/valueio.h"

namespace valueio {
namespace {

template <typename T>
void typed_vin(const char* prompt, T& dest, const char* spec, double def, const char* unit) {
    if (!spec || !spec_matches<T>(spec))
        return detail::refuse_input(prompt, code_of(spec ? spec : ""));
    vin(prompt, static_cast<void*>(&dest), spec, def, unit);
}

template <typename T>
void typed_vpr(const char* label, const T& value, const char* spec) {
    if (!spec || !spec_matches<T>(spec)) return detail::refuse_output(code_of(spec ? spec : ""));
    vpr(label, static_cast<const void*>(&value), spec);
}

}  // namespace

void vin(const char* prompt, char& dest, const char* spec, double def, const char* unit) {
    typed_vin(prompt, dest, spec, def, unit);
}
void vin(const char* prompt, std::int16_t& dest, const char* spec, double def, const char* unit) {
    typed_vin(prompt, dest, spec, def, unit);
}
void vin(const char* prompt, std::uint16_t& dest, const char* spec, double def, const char* unit) {
    typed_vin(prompt, dest, spec, def, unit);
}
void vin(const char* prompt, std::int32_t& dest, const char* spec, double def, const char* unit) {
    typed_vin(prompt, dest, spec, def, unit);
}
void vin(const char* prompt, std::uint32_t& dest, const char* spec, double def, const char* unit) {
    typed_vin(prompt, dest, spec, def, unit);
}
void vin(const char* prompt, float& dest, const char* spec, double def, const char* unit) {
    typed_vin(prompt, dest, spec, def, unit);
}
void vin(const char* prompt, double& dest, const char* spec, double def, const char* unit) {
    typed_vin(prompt, dest, spec, def, unit);
}

void vpr(const char* label, const char& value, const char* spec) { typed_vpr(label, value, spec); }
void vpr(const char* label, const std::int16_t& value, const char* spec) {
    typed_vpr(label, value, spec);
}
void vpr(const char* label, const std::uint16_t& value, const char* spec) {
    typed_vpr(label, value, spec);
}
void vpr(const char* label, const std::int32_t& value, const char* spec) {
    typed_vpr(label, value, spec);
}
void vpr(const char* label, const std::uint32_t& value, const char* spec) {
    typed_vpr(label, value, spec);
}
void vpr(const char* label, const float& value, const char* spec) { typed_vpr(label, value, spec); }
void vpr(const char* label, const double& value, const char* spec) {
    typed_vpr(label, value, spec);
}

void vin_text(const char* prompt, char* text, const char* spec, double def, const char* unit) {
    if (!spec || !spec_matches<char*>(spec))
        return detail::refuse_input(prompt, code_of(spec ? spec : ""));
    vin(prompt, static_cast<void*>(text), spec, def, unit);
}

void vpr_text(const char* label, const char* text, const char* spec) {
    if (!spec || !spec_matches<char*>(spec))
        return detail::refuse_output(code_of(spec ? spec : ""));
    vpr(label, static_cast<const void*>(text), spec);
}

}  // namespace valueio
