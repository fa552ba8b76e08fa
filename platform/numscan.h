// Locale-free reading of numbers from text, with the acceptance rules of scanf's numeric
// conversions: leading white space is skipped, the longest beginning of the rest that forms
// a number is taken, and whatever follows it is left alone. The decimal point is always ".".
#ifndef PLATFORM_NUMSCAN_H
#define PLATFORM_NUMSCAN_H

namespace platform {

// A decimal floating number (digits with an optional point and exponent), or inf,
// infinity, nan, nan(...), each with an optional sign, letters in any case. The result is
// correctly rounded; a number beyond the range gives an infinity, one below it the nearest
// subnormal or zero. Returns false when the text does not begin with a number.
bool scan_double(const char* text, double& value);
bool scan_float(const char* text, float& value);

// A decimal integer with an optional sign. A signed scan saturates at the 64-bit range; an
// unsigned one saturates at its largest value and negates in unsigned arithmetic after a
// minus sign ("-1" gives the largest value), as strtoull does.
bool scan_signed(const char* text, long long& value);
bool scan_unsigned(const char* text, unsigned long long& value);

}  // namespace platform

#endif
