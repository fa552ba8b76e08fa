// SPDX-License-Identifier: MIT
#include "valueio/spec.h"

namespace valueio::detail {

void count_digits(int count, char (&digits)[3]) {
    // A count of 100 or more would break the tens digit: '0' + 10 is already past '9'.
    if (count >= 10) {
        digits[0] = static_cast<char>('0' + count / 10);
        digits[1] = static_cast<char>('0' + count % 10);
        digits[2] = '\0';
    } else {
        digits[0] = static_cast<char>('0' + count);
        digits[1] = '\0';
    }
}

bool TextBuilder::append(const char* piece, std::size_t length) {
    // Equality is refused too, as the terminator needs a place: room 8 with 5 used takes 2
    // characters, not 3.
    if (!fits_ || length >= room_ - used_) return fits_ = false;
    std::memcpy(text_ + used_, piece, length);
    used_ += length;
    text_[used_] = '\0';
    return true;
}

}  // namespace valueio::detail
