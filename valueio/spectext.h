// What the module reads off a conversion spec, shared by rendering and input.
#ifndef VALUEIO_SPECTEXT_H
#define VALUEIO_SPECTEXT_H

#include <cstdint>

namespace valueio {

// The type code of a spec, without the "cf ERROR" report.
std::int8_t classify(const char* spec);

// The spec's conversion letter: its first e, E, f, F, g or G; nullptr when there is none.
// The trailing text starts right after it.
const char* conversion_letter(const char* spec);

bool holds(const char* text, char c);

// The decimal digits of a count from 0 to 99, terminated.
void count_digits(int count, char (&digits)[3]);

}  // namespace valueio

#endif
