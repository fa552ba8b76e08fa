// SPDX-License-Identifier: MIT
#include "valueio/text_builder.h"

namespace valueio::detail {

bool TextBuilder::append(const char* piece, std::size_t length) {
    if (!fits_ || length >= room_ - used_) return fits_ = false;
    std::memcpy(text_ + used_, piece, length);
    used_ += length;
    text_[used_] = '\0';
    return true;
}

}  // namespace valueio::detail
