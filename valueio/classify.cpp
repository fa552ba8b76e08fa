// SPDX-License-Identifier: MIT
// Classification of conversion specs.
#include "valueio/classify.h"

#include "textcore/console.h"
#include "valueio/valueio.h"

namespace valueio {

std::int8_t cf(const char* spec) {
    std::int8_t code = code_of(spec ? spec : "");
    if (code < 0) textcore::write_text(detail::kClassifyError);
    return code;
}

}  // namespace valueio
