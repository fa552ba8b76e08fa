// SPDX-License-Identifier: MIT
// What cf prints for a spec it cannot classify.
#ifndef VALUEIO_CLASSIFY_H
#define VALUEIO_CLASSIFY_H

namespace valueio::detail {

// The line that cf prints for a spec it cannot classify; vpr and vin print it too.
inline constexpr char kClassifyError[] = "cf ERROR\n";

}  // namespace valueio::detail

#endif
