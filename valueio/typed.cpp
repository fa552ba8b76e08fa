// SPDX-License-Identifier: MIT
// The typed routines: the variable's own type is checked against the spec before the
// untyped routine is handed its address.
#include "valueio/input.h"
#include "valueio/render.h"
#include "valueio/valueio.h"

namespace valueio {

template <typename T>
void vin_value(const char* prompt, T& dest, const char* spec, double def, const char* unit) {
    if (!spec || !spec_matches<T>(spec))
        return detail::refuse_input(prompt, code_of(spec ? spec : ""));
    vin(prompt, static_cast<void*>(&dest), spec, def, unit);
}

template <typename T>
void vpr_value(const char* label, const T& value, const char* spec) {
    if (!spec || !spec_matches<T>(spec)) return detail::refuse_output(code_of(spec ? spec : ""));
    vpr(label, static_cast<const void*>(&value), spec);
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
