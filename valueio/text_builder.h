// SPDX-License-Identifier: MIT
// A bounded text builder for the formats the module makes.
#ifndef VALUEIO_TEXT_BUILDER_H
#define VALUEIO_TEXT_BUILDER_H

#include <cstddef>
#include <cstring>

namespace valueio::detail {

// Builds a terminated text in an array of the given room, piece by piece; once a piece
// does not fit, fits() is false and the text is no longer extended.
class TextBuilder {
public:
    TextBuilder(char* text, std::size_t room) : text_(text), room_(room) { text_[0] = '\0'; }
    void append(const char* piece, std::size_t length);
    void append(const char* piece) { append(piece, std::strlen(piece)); }
    bool fits() const { return fits_; }

private:
    char* text_;
    std::size_t room_;
    std::size_t used_ = 0;
    bool fits_ = true;
};

// Appends "%.", the count of decimals, "l" unless single, then rest (the conversion letter
// and what follows it): the format of a floating value at a count of decimals.
void append_decimals_format(TextBuilder& format, int count, bool single, const char* rest);

// Copies literal text of a checked spec, [first, last), into out as a format shows it: each
// "%%" as one "%". Returns the length written, or -1 where a "%" begins a conversion.
inline long copy_literal(char* out, const char* first, const char* last) {
    char* p = out;
    while (first < last) {
        char c = *first++;
        if (c == '%' && (first == last || *first++ != '%')) return -1;
        *p++ = c;
    }
    return static_cast<long>(p - out);  // within the working text
}

}  // namespace valueio::detail

#endif
