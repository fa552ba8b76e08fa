// SPDX-License-Identifier: MIT
// A caller's value, read through the untyped reference that the module is handed.
#ifndef VALUEIO_LOAD_H
#define VALUEIO_LOAD_H

#include <cstring>

namespace valueio::detail {

// The value of type T at value, which need not be aligned for T.
template <typename T>
T load(const void* value) {
    T v;
    std::memcpy(&v, value, sizeof v);
    return v;
}

// A caller's floating value: a float, widened, when single, else a double.
inline double load_real(const void* value, bool single) {
    return single ? static_cast<double>(load<float>(value)) : load<double>(value);
}

}  // namespace valueio::detail

#endif
