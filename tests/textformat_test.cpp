// SPDX-License-Identifier: MIT
// The formatter that the module and the program share.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "textcore/textformat.h"

using textcore::FormatArg;

namespace {

// Checks the formatter against fixed tables and against the C library's snprintf. The tables pin
// accepted conversions to exact texts, and the unsupported or mismatched ones to a refusal; a
// third test gives the formatter less room than the text needs. The random test then renders each
// double both ways, through this helper and through the formatter's direct floating entry. The two
// sides differ by design in the exponent, which has at least three digits here, so the C library's
// text is widened before the comparison.
std::string formatted(const char* format, const FormatArg& arg) {
    // The returned length counts the whole text even when it was cut, so this array must hold the
    // longest text asked of it. In this file that is a negative double near 1.8e308 with "%.39f":
    // sign, 309 digits, point and 39 decimals, 350 characters.
    char out[1024];
    long n = textcore::format_text(out, sizeof out, format, &arg, 1);
    // The marker keeps a refusal apart from a valid empty text, such as "%.0d" with 0, and keeps a
    // negative count from becoming a huge size.
    return n < 0 ? "<refused>" : std::string(out, static_cast<std::size_t>(n));
}

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// These strings live at namespace scope because the case table stores only their c_str() pointers.
// Computing them from the limits follows the platform's width of long.
const std::string kLongMin = std::to_string(std::numeric_limits<long>::min());
const std::string kULongMax = std::to_string(std::numeric_limits<unsigned long>::max());

// Two cases traced: 99.5 with "%.2g" rounds to 1.0e2, and since that exponent is not below the
// precision 2, the exponent form is chosen. With "%hd", 70000 keeps its low 16 bits, 70000 - 65536
// = 4464.
TEST(Formatter, RendersEachConversion) {
    struct Case {
        const char* format;
        // Must be of the kind that the conversion takes, because a mismatch is refused rather than
        // converted.
        FormatArg arg;
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        {"%e",      textcore::double_arg(1e6),         "1.000000e+006"},
        {"%E",      textcore::double_arg(1e6),         "1.000000E+006"},
        {"%e",      textcore::double_arg(1e-300),      "1.000000e-300"},
        {"%e",      textcore::double_arg(5e-324),      "4.940656e-324"},
        {"%.0e",    textcore::double_arg(5),           "5e+000"},
        {"%#.0e",   textcore::double_arg(5),           "5.e+000"},
        // A field width counts the widened exponent.
        {"%12.3e",  textcore::double_arg(12345.678),   "  1.235e+004"},
        {"%-12.3e|", textcore::double_arg(12345.678),  "1.235e+004  |"},
        {"%012.3e", textcore::double_arg(-12345.678),  "-01.235e+004"},
        {"%+.2e",   textcore::double_arg(12345.678),   "+1.23e+004"},
        {"%g",      textcore::double_arg(105.3978764), "105.398"},
        {"%g",      textcore::double_arg(1e6),         "1e+006"},
        {"%g",      textcore::double_arg(123456),      "123456"},
        {"%g",      textcore::double_arg(1234567),     "1.23457e+006"},
        {"%g",      textcore::double_arg(0.0001),      "0.0001"},
        {"%g",      textcore::double_arg(0.00001234),  "1.234e-005"},
        // The exponent after rounding chooses the form.
        {"%g",      textcore::double_arg(999999.5),    "1e+006"},
        {"%.2g",    textcore::double_arg(99.5),        "1e+002"},
        {"%.0g",    textcore::double_arg(0.5),         "0.5"},
        {"%G",      textcore::double_arg(1e-10),       "1E-010"},
        {"%#g",     textcore::double_arg(1),           "1.00000"},
        {"%g",      textcore::double_arg(0),           "0"},
        {"%g",      textcore::double_arg(-0.0),        "-0"},
        {"%f",      textcore::double_arg(-0.0),        "-0.000000"},
        {"%.2f",    textcore::double_arg(1.005),       "1.00"},  // 1.005 is stored below 1.005
        {"%.0f",    textcore::double_arg(0.5),         "0"},     // exact ties go to even digits
        {"%.0f",    textcore::double_arg(1.5),         "2"},
        {"%.1f",    textcore::double_arg(0.25),        "0.2"},
        // The largest digits below 2^64, and 2^64, which to_chars writes.
        {"%.0f",    textcore::double_arg(18446744073709549568.0), "18446744073709549568"},
        {"%.0f",    textcore::double_arg(18446744073709551616.0), "18446744073709551616"},
        {"%.22f",   textcore::double_arg(1e-22),       "0.0000000000000000000001"},
        {"%.3f",    textcore::double_arg(5e-324),      "0.000"},
        {"%#.0f",   textcore::double_arg(3),           "3."},
        {"% .1f",   textcore::double_arg(2.25),        " 2.2"},  // ties go to even digits
        {"%f",      textcore::double_arg(kInf),        "inf"},
        {"%F",      textcore::double_arg(kInf),        "INF"},
        {"%e",      textcore::double_arg(-kInf),       "-inf"},
        {"%08.2f",  textcore::double_arg(-kInf),       "    -inf"},  // no zeros before inf
        {"%g",      textcore::double_arg(kNaN),        "nan"},
        {"%d",      textcore::int_arg(-32768),         "-32768"},
        {"% d",     textcore::int_arg(5),              " 5"},
        {"%+d",     textcore::int_arg(0),              "+0"},
        {"%.0d",    textcore::int_arg(0),              ""},
        {"%5.3d",   textcore::int_arg(7),              "  007"},
        {"%-5d|",   textcore::int_arg(7),              "7    |"},
        {"%05d",    textcore::int_arg(-7),             "-0007"},
        {"%hd",     textcore::int_arg(70000),          "4464"},
        {"%hhd",    textcore::int_arg(200),            "-56"},
        {"%hu",     textcore::uint_arg(0xFFFFFFFFu),   "65535"},
        {"%u",      textcore::uint_arg(4000000000u),   "4000000000"},
        // long is 64 bits on LP64 systems, 32 on Windows
        {"%ld",     textcore::long_arg(std::numeric_limits<long>::min()), kLongMin.c_str()},
        {"%lu",     textcore::ulong_arg(std::numeric_limits<unsigned long>::max()), kULongMax.c_str()},
        {"%c",      textcore::int_arg('A'),            "A"},
        {"%-3c|",   textcore::int_arg('A'),            "A  |"},
        {"%5s",     textcore::text_arg("ab"),          "   ab"},
        {"%.1s",    textcore::text_arg("ab"),          "a"},
        {"100%% %d", textcore::int_arg(3),             "100% 3"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(formatted(c.format, c.arg), c.expected) << c.format;
}

// A refusal covers the whole format, never a part of it: "%d %d" fails for want of a second
// argument, and "none" fails though it is plain text, because it leaves its argument unused.
TEST(Formatter, RefusesWhatItCannotRenderExactly) {
    struct Case {
        const char* format;
        FormatArg arg;
    };
    // clang-format off
    const Case cases[] = {
        {"%n",    textcore::int_arg(0)},    {"%*d",  textcore::int_arg(0)},
        {"%1$d",  textcore::int_arg(0)},    {"%x",   textcore::uint_arg(0)},
        {"%lld",  textcore::long_arg(0)},   {"%Lf",  textcore::double_arg(0)},
        {"%hf",   textcore::double_arg(0)}, {"%lc",  textcore::int_arg(0)},
        {"%ls",   textcore::text_arg("")},  {"%#d",  textcore::int_arg(0)},
        {"%.3c",  textcore::int_arg(0)},    {"%05s", textcore::text_arg("")},
        {"%",     textcore::int_arg(0)},    {"%d %d", textcore::int_arg(0)},
        {"none",  textcore::int_arg(0)},    {"%513d", textcore::int_arg(0)},
        {"%.99999999999d", textcore::int_arg(0)},
        // The argument must be of the kind the conversion takes.
        {"%d",    textcore::long_arg(0)},   {"%ld",  textcore::int_arg(0)},
        {"%u",    textcore::int_arg(0)},    {"%f",   textcore::int_arg(0)},
        {"%s",    textcore::int_arg(0)},    {"%d",   textcore::double_arg(0)},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Starts non-empty for each case, so that the empty text found afterwards must come from
        // the refused call.
        char out[8] = "before";
        EXPECT_EQ(textcore::format_text(out, sizeof out, c.format, &c.arg, 1), -1) << c.format;
        EXPECT_STREQ(out, "") << c.format;
    }
}

// 1e300 has 301 integer digits; the point and two decimals make the 304 expected, though only four
// characters fit.
TEST(Formatter, NeverWritesPastTheArrayAndReportsTheWholeLength) {
    FormatArg arg = textcore::double_arg(1e300);
    char out[8];
    // A known filler makes a byte written beyond the stated size visible.
    std::memset(out, 'x', sizeof out);
    // The call is told 5 of the 8 bytes, which leaves room for four characters and the NUL, with
    // spare bytes to inspect.
    EXPECT_EQ(textcore::format_text(out, 5, "%.2f", &arg, 1), 304);
    EXPECT_STREQ(out, "1000");
    // Index 4 holds the NUL, so this is the first byte outside the stated size.
    EXPECT_EQ(out[5], 'x');
}

// Every exponent the C library writes with two digits is written here with three.
std::string widened_exponent(std::string text) {
    std::size_t e = text.find_first_of("eE");
    // Four characters from the letter on mean a sign and two digits: "1e+06" has its letter at 1
    // and size 5, and becomes "1e+006". Three-digit exponents leave five and stay. The exponent
    // must end the text and no field width may apply, so the formats with a width in the random
    // test are all fixed ones.
    if (e != std::string::npos && text.size() - e == 4) text.insert(e + 2, "0");
    return text;
}

TEST(Formatter, AgreesWithTheCLibraryOnRandomDoubles) {
    // Fixed ones on both sides of the fixed writer's integer digits: up to 22 decimals and
    // 64 bits of digits, and beyond.
    const char* formats[] = {"%e",    "%.3e",  "%.0e",    "%f",      "%.10f", "%g",   "%.3g",
                             "%.17g", "%#g",   "%G",      "%+.0e",   "%#.0f", "%.1g", "%.22f",
                             "%.23f", "%.39f", "%010.3f", "%-+9.1f", "% .0f", "%.0f"};
    // A constant seed repeats the same values on each run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937_64 random(20261222);
    // The low end reaches subnormal doubles. At 308 a mantissa of 5 overflows to infinity, so
    // "inf" texts are compared as well.
    std::uniform_int_distribution<int> decade(-320, 308);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    for (int i = 0; i < 20000; ++i) {
        double v = mantissa(random) * std::pow(10.0, decade(random));
        // Rounds every fourth value to six decimals, for example 1.23456789 to 1.234568. Tiny
        // values become zero and keep their sign, which also brings in "-0".
        if (i % 4 == 0) v = std::round(v * 1e6) / 1e6;  // values at rounding boundaries
        for (const char* format : formats) {
            char expected[512];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"  // the formats of the table above
            std::snprintf(expected, sizeof expected, format, v);
#pragma GCC diagnostic pop
            ASSERT_EQ(formatted(format, textcore::double_arg(v)), widened_exponent(expected))
                << format << " with " << expected;
        }
        // The formatter's direct entry for one floating conversion writes the same texts.
        const char letters[] = "eEfFgG";
        // The round number picks both letter and precision, so the pairs repeat every 30 rounds; i
        // = 7 gives "%.7E".
        char letter = letters[i % 6];
        // Must stay a single digit, since the format below spells it as one character.
        int precision = i % 10;
        char format[8] = {'%', '.', static_cast<char>('0' + precision), letter, 0};
        char expected[512], direct[512];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"  // built just above
        std::snprintf(expected, sizeof expected, format, v);
#pragma GCC diagnostic pop
        // Takes the letter and precision directly, with no format string to parse.
        long n = textcore::format_floating(direct, sizeof direct, v, letter, precision);
        // A negative result turns into an empty string, which no snprintf text here equals, so a
        // refusal fails the comparison.
        ASSERT_EQ(std::string(direct, n < 0 ? 0 : static_cast<std::size_t>(n)),
                  widened_exponent(expected))
            << format << " with " << expected;
    }
}

}  // namespace
