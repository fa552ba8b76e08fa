// SPDX-License-Identifier: MIT
// The machinery of the typed calls of valueio.h: the spec they take (SpecFor), what they
// accept as a variable, and the library's out-of-line halves. Included by valueio.h
// before its calls; not for direct use.
#ifndef VALUEIO_DETAIL_TYPED_CALLS_H
#define VALUEIO_DETAIL_TYPED_CALLS_H

#include <cstddef>
#include <type_traits>

#include "valueio/export.h"

// Where the compiler has consteval (C++20), a literal spec of a typed call is checked while
// compiling.
#if defined(__cpp_consteval) || \
    (defined(__clang__) && __clang_major__ >= 14 && __cplusplus >= 202002L)
#define VALUEIO_CHECKED_SPECS 1  // clang 14 to 16 have consteval but do not announce it
#else
#define VALUEIO_CHECKED_SPECS 0
#endif

namespace valueio {

// A spec for a typed call that is checked when the call runs (runtime_spec makes one).
struct RuntimeSpec {
    const char* text;
    constexpr operator const char*() const { return text; }  // for the text calls
};

namespace detail {
// Defined in detail/spec_check.h, with SpecCheck, what check_spec finds. SpecFor<T> names
// SpecCheck through T, as DeferredSpecCheck<T>::type, so that it need only be complete
// where a typed call is made.
template <typename T>
constexpr bool typed_variable();
template <typename T>
constexpr void expect_typed_variable();
struct SpecCheck;
template <typename T>
struct DeferredSpecCheck {
    using type = SpecCheck;
};

// What the check while compiling takes: a literal, an array or a pointer to characters.
template <typename Spec>
constexpr bool is_spec_text =
    std::is_convertible_v<const Spec&, const char*> && !std::is_same_v<Spec, RuntimeSpec>;
}  // namespace detail

// The spec of a typed call for a variable of type T.
template <typename T>
class SpecFor {
public:
#if VALUEIO_CHECKED_SPECS
    // Refuses, while compiling, a literal spec that does not fit the variable, and keeps
    // the check of one that fits for the call. Taken by reference, so that a spec held in
    // a variable is read inside the check, whose error then names runtime_spec.
    template <typename Spec, std::enable_if_t<detail::is_spec_text<Spec>, int> = 0>
    consteval SpecFor(const Spec& spec);
    // The check made while compiling; null for a spec known only at run time.
    constexpr const typename detail::DeferredSpecCheck<T>::type* check() const {
        return checked_ ? &check_ : nullptr;
    }
#else
    constexpr SpecFor(const char* spec) : text_(spec) {}
#endif
    constexpr SpecFor(RuntimeSpec spec) : text_(spec.text) {}
    constexpr const char* text() const { return text_; }

private:
    const char* text_;
#if VALUEIO_CHECKED_SPECS
    typename detail::DeferredSpecCheck<T>::type check_{};
    bool checked_ = false;
#endif
};

namespace detail {

// What the typed templates take: not a pointer, an array or nullptr, which go to the
// untyped calls and the text calls.
template <typename T>
constexpr bool is_variable =
    !std::is_pointer_v<T> && !std::is_array_v<T> && !std::is_null_pointer_v<T>;
// std::type_identity_t of C++20: a parameter of type type_identity_t<X> takes no part in
// deducing a template's arguments, so that a typed call's T is deduced from the variable
// alone and its spec converts to SpecFor<T>.
template <typename T>
struct type_identity {
    using type = T;
};
template <typename T>
using type_identity_t = typename type_identity<T>::type;

}  // namespace detail

// The out-of-line halves of the typed calls, which check the spec when the call runs and
// explain a refusal on standard error, for the seven types that the type codes name and
// for texts.
template <typename T>
VALUEIO_EXPORT void vin_value(const char* prompt, T& dest, const char* spec, double def,
                              const char* unit);
template <typename T>
VALUEIO_EXPORT void vpr_value(const char* label, const T& value, const char* spec);
VALUEIO_EXPORT void vin_text(const char* prompt, char* text, const char* spec, double def,
                             const char* unit);
VALUEIO_EXPORT void vpr_text(const char* label, const char* text, const char* spec);
// Typed calls whose spec was checked while compiling, made with that check.
VALUEIO_EXPORT void vin_checked(const char* prompt, void* dest, const char* spec, double def,
                                const char* unit, const detail::SpecCheck& check);
VALUEIO_EXPORT void vpr_checked(const char* label, const void* value, const char* spec,
                                const detail::SpecCheck& check);

}  // namespace valueio

#endif
