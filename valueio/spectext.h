// What the module reads off a conversion spec, and the text builder of its formats;
// shared by classification, rendering and input.
#ifndef VALUEIO_SPECTEXT_H
#define VALUEIO_SPECTEXT_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace valueio {

// The type code of a spec, without the "cf ERROR" report.
std::int8_t classify(const char* spec);

// The spec's conversion letter: its first e, E, f, F, g or G; nullptr when there is none.
// The trailing text starts right after it.
const char* conversion_letter(const char* spec);

bool holds(const char* text, char c);

// A caller's value of type T, read through an untyped reference.
template <typename T>
T load(const void* value) {
    T v;
    std::memcpy(&v, value, sizeof v);
    return v;
}

// The decimal digits of a count from 0 to 99, terminated.
void count_digits(int count, char (&digits)[3]);

// Builds a terminated text in an array of the given room, piece by piece; once a piece
// does not fit, fits() is false and the text is no longer extended.
class TextBuilder {
public:
    TextBuilder(char* text, std::size_t room) : text_(text), room_(room) { text_[0] = '\0'; }
    bool append(const char* piece, std::size_t length) {
        if (!fits_ || length >= room_ - used_) return fits_ = false;
        std::memcpy(text_ + used_, piece, length);
        used_ += length;
        text_[used_] = '\0';
        return true;
    }
    bool append(const char* piece) { return append(piece, std::strlen(piece)); }
    bool fits() const { return fits_; }

private:
    char* text_;
    std::size_t room_;
    std::size_t used_ = 0;
    bool fits_ = true;
};

}  // namespace valueio

#endif
