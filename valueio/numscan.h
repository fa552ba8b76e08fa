// SPDX-License-Identifier: MIT
// Reading numbers from text, independent of the process locale: the decimal point is
// always ".", and every platform reads the same value.
#ifndef VALUEIO_NUMSCAN_H
#define VALUEIO_NUMSCAN_H

namespace valueio::detail {

// The value that glibc's sscanf reads from the start of a text with one numeric
// conversion, each for its own type: "%lld", "%llu" (which negates after a minus sign and
// saturates, as strtoull does), "%" followed by e, E, f, F, g or G for a float, and "%l"
// followed by one of them for a double (decimal and hexadecimal numbers, inf, infinity,
// nan, whose "(...)" glibc leaves unread). The characters taken are glibc's; their value
// is textcore::chars_value's, so with a floating from_chars it is rounded to nearest even
// where glibc 2.36 truncates (some long hexadecimal subnormals). Leading white space is
// skipped and whatever follows the number is left alone. Returns false when the text does
// not begin with a number of that kind, or the conversion is not one of these; value is
// then untouched.
bool scan(const char* text, const char* conversion, long long& value);
bool scan(const char* text, const char* conversion, unsigned long long& value);
bool scan(const char* text, const char* conversion, float& value);
bool scan(const char* text, const char* conversion, double& value);
// The same for a float or a double without a conversion to read: every floating letter
// reads the same characters.
bool scan_floating(const char* text, float& value);
bool scan_floating(const char* text, double& value);

// Reads the whole of [first, last) as a decimal number written by the formatter (digits, a
// point, an exponent, or inf or nan with an optional minus), correctly rounded to nearest.
// Returns false when it is not such a number.
bool read_back(const char* first, const char* last, double& value);

}  // namespace valueio::detail

#endif
