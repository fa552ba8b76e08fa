// SPDX-License-Identifier: MIT
#include "valueio/text_builder.h"

#include "textcore/digits.h"

namespace valueio::detail {

void TextBuilder::append(const char* piece, std::size_t length) {
    // While used_ stays below room_ the subtraction cannot wrap; >= saves the terminator's byte:
    // room 8 with 5 used takes 2 more, not 3.
    if (!fits_ || length >= room_ - used_) {
        fits_ = false;
        return;
    }
    std::memcpy(text_ + used_, piece, length);
    used_ += length;
    text_[used_] = '\0';
}

void append_decimals_format(TextBuilder& format, int count, bool single, const char* rest) {
    char digits[3];
    format.append("%.");
    // The returned length bounds the piece, so digits needs no terminator.
    format.append(digits, textcore::write_small(digits, count, false, 1));
    if (!single) format.append("l");
    format.append(rest);
}

}  // namespace valueio::detail
