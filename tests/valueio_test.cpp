// SPDX-License-Identifier: MIT
// The value module: classification, decimals search, rendering and prompted input.
#include <gtest/gtest.h>

#include <algorithm>

#include <cctype>
#include <cfenv>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "console_capture.h"
#include "hard_values.h"
#include "lacking.h"
#include "reference_search.h"
#include "value_helpers.h"
#include "valueio/valueio.h"

using namespace valueio;

namespace {

const double kInf = std::numeric_limits<double>::infinity();

TEST(Classification, FollowsTheLettersOfTheSpec) {
    struct Case {
        const char* spec;
        int code;
    };
    // clang-format off
    const Case cases[] = {
        {"c", 0},    {"lc", 0},   {"hc", 0},    {"s", 1},     {"hs", 1},   {"ls", 1},
        {"d", 4},    {"i", 4},    {"u", 5},     {"hd", 2},    {"hi", 2},   {"hu", 3},
        {"ld", 6},   {"li", 6},   {"Ld", 6},    {"lu", 7},    {"Lu", 7},
        {"e", 8},    {"E", 8},    {"f", 8},     {"F", 8},     {"g", 8},    {"G", 8},
        {".3f", 8},  {"le", 9},   {"lf", 9},    {"lg", 9},    {"Lf", 9},   {"%8.3lf", 9},
        {"lf in", 9},
        {"hf", 6},   // a floating letter with h and no l: 8 - 2 + 2
        {"hlf", 8},  {"hld", 4},  {"hlu", 5},
        {"l", 1},    {"L", 1},    {"lx", 1},    // -1 + 2, without a message
        {"lf secs", 0}, {"d units", 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        StdoutCapture capture;
        EXPECT_EQ(cf(c.spec), c.code) << c.spec;
        EXPECT_EQ(capture.text(), "") << c.spec;
    }
    const Case unknown[] = {
        {"x",  -1},
        {"%",  -1},
        {"hl", -1},
        {"",   -1},
        {"h",  -3},
        {"hx", -3}
    };
    for (const Case& c : unknown) {
        StdoutCapture capture;
        EXPECT_EQ(cf(c.spec), c.code) << c.spec;
        EXPECT_EQ(capture.text(), "cf ERROR\n") << c.spec;
    }
}

// The spec check reads a spec that is one conversion alone by the parser of a conversion,
// and a bare one ("d", "lu") by its letters, instead of by the scan and the walk of a
// format: on random specs of up to six of the characters that matter, it must find what
// they find.
TEST(SpecCheck, ReadsEachSpecAsTheScanAndTheWalkDo) {
    const char alphabet[] = "%dlfeghsciuL.-+ #039x*\n";
    std::mt19937 random(37);
    for (int n = 0; n < 300000; ++n) {
        std::string spec;
        for (std::size_t length = random() % 7; spec.size() < length;)
            spec += alphabet[random() % (sizeof alphabet - 1)];
        detail::SpecCheck check = detail::check_spec(spec.c_str());
        detail::SpecScan scan = detail::scan_spec(spec.c_str());
        ASSERT_EQ(check.scan.classes, scan.classes) << spec;
        ASSERT_EQ(check.scan.length, scan.length) << spec;
        ASSERT_EQ(check.scan.letter, scan.letter) << spec;
        ASSERT_EQ(check.scan.percent, scan.percent) << spec;
        ASSERT_EQ(check.scan.newline, scan.newline) << spec;
        if (check.code < 0 || !check.usable) continue;
        const detail::TypeCode& type = detail::kTypeCodes[check.code];
        if (!scan.percent && type.storage == detail::Storage::Floating) continue;
        // A spec without "%" is read as if one stood before it, at its beginning.
        std::size_t lead = scan.percent ? 0 : 1;
        detail::FormatShape walked =
            detail::walked_shape((scan.percent ? spec : "%" + spec).c_str(), false, type.argument);
        const detail::Conversion& c = check.shape.conversion;
        const detail::Conversion& w = walked.conversion;
        ASSERT_TRUE(walked.valid) << spec;
        EXPECT_EQ(check.shape.begin, walked.begin) << spec;
        EXPECT_EQ(check.shape.end + lead, walked.end) << spec;
        EXPECT_EQ(check.shape.literal_has_percent, walked.literal_has_percent) << spec;
        EXPECT_TRUE(c.letter == w.letter && c.length == w.length && c.width == w.width &&
                    c.precision == w.precision && c.left == w.left && c.plus == w.plus &&
                    c.space == w.space && c.alt == w.alt && c.zero == w.zero)
            << spec;
        bool plain = !(w.left || w.plus || w.space || w.alt || w.zero) && w.width < 0 &&
                     w.precision < 0 &&
                     (w.length == detail::Conversion::Length::None ||
                      w.length == detail::Conversion::Length::Long);
        EXPECT_EQ(check.shape.bare && type.grouped, !scan.percent && plain && type.grouped) << spec;
    }
}

TEST(DecimalsSearch, FindsTheFewestDecimalsThatReproduceTheValue) {
    struct Case {
        Value value;
        const char* spec;
        int count;
    };
    // clang-format off
    const Case cases[] = {
        {dbl(1.34),         "lf", 2},
        {dbl(0.157),        "le", 2},
        {dbl(2),            "lf", 0},
        {dbl(1.0 / 3),      "lf", 9},
        {dbl(1e-9),         "lf", 9},   // counts 0 to 8 leave exactly 1e-9, which is not below it
        {dbl(4e-10),        "lf", 0},   // "0" is already close enough
        // Within a few 1e-9 of a number of few decimals: the counts before 9 are ruled
        // out from the value's last digits at nine decimals, or left to their trials.
        {dbl(0.25 - 0.999e-9),   "lf", 2},
        {dbl(1.34 + 2.5e-9),     "lf", 9},
        {dbl(7.0 - 2.2e-9),      "lf", 9},
        {dbl(499999.5 + 1.9e-9), "lf", 9},
        // Up to 2^23, where reading back errs by up to 0.47e-9.
        {dbl(500000.25),                   "lf", 2},
        {dbl(1234567.25),                  "lf", 2},
        {dbl(4194304.1 + 2e-9),            "lf", 9},
        {dbl(7654321.123456789),           "lf", 8},
        {dbl(8388607.1 - 1.4e-9),          "lf", 9},
        {dbl(std::nextafter(0x1p23, 0.0)), "lf", 0},   // "8388608" reads back 9.3e-10 away
        // Below 1, g's grids are f's: significant digits from decimals.
        {dbl(0.001234),          "lg", 4},
        {dbl(0.5),               "lg", 0},   // one digit, as for count 1
        {dbl(0.07 - 0.8e-9),     "lg", 0},
        {dbl(0.001234 + 1.5e-9), "lg", 7},
        {dbl(0.123456789),       "lg", 8},   // 0.12345679 reads back just within 1e-9
        {dbl(1.5e-9),            "lg", 0},   // "2e-09"
        // And e's: k decimals of e are k - exponent of f.
        {dbl(0.1),               "le", 0},
        {dbl(3e-5),              "le", 0},
        {dbl(0.25 - 0.999e-9),   "le", 1},
        {dbl(0.123456789),       "le", 7},
        {dbl(0.07 - 2.2e-9),     "le", 7},
        {dbl(1.0 / 3),           "le", 8},   // nine decimals of f, settled
        {dbl(0.9999999999),      "le", 0},   // "1.0e+00", one rounded up to the next power
        {dbl(1.5e-9),            "le", 0},   // f's grid coarser than e's first: the loop
        {flt(1.34f),        "f",  2},   // narrowed before the difference is taken
        {flt(1.1f),         "f",  1},
        // Floats from 2^-5 to 2^24, settled by where the rendering reads back: binade
        // bottoms (a narrower interval below), both ends and just outside.
        {flt(0.5f),           "f", 1},
        {flt(0x1p-5f),        "f", 5},
        {flt(0x1.000002p-5f), "f", 9},
        {flt(0x1.fffffep-6f), "f", 9},   // below 2^-5: the search
        {flt(16777215.0f),    "f", 0},
        {flt(1.0f / 3),       "f", 8},
        {flt(123456.789f),    "f", 2},
        {flt(9999.999f),      "f", 3},
        {dbl(123.45678901), "le", 10},  // eleven significant digits
        // Beyond 1e22: from the leading bits of the power; below 0.5e-9 with e or g, the
        // first count.
        {dbl(1.2345e30),     "le", 4},
        {dbl(6.02214076e23), "lg", 9},
        {dbl(1e23),          "le", 0},   // 10^23 lies halfway between two doubles
        {dbl(2e300),         "le", 0},
        {dbl(-3e200),        "lG", 0},
        {dbl(0x1.f5aa543c31386p+665), "lg", 10},  // one below 3e200
        {dbl(1.7976931348623157e308), "le", 10},
        {flt(1e30f),         "e",  0},   // a float beyond 1e22
        {dbl(1e-30),         "le", 0},
        {dbl(1e300),        "lf", 0},
        {dbl(kInf),         "lf", 0},   // inf - inf is not a number, which ends the search
        {dbl(std::nan("")), "lg", 0},
        {dbl(1.5),          "d",  0},   // not a floating spec
    };
    // clang-format on
    for (const Case& c : cases) {
        StdoutCapture capture;
        EXPECT_EQ(ndp(c.value.address(), c.spec), c.count) << c.spec << " " << c.value.real;
        EXPECT_EQ(capture.text(), "");
    }
}

// The search against the plain one (snprintf and strtod, every count tried) on random
// values, many of them placed right at the threshold from a number of few decimals.
TEST(DecimalsSearch, AgreesWithThePlainSearchOnRandomValues) {
    const char* specs[] = {"lf", "le", "lg", "lE", "lF", "lG", "f", "e", "g", "E"};
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> decade(-12, 12), wide_decade(-320, 308), decimals(0, 9);
    for (int i = 0; i < 300000; ++i) {
        double v = (unit(random) * 20 - 10) * std::pow(10.0, decade(random));
        switch (i % 4) {
        case 1: {  // a number of few decimals, off by about the threshold
            double scale = std::pow(10.0, decimals(random));
            double near = (1 - 2 * (i & 8 ? 1 : 0)) * 1e-9 * (1 + (unit(random) - 0.5) * 1e-6);
            v = std::round(v * scale) / scale + near;
            break;
        }
        case 2: v = (unit(random) * 20 - 10) * std::pow(10.0, wide_decade(random)); break;
        case 3: v = std::round(v * 1e4) / 1e4; break;
        default: break;
        }
        const char* spec = specs[i % 10];
        bool single = code_of(spec) == T_FLOAT;
        char letter = *std::strpbrk(spec, "eEfFgG");
        Value value = single ? flt(static_cast<float>(v)) : dbl(v);
        double widened = single ? static_cast<double>(value.single) : v;
        ASSERT_EQ(ndp(value.address(), spec), reference::decimals(widened, single, letter))
            << spec << " " << std::hexfloat << widened;
    }
}

TEST(Rendering, BuildsTheFormatFromTheSpec) {
    struct Case {
        const char* label;
        Value value;
        const char* spec;
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        {"",     dbl(1.34),       "lf",      "1.34"},
        {"",     dbl(0.157),      "lf",      "0.157"},
        {"",     dbl(1.1),        "lf",      "1.1"},
        {"",     dbl(2),          "lf",      "2"},
        // Whole numbers: their own digits up to 2^64, then the conversion's.
        {"",     dbl(-4503599627370497.0), "lf", "-4,503,599,627,370,497"},
        {"",     dbl(18446744073709549568.0), "lf", "18,446,744,073,709,549,568"},
        {"",     dbl(18446744073709551616.0), "lf", "18,446,744,073,709,551,616"},
        {"",     flt(16777216.0f), "f",       "16,777,216"},
        {"",     dbl(1.0 / 3),    "lf",      "0.333333333"},
        {"",     dbl(1e-9),       "lf",      "0.000000001"},
        {"",     dbl(1e-10),      "lf",      "0"},
        {"",     flt(1.34f),      "f",       "1.34"},
        {"",     dbl(1.34),       "%lf",     "1.340000"},   // no search for a "%" spec
        {"",     dbl(1.34),       "8.3lf",   "1.34"},       // width and precision dropped
        {"",     dbl(1.34),       "%8.3lf",  "   1.340"},
        {"",     dbl(0.125),      "%.2lf",   "0.12"},       // exact ties go to the even digit
        {"",     dbl(0.375),      "%.2lf",   "0.38"},
        {"",     dbl(2.5),        "%.0lf",   "2"},
        {"",     dbl(-0.0001),    "%.3lf",   "-0.000"},     // the sign of a number gone to zero
        {"",     dbl(-0.0),       "%5.1lf",  " -0.0"},
        {"",     dbl(1234567.125), "%12.2lf", "  1,234,567.12"},  // padded before the commas
        {"",     dbl(1.34),       "Lf",      "1.34"},
        {"",     dbl(1.34),       "lf in",   "1.34 in"},
        {"",     dbl(kInf),       "lf",      "inf"},
        {"",     dbl(-kInf),      "lf",      "-inf"},
        {"",     dbl(1.34),       "lf\n",    "1.34\n"},     // the spec's newline, no second one
        {"",     dbl(1.34),       "\nlf",    "1.34\n"},     // dropped from the format, so added
        {"OD",   dbl(1.34),       "lf",      "OD = 1.34"},
        {"",     flt(1.1f),       "%.3f",    "1.100"},
        {"",     i16(300),        "hd",      "300"},
        {"",     i16(-300),       "hd",      "-300"},
        {"",     u16(65535),      "hu",      "65535"},
        {"",     i32(-1234567),   "-12ld",   "-1,234,567    "},
        {"",     i32(INT32_MIN),  "ld",      "-2,147,483,648"},  // its magnitude is no int32
        {"",     u32(UINT32_MAX), "lu",      "4,294,967,295"},
        {"",     i16(-32768),     "d",       "-32,768"},
        {"",     i16(999),        "d",       "999"},
        {"",     i16(1000),       "d",       "1,000"},
        {"",     i16(-7),         "i in\n", "-7 in\n"},
        {"",     i16(5),          "%d%%",    "5%"},
        {"",     i16(5),          "d\n",     "5\n"},
        {"N",    i16(-1234),      "d\n",     "N = -1,234\n"},  // a label, then the digits
        {"",     chr('A'),        "c",       "A"},
        {"",     chr('A'),        "%3c",     "  A"},
        {"",     chr('\0'),       "c!",      ""},            // a text ends at its NUL
        {"",     txt("steel"),    "s",       "steel"},
        {"",     txt("steel"),    "%.3s",    "ste"},
        {"Name", txt("steel"),    "-7s|",    "Name = steel  |"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(printed(c.label, c.value, c.spec), c.expected) << "spec \"" << c.spec << "\"";
}

// Commas into the integer digits of a C library rendering, as the grouping puts them.
std::string grouped(std::string text) {
    std::size_t end = text.find('.');
    if (end == std::string::npos) end = text.find_last_of("0123456789") + 1;
    std::size_t start = end;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1]))) --start;
    for (std::size_t p = end; p > start + 3;) {
        p -= 3;
        text.insert(p, ",");
    }
    return text;
}

// What vpr shows is the C library's rendering at the count ndp finds, with commas: for
// fixed renderings, written from the search's own digits or by the formatter alike.
TEST(Rendering, AgreesWithTheCLibraryOnRandomValues) {
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> decade(-12, 16), decimals(0, 9);
    // Flags, width and sign are the formatter's; zeros of a width are grouped as digits.
    const char* percent_specs[] = {"%8.3lf",  "%.2lf",     "%12lf",    "%lf in", "%.0lf",
                                   "%20.9lf", "%+012.2lf", "%-14.3lf", "% #.0lf"};
    constexpr std::size_t kPercentSpecs = sizeof percent_specs / sizeof percent_specs[0];
    CaptureSession session;  // one redirection for the 60000 captures
    for (int i = 0; i < 20000; ++i) {
        double v = unit(random) * std::pow(10.0, decade(random));
        if (i % 3 == 0) {
            double scale = std::pow(10.0, decimals(random));
            v = std::round(v * scale) / scale;
        }
        char expected[512];
        const char* spec = i % 2 ? "lf" : "lg";
        int count = ndp(&v, spec);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"  // the specs of the table above
        std::snprintf(expected, sizeof expected, i % 2 ? "%.*f" : "%.*g", count, v);
        if (!std::strchr(expected, 'e')) {  // exponent forms go to engineering notation
            ASSERT_EQ(printed("", dbl(v), spec), grouped(expected))
                << spec << " " << std::hexfloat << v;
        }
        const char* percent_spec = percent_specs[static_cast<std::size_t>(i) % kPercentSpecs];
        std::snprintf(expected, sizeof expected, percent_spec, v);
#pragma GCC diagnostic pop
        ASSERT_EQ(printed("", dbl(v), percent_spec), grouped(expected))
            << percent_spec << " " << std::hexfloat << v;
        float f = static_cast<float>(v);
        count = ndp(&f, "f");
        std::snprintf(expected, sizeof expected, "%.*f", count, static_cast<double>(f));
        ASSERT_EQ(printed("", flt(f), "f"), grouped(expected)) << "f " << std::hexfloat << f;
    }
}

// ndp and vpr against the plain search on the benchmark's hard values (tests/hard_values.h),
// which reach every way the search decides a count: ndp must find the count that the plain
// search finds, and vpr must show what snprintf writes at that count, with commas, wherever
// that rendering has no exponent (an exponent brings engineering notation instead).
TEST(DecimalsSearch, AgreesWithThePlainSearchOnHardValues) {
    constexpr long kValues = 300000;
    constexpr long kBatch = 5000;  // the texts of a batch of vpr calls are captured at once
    hard_values::Generator values;
    long shown = 0;
    for (long done = 0; done < kValues; done += kBatch) {
        std::vector<hard_values::Hard> batch;
        std::vector<Value> held;
        std::vector<std::string> expected;
        for (long k = 0; k < kBatch; ++k) {
            hard_values::Hard h = values.next();
            Value value = h.single ? flt(static_cast<float>(h.value)) : dbl(h.value);
            int count = reference::decimals(h.value, h.single, h.letter);
            ASSERT_EQ(ndp(value.address(), h.spec), count)
                << h.spec << " " << std::hexfloat << h.value;
            char format[] = {'%', '.', '*', h.letter, '\0'};
            char text[512];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"  // one floating conversion, built above
            std::snprintf(text, sizeof text, format, count, h.value);
#pragma GCC diagnostic pop
            if (std::strpbrk(text, "eE")) continue;
            batch.push_back(h);
            held.push_back(value);
            expected.push_back(grouped(text) + "\n");
        }
        std::string out;
        {
            StdoutCapture capture;
            for (std::size_t k = 0; k < batch.size(); ++k)
                vpr("", held[k].address(), (std::string(batch[k].spec) + "\n").c_str());
            out = capture.text();
        }
        std::size_t at = 0;
        for (std::size_t k = 0; k < batch.size(); ++k, ++shown) {
            std::size_t end = out.find('\n', at);
            ASSERT_NE(end, std::string::npos);
            ASSERT_EQ(out.substr(at, end + 1 - at), expected[k])
                << batch[k].spec << " " << std::hexfloat << batch[k].value;
            at = end + 1;
        }
    }
    EXPECT_GT(shown, kValues / 4);  // the renderings without an exponent were compared
}

TEST(Rendering, LongTextsAreShownWhole) {
    // A fixed rendering of a large double has 301 integer digits; a caller's text any length.
    std::string big = printed("", dbl(-1e308), "%.39lf");
    EXPECT_EQ(big.size(), 1 + 309 + 102 + 1 + 39u);  // sign, digits, commas, point, decimals
    EXPECT_EQ(big.substr(0, 24), "-100,000,000,000,000,001");
    EXPECT_EQ(big.substr(big.size() - 47), "118,336." + std::string(39, '0'));
    EXPECT_EQ(printed("", dbl(1e300), "lf in").size(), 301 + 100 + 3u);
    std::string long_text(300, 'w');
    EXPECT_EQ(printed("", txt(long_text.c_str()), "s"), long_text);
}

TEST(EngineeringNotation, ShowsAMantissaAndAMultipleOfThree) {
    struct Case {
        Value value;
        const char* spec;
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        {dbl(12345.678),    "le",      "12.345678 E3"},
        {flt(12345.678f),   "e",       "12.345677 E3"},   // single-precision mantissa
        {flt(-0.00042f),    "e",       "-420 E-6"},       // exponent -4, -5, -6; no decimals
        {dbl(1000000),      "le",      "1 E6"},
        {dbl(0.0025),       "le",      "2.5 E-3"},
        {dbl(0.1),          "le",      "100 E-3"},
        {dbl(0.157),        "le",      "157 E-3"},
        {dbl(299792458),    "le",      "299.792458 E6"},
        {flt(299792458.f),  "e",       "299.79245 E6"},
        {dbl(15000000000),  "lg",      "15 E9"},          // the first rendering chose e
        {dbl(9999999999.5), "lg",      "10 E9"},          // e at ten significant digits too
        {dbl(9.49999e-5),   "lg",      "94.9999 E-6"},
        {dbl(12345.678),    "lE",      "12.345678 E3"},   // capital E whatever the letter
        {dbl(12345.678),    "%12.3le", "12.345678 E3"},   // width and precision do not apply
        {dbl(12345.678),    "le\n",    "12.345678 E3\n"},
        {dbl(1.34),         "lf feet", "1.34 E0 feet"},   // the e of the trailing text
        {dbl(12345.678),    "%le%%",   "12.345678 E3%"},
        // A "%" spec's g shows an exponent beyond 1e10 up to ten significant digits only.
        {dbl(12345678901.0), "%.10lg", "12.345678901 E9"},
        {dbl(12345678901.0), "%.11lg", "12,345,678,901"},
        // A logarithm that came out as the whole number: the mantissa ends just below
        // 1000 and is shown, and grouped, as 1000.
        {dbl(999.9999999999999), "le", "1,000 E0"},
        // Decided here: zero, infinities and NaNs, subnormal doubles.
        {dbl(0),            "le",      "0 E0"},
        {dbl(-0.0),         "lE in",   "0 E0 in"},
        {dbl(kInf),         "lf feet", "inf feet"},
        {dbl(-kInf),        "lf feet", "-inf feet"},
        {dbl(std::nan("")), "lf feet", "nan feet"},
        // A float's NaN keeps its sign, quiet or signaling, as does a double's.
        {float_bits(0xffc00001), "f",  "-nan"},
        {float_bits(0xffa80be0), "e",  "-nan"},
        {float_bits(0x7fa80be0), "g",  "nan"},
        {bits(0xfff8000000000000), "lg", "-nan"},
        {dbl(5e-324),       "le",      "4.940656458 E-324"},
        {dbl(1.5e-310),     "le",      "150 E-312"},
        {flt(1e-45f),       "e",       "1.4012985 E-45"},  // the smallest float
        // A trailing text that holds a conversion of its own cannot reach a format.
        {dbl(1.34),         "mE=%lf",  "vpr ERROR\n"},
        // Powers of ten that a C library's pow got wrong moved these.
        {bits(0x74e10cb132c2ff5f), "lg",     "1,000 E252"},
        {bits(0xce428bc8abe49f62), "le",     "-1,000 E66"},
        {bits(0x45ab59bbd416b408), "%.12lg", "4.232288329 E27"},
        {bits(0x4515fff5ce7ba122), "lE",     "6.649044999 E24"},
        {bits(0xc75cc8217a2f0dea), "lE",     "-597.773785212 E33"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(printed("", c.value, c.spec), c.expected) << "spec \"" << c.spec << "\"";
}

TEST(DigitGrouping, PutsCommasBetweenGroupsOfThreeIntegerDigits) {
    struct Case {
        const char* spec;
        Value value;
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        {"d",          i16(12345),       "12,345"},
        {"d",          i16(-32768),      "-32,768"},
        {"ld",         i32(-1234567),    "-1,234,567"},
        {"lu",         u32(4294967295u), "4,294,967,295"},
        {"hd",         i16(12345),       "12345"},        // codes up to 3 are never grouped
        {"hu",         u16(65535),       "65535"},
        {"u",          u16(65535),       "65,535"},
        {"lf",         dbl(123456.789),  "123,456.789"},
        {"lf",         dbl(-123.25),     "-123.25"},
        {"lf",         dbl(1234),        "1,234"},        // no decimals: from the last digit
        {"lf",         dbl(1234567),     "1,234,567"},    // no exponent, so no engineering
        {"lg",         dbl(12345.678),   "12,345.678"},   // fixed form, so no engineering
        {"d\n",        i16(12345),       "12,345\n"},
        {"%10d",       i16(12345),       "     12,345"},  // one more than the width
        {"%07d",       i16(1234),        "0,001,234"},    // zeros of the width are digits
        {"%+d",        i16(12345),       "+12,345"},
        {"f",          flt(1234.5f),     "1,234.5"},
        // Decided here: the trailing text is never grouped, and does not move the count.
        {"lf ft.lb",   dbl(1234.5),      "1,234.5 ft.lb"},
        {"lf 2x",      dbl(12345),       "12,345 2x"},
        {"%d in 1000", i16(12345),       "12,345 in 1000"},
        {"v1 %d",      i16(12345),       "v1 12,345"},    // nor the text before the number
        {"lf",         dbl(kInf),        "inf"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(printed("", c.value, c.spec), c.expected) << "spec \"" << c.spec << "\"";
}

TEST(Rendering, RefusesSpecsItCannotRenderSafely) {
    struct Case {
        Value value;
        const char* spec;
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        {dbl(1), "x",              "cf ERROR\nvpr ERROR\n"},
        {dbl(1), "h",              "cf ERROR\nvpr ERROR\n"},
        {dbl(1), "%n",             "cf ERROR\nvpr ERROR\n"},
        // A type code whose conversion takes another argument.
        {dbl(1), "%Lf",            "vpr ERROR\n"},   // long double
        {i32(1), "hf",             "vpr ERROR\n"},   // T_LONG
        {txt("a"), "l",            "vpr ERROR\n"},   // T_STR
        {txt("a"), "lx",           "vpr ERROR\n"},
        {chr('a'), "lc",           "vpr ERROR\n"},   // wide character
        {chr('a'), "lf secs",      "vpr ERROR\n"},   // T_CHAR
        {txt("a"), "d units",      "vpr ERROR\n"},   // T_STR
        {i32(1), "%d l",           "vpr ERROR\n"},   // T_LONG with an int conversion
        // Anything but one plain conversion.
        {i16(1), "%d%n",           "vpr ERROR\n"},
        {i16(1), "%*d",            "vpr ERROR\n"},
        {i16(1), "%1$d",           "vpr ERROR\n"},
        {i16(1), "%d %d",          "vpr ERROR\n"},
        {i16(1), "%40d",           "vpr ERROR\n"},   // wider than the working text
        {dbl(1), "%.40lf",         "vpr ERROR\n"},
        {i16(1), "%d and 16 more.", "vpr ERROR\n"},  // a format longer than 19 characters
        {dbl(1), "lf and some more", "vpr ERROR\n"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(printed("label", c.value, c.spec), c.expected) << "spec \"" << c.spec << "\"";
    EXPECT_EQ(printed("", i16(7), "%39d"), std::string(38, ' ') + "7");
    StdoutCapture capture;
    vpr("label", nullptr, "lf");
    vpr("", nullptr, "d");  // an integer without a label is written on its own route
    EXPECT_EQ(capture.text(), "vpr ERROR\nvpr ERROR\n");
}

TEST(PromptedInput, ShowsTheDefaultAndReadsADouble) {
    struct Case {
        const char* input;
        double stored;
    };
    // clang-format off
    const Case cases[] = {
        {"\n",                    1.34},
        {"",                      1.34},   // end of input
        {"2.5\n",                 2.5},
        {"2.5",                   2.5},    // a last line without its newline
        {"x\n",                   1.34},
        {"3in\n",                 3},
        {"   2.5\n",              2.5},
        {"1,5\n",                 1},
        {"1,234.5\n",             1},
        {" \t \n",                1.34},
        {"1e999\n",               kInf},   // for the caller to judge
        // Only the first 39 characters count: the 7 is the 40th.
        {"                                       7\n", 1.34},
        {"2.5\r\n",               2.5},    // CR LF line ends
        {"\r\n",                  1.34},
    };
    // clang-format on
    for (const Case& c : cases) {
        auto r = ask<double>("Outside diameter of spring", "lf", 1.34, "in", c.input);
        EXPECT_EQ(r.output, "Outside diameter of spring [1.34 in] ? ") << c.input;
        EXPECT_EQ(r.value, c.stored) << c.input;
    }
    auto nul = ask<double>("Q", "lf", 1.34, "in",
                           std::string("\0"
                                       "2.5\n",
                                       5));
    EXPECT_EQ(nul.value, 1.34);  // binary junk is an unreadable answer
}

// The brackets show the default as vpr prints it, by whichever of its routes: specs that
// vpr settles in integers and specs that it renders in full, with values of each kind.
TEST(PromptedInput, ShowsTheDefaultAsVprPrintsIt) {
    const char* specs[] = {"lf", "lF", "lg", "lG", "lf\n", "lf kN", "le", "%lf", "lf E", "f"};
    const double values[] = {1,      1.34,     0.157, 1.0 / 3,     123456.789,    1e-9,
                             2.5e-5, 0.001234, 5e5,   1e22,        6.02214076e23, 0,
                             -0.0,   -1.5,     kInf,  std::nan("")};
    for (const char* spec : specs) {
        for (double v : values) {
            bool single = code_of(spec) == T_FLOAT;
            std::string shown = printed("", single ? flt(static_cast<float>(v)) : dbl(v), spec);
            std::string output = single ? ask<float>("Q", spec, v, "", "\n").output
                                        : ask<double>("Q", spec, v, "", "\n").output;
            EXPECT_EQ(output, "Q [" + shown + "] ? ") << "spec \"" << spec << "\" value " << v;
        }
    }
}

TEST(PromptedInput, EachPromptConsumesExactlyOneLine) {
    feed_stdin(std::string(60, '9') + "\n2.5\nx\n");
    double first = 0, second = 0;
    {
        StdoutCapture capture;
        vin("A", &first, "lf", 1, "");
        vin("B", &second, "lf", 1, "");
        EXPECT_EQ(capture.text(), "A [1] ? B [1] ? ");
    }
    EXPECT_EQ(first, 999999999999999999999999999999999999999.0);  // 39 nines
    EXPECT_EQ(second, 2.5);
    // An unknown spec reads nothing: the next prompt gets the line.
    StdoutCapture capture;
    vin("Label", &first, "q", 1, "in");
    char letter = 0;
    vin("Next", &letter, "c", 65, "");
    EXPECT_EQ(capture.text(), "Label [cf ERROR\nVIN ERROR\nNext [A] ? ");
    EXPECT_EQ(first, 999999999999999999999999999999999999999.0);
    EXPECT_EQ(letter, 'x');
    // 39 characters and a CR LF are one whole line, not a longer one: nothing more is read.
    feed_stdin(std::string(39, 'a') + "\r\nbrass\r\n");
    char text[40] = "steel", next[40] = "steel";
    StdoutCapture quiet;
    vin("T", text, "s", 0, "");
    vin("T", next, "s", 0, "");
    EXPECT_EQ(std::string(text), std::string(39, 'a'));
    EXPECT_STREQ(next, "brass");
}

TEST(PromptedInput, ConvertsTheDefaultAndTheAnswerByTypeCode) {
    EXPECT_EQ(ask<std::int16_t>("N", "d", 7.9, "", "\n").output, "N [7] ? ");
    EXPECT_EQ(ask<std::int16_t>("N", "d", 7.9, "", "\n").value, 7);
    EXPECT_EQ(ask<std::int16_t>("N", "d", -2.99, "", "\n").value, -2);
    EXPECT_EQ(ask<std::int16_t>("N", "d", 70000, "", "\n").output, "N [4,464] ? ");
    EXPECT_EQ(ask<std::int16_t>("N", "d", 1e30, "", "\n").value, -1);  // held at 2^63 - 1
    EXPECT_EQ(ask<std::int16_t>("N", "d", 5, "", "-12 apples\n").value, -12);
    EXPECT_EQ(ask<std::int16_t>("N", "hd", 5, "", "70000\n").value, 4464);
    EXPECT_EQ(ask<std::uint16_t>("N", "u", -1, "", "\n").output, "N [65,535] ? ");
    EXPECT_EQ(ask<std::uint16_t>("N", "u", -1, "", "\n").value, 65535);
    EXPECT_EQ(ask<std::uint16_t>("N", "hu", 0, "", "-1\n").value, 65535);
    EXPECT_EQ(ask<std::int32_t>("N", "ld", 3e9, "", "\n").value, -1294967296);
    EXPECT_EQ(ask<std::int32_t>("N", "ld", 0, "", "-2147483648\n").value, INT32_MIN);
    EXPECT_EQ(ask<std::uint32_t>("N", "lu", 0, "", "4294967295\n").value, 4294967295u);
    EXPECT_EQ(ask<char>("Letter", "c", 65, "", "\n").output, "Letter [A] ? ");
    EXPECT_EQ(ask<char>("Letter", "c", 65, "", "\n").value, 'A');
    EXPECT_EQ(ask<char>("Letter", "c", 65, "", " x\n").value, ' ');
    EXPECT_EQ(ask<char>("Letter", "c", 65, "", "\r\n").value, 'A');  // an empty CR LF line
    EXPECT_EQ(ask<char>("Letter", "c", 65, "", "x\r\n").value, 'x');
    EXPECT_EQ(ask<char>("Letter", "c", 65, "", "\rx\r\n").value, '\r');
    EXPECT_EQ(ask<float>("F", "g", 0.1, "", "\n").value, 0.1f);
    EXPECT_EQ(ask<float>("F", "g", 0.1, "", "1e39\n").value,
              std::numeric_limits<float>::infinity());
    EXPECT_EQ(ask<double>("D", "Lf", 1, "", "2.5\n").value, 2.5);
    EXPECT_EQ(ask<double>("D", "lf", 1, "100%", "\n").output, "D [1 100%] ? ");
    EXPECT_EQ(ask<double>("D", "lf\n", 1, "in", "\n").output, "D [1\n in] ? ");
}

TEST(PromptedInput, WritesOnlyTheDestinationsWidth) {
    struct Case {
        const char* spec;
        std::size_t width;
    };
    const Case cases[] = {
        {"c",  1},
        {"hd", 2},
        {"d",  2},
        {"u",  2},
        {"ld", 4},
        {"lu", 4},
        {"f",  4},
        {"lf", 8}
    };
    for (const Case& c : cases) {
        unsigned char bytes[16];
        std::memset(bytes, 0xAA, sizeof bytes);
        feed_stdin("1\n");
        StdoutCapture capture;
        vin("W", bytes, c.spec, 0, "");
        capture.text();
        for (std::size_t i = c.width; i < sizeof bytes; ++i)
            EXPECT_EQ(bytes[i], 0xAA) << c.spec << " byte " << i;
    }
}

TEST(PromptedInput, TextsKeepTheirDefaultUnlessAnswered) {
    struct Case {
        const char* input;
        const char* stored;
    };
    // clang-format off
    const Case cases[] = {
        {"\n",       "steel"},
        {"",         "steel"},
        {"   \n",    "   "},
        {"brass\n",  "brass"},
        {"0123456789012345678901234567890123456789xyz\n", "012345678901234567890123456789012345678"},
        // A CR right before the newline belongs to the line end; any other CR stays.
        {"\r\n",          "steel"},
        {"brass\r\n",     "brass"},
        {"br\rass\r\n",   "br\rass"},
        {"brass\r\r\n",   "brass\r"},
        {"brass\r",       "brass\r"},   // a last line without its newline
        {"\r\r\n",        "\r"},
        // 39 characters and a CR LF fill the room exactly; the CR is not kept.
        {"012345678901234567890123456789012345678\r\n", "012345678901234567890123456789012345678"},
        // A CR that is not at the line end stays, also in the last place of the room; as
        // the 40th character it is dropped with the rest of the line.
        {"01234567890123456789012345678901234567\rx\n",
         "01234567890123456789012345678901234567\r"},
        {"012345678901234567890123456789012345678\rx\n", "012345678901234567890123456789012345678"},
    };
    // clang-format on
    for (const Case& c : cases) {
        char text[40] = "steel";
        feed_stdin(c.input);
        StdoutCapture capture;
        vin("Material", text, "s", 0, "in");
        EXPECT_EQ(capture.text(), "Material [steel] ? ") << c.input;
        EXPECT_STREQ(text, c.stored) << c.input;
    }
}

// Whether a spec is refused never depends on the value: the format's room is judged with
// the widest count of decimals, and a trailing text that could reach the engineering
// format is judged whether or not this value's rendering shows an exponent.
TEST(Rendering, AcceptsOrRefusesASpecWhateverTheValue) {
    struct Case {
        const char* spec;
        bool usable;
    };
    // clang-format off
    const Case cases[] = {
        {"lf",                true},
        {"lg kN/mm2 at 2",    true},   // 13 characters after the letter: room for ten decimals
        {"lg kN/mm2 at 200",  false},  // 15: fits at count 0, not at count 10
        {"lg xyzxyzxyzxyz\n", false},
        {"g xyzxyzxyzxyzxy",  false},  // a float has one character more: 14 fit, 15 do not
        {"g xyzxyzxyzxyzx",   true},
        {"%lg%%",             true},
        {"f=%lf",             true},   // f never shows an exponent: the literal text stays
        {"g=%lg",             false},  // g may: "=%lg" would end the engineering format
        {"e=%lf",             false},  // the literal "e" always starts engineering notation
        {"E%lf",              false},
    };
    // clang-format on
    const double values[] = {2, 123.45678901, 1234567.891234, 1e20, 1e-300, 0, kInf, std::nan("")};
    for (const Case& c : cases) {
        for (double v : values) {
            Value value = code_of(c.spec) == T_FLOAT ? flt(static_cast<float>(v)) : dbl(v);
            std::string shown = printed("", value, c.spec);
            EXPECT_EQ(shown == "vpr ERROR\n", !c.usable)
                << "spec \"" << c.spec << "\" value " << v << " shows " << shown;
        }
    }
}

// vin checks the spec as vpr does: what vpr refuses is refused before anything is read.
TEST(PromptedInput, RefusesWhatRenderingRefuses) {
    const char* specs[] = {"%lf%n", "%*lf",  "%40lf",  "%Lf",       "%1$lf",
                           "lf%n",  "%lf%d", "lf psi", "lf inches", "lg kN/mm2 at 200",
                           "ls",    "hf"};
    for (const char* spec : specs) {
        feed_stdin("5\n");
        unsigned char dest[48];
        std::memset(dest, 0xA5, sizeof dest);
        {
            StdoutCapture capture;
            vin("P", dest, spec, 1, "in");
            EXPECT_EQ(capture.text(), "P [VIN ERROR\n") << spec;
        }
        for (unsigned char byte : dest) ASSERT_EQ(byte, 0xA5) << spec;
        char rest[8] = "";
        ASSERT_TRUE(std::fgets(rest, sizeof rest, stdin)) << spec;
        EXPECT_STREQ(rest, "5\n") << spec << ": the line was not left for the next prompt";
    }
}

#ifdef FE_OVERFLOW
constexpr int kOverflow = FE_OVERFLOW;
#else
constexpr int kOverflow = 0;  // WebAssembly has no exception flags
#endif

// The caller's rounding mode, exception flags and traps do not reach the module's texts.
TEST(FloatingPointEnvironment, IsTheCallersAndChangesNothing) {
    if (kOverflow == 0 || std::fesetround(FE_UPWARD) != 0)
        GTEST_SKIP() << "no rounding mode but to nearest and no exception flags (WebAssembly)";
    std::fesetround(FE_TONEAREST);
    struct Case {
        Value value;
        const char* spec;
    };
    // clang-format off
    const Case cases[] = {
        {flt(1.34f), "f"},        {dbl(1e3), "le"},        {dbl(1.0 / 3), "lf"},
        {dbl(0.1), "lg"},         {dbl(12345.678), "le"},  {flt(12345.678f), "e"},
        {dbl(299792458), "le"},   {dbl(123456.789), "lf"}, {dbl(2.5e-5), "lf"},
        {dbl(1e-9), "lf"},        {dbl(0.157), "le"},      {dbl(999.9999999999999), "le"},
        {dbl(5e-324), "le"},      {dbl(1.2345e308), "lf"}, {dbl(-0.00042), "lE"},
        {dbl(kInf), "le"},        {dbl(std::nan("")), "lg"}, {dbl(1.34), "%8.3lf"},
        {dbl(5e-324), "lf"},      {dbl(-0.001234), "lg"},  {dbl(0.0012341), "lg"},
        {dbl(1e25), "le"},        {dbl(-3e200), "lG"},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::string nearest = printed("", c.value, c.spec);
        int count = ndp(c.value.address(), c.spec);
        for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
            ASSERT_EQ(std::fesetround(mode), 0);
            std::string shown = printed("", c.value, c.spec);
            int counted = ndp(c.value.address(), c.spec);
            EXPECT_EQ(std::fegetround(), mode) << "the rounding mode was not given back";
            std::fesetround(FE_TONEAREST);
            EXPECT_EQ(shown, nearest) << c.spec << " under rounding mode " << mode;
            EXPECT_EQ(counted, count) << c.spec << " under rounding mode " << mode;
        }
        // No flag raised by the module's work; a flag raised before stays raised.
        std::feclearexcept(FE_ALL_EXCEPT);
        printed("", c.value, c.spec);
        ndp(c.value.address(), c.spec);
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0) << c.spec;
        // Whether raising overflow raises inexact too is the C library's choice (glibc does
        // on ARM): what it raised is what must stay raised.
        std::feraiseexcept(kOverflow);
        int raised = std::fetestexcept(FE_ALL_EXCEPT);
        ASSERT_NE(raised & kOverflow, 0);
        printed("", c.value, c.spec);
        ndp(c.value.address(), c.spec);
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), raised) << c.spec;
        std::feclearexcept(FE_ALL_EXCEPT);
    }
    auto r = ask<double>("D", "lf", 1, "", "0.1\n");
    std::fesetround(FE_UPWARD);
    auto up = ask<double>("D", "lf", 1, "", "0.1\n");
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(up.value, r.value) << "an answer is read rounding to nearest";
}

}  // namespace

TEST(Locale, ADecimalCommaLocaleChangesNothing) {
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"};
    const char* found = nullptr;
    for (const char* name : names)
        if (std::setlocale(LC_ALL, name)) {
            found = name;
            break;
        }
    if (!found)
        LACKING("no locale with a decimal comma is installed (make test generates de_DE.UTF-8)");
    // musl (WebAssembly's C library) takes any locale name, and its point is always ".".
    if (std::strcmp(std::localeconv()->decimal_point, ",") != 0) {
        std::setlocale(LC_ALL, "C");
        GTEST_SKIP() << "the C library has no locale with a decimal comma; " << found
                     << " writes a point";
    }
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(printed("", dbl(1.34), "lf"), "1.34");
    EXPECT_EQ(printed("", dbl(123456.789), "%.2lf"), "123,456.79");
    EXPECT_EQ(printed("", dbl(0.157), "le"), "157 E-3");
    auto r = ask<double>("D", "lf", 1.34, "in", "2.5\n");
    EXPECT_EQ(r.output, "D [1.34 in] ? ");
    EXPECT_EQ(r.value, 2.5);
    EXPECT_EQ(ask<float>("F", "f", 1, "", "0,5\n").value, 0.0f);  // a comma ends the number
    std::setlocale(LC_ALL, "C");
}

// The two negative codes by name: an "h" that narrows no conversion gives T_BAD_H.
static_assert(code_of("x") == T_BAD && code_of("h") == T_BAD_H && code_of("hx") == T_BAD_H);

namespace typed {

static_assert(spec_matches<double>("lf") && spec_matches<float>("g") &&
              spec_matches<std::int16_t>("d") && spec_matches<std::int16_t>("hd") &&
              spec_matches<std::uint16_t>("u") && spec_matches<std::int32_t>("ld") &&
              spec_matches<std::uint32_t>("lu") && spec_matches<char>("c") &&
              spec_matches<char*>("s"));
static_assert(!spec_matches<std::int32_t>("d") && !spec_matches<double>("f") &&
              !spec_matches<float>("lf") && !spec_matches<char*>("d") &&
              !spec_matches<double>("x") && !spec_matches<long long>("ld"));

// Runs one typed call with the given input; returns what it printed. The line that a
// refusal writes on standard error is dropped here (typed_error below returns it).
template <typename Call>
std::string typed_output(const std::string& input, Call call) {
    feed_stdin(input);
    StdoutCapture capture;
    testing::internal::CaptureStderr();
    call();
    testing::internal::GetCapturedStderr();
    return capture.text();
}

TEST(TypedCalls, ReadAndShowEachTypeLikeTheUntypedCalls) {
    char c = 0;
    char text[40] = "steel";
    std::int16_t i16v = 0;
    std::uint16_t u16v = 0;
    std::int32_t i32v = 0;
    std::uint32_t u32v = 0;
    float f = 0;
    double d = 0;
    EXPECT_EQ(typed_output("x\n", [&] { vin("C", c, "c", 65, ""); }), "C [A] ? ");
    EXPECT_EQ(typed_output("brass\n", [&] { vin("T", text, "s", 0, ""); }), "T [steel] ? ");
    EXPECT_EQ(typed_output("-5\n", [&] { vin("S", i16v, "hd", 1, ""); }), "S [1] ? ");
    EXPECT_EQ(typed_output("\n", [&] { vin("U", u16v, "u", -1, ""); }), "U [65,535] ? ");
    EXPECT_EQ(typed_output("-70000\n", [&] { vin("L", i32v, "ld", 1, ""); }), "L [1] ? ");
    EXPECT_EQ(typed_output("70000\n", [&] { vin("M", u32v, "lu", 1, ""); }), "M [1] ? ");
    EXPECT_EQ(typed_output("0.1\n", [&] { vin("F", f, "g", 1, ""); }), "F [1] ? ");
    EXPECT_EQ(typed_output("2.5\n", [&] { vin("D", d, "lf", 1.34, "in"); }), "D [1.34 in] ? ");
    EXPECT_EQ(c, 'x');
    EXPECT_STREQ(text, "brass");
    EXPECT_EQ(i16v, -5);
    EXPECT_EQ(u16v, 65535);
    EXPECT_EQ(i32v, -70000);
    EXPECT_EQ(u32v, 70000u);
    EXPECT_EQ(f, 0.1f);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(typed_output("",
                           [&] {
                               vpr("c", c, "c\n");
                               vpr("t", text, "s\n");
                               vpr("i", i16v, "d\n");
                               vpr("l", i32v, "ld\n");
                               vpr("d", d, "lf\n");
                               vpr("e", 12345.678, "le\n");
                           }),
              "c = x\nt = brass\ni = -5\nl = -70,000\nd = 2.5\ne = 12.345678 E3\n");
}

// Runs one typed call; returns what it wrote on standard error, its CRs dropped.
template <typename Call>
std::string typed_error(Call call) {
    feed_stdin("9\n");
    StdoutCapture quiet;
    testing::internal::CaptureStderr();
    call();
    std::string error = testing::internal::GetCapturedStderr();
    error.erase(std::remove(error.begin(), error.end(), '\r'), error.end());
    return error;
}

// Each spec goes through runtime_spec: as a literal, C++20 refuses it while compiling.
TEST(TypedCalls, RefuseASpecOfAnotherTypeAndLeaveTheVariable) {
    std::int32_t i32v = 42;  // a C++ int given the 16-bit spec "d"
    std::int16_t i16v = 42;
    double d = 42;
    float f = 42;
    char text[40] = "steel";
    char c = 'q';
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        {"int32 d",   [&] { vin("N", i32v, runtime_spec("d"), 1, ""); },  "N [VIN ERROR\n"},
        {"int16 ld",  [&] { vin("N", i16v, runtime_spec("ld"), 1, ""); }, "N [VIN ERROR\n"},
        {"double f",  [&] { vin("N", d, runtime_spec("f"), 1, ""); },     "N [VIN ERROR\n"},
        {"float lf",  [&] { vin("N", f, runtime_spec("lf"), 1, ""); },    "N [VIN ERROR\n"},
        {"text d",    [&] { vin("N", text, runtime_spec("d"), 1, ""); },  "N [VIN ERROR\n"},
        {"char s",    [&] { vin("N", c, runtime_spec("s"), 1, ""); },     "N [VIN ERROR\n"},
        {"unknown",   [&] { vin("N", d, runtime_spec("x"), 1, ""); }, "N [cf ERROR\nVIN ERROR\n"},
        {"vpr int32", [&] { vpr("n", i32v, runtime_spec("d")); },         "vpr ERROR\n"},
        {"vpr text",  [&] { vpr("n", text, runtime_spec("lf")); },        "vpr ERROR\n"},
        {"vpr x",     [&] { vpr("n", d, runtime_spec("x")); },            "cf ERROR\nvpr ERROR\n"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(typed_output("9\n", c.call), c.expected) << c.what;
    // Beside the fixed refusal, one line on standard error names the spec, the variable's
    // type and the spec that fits it, and the letter of a unit that changed the type.
    struct Explained {
        std::function<void()> call;
        const char* line;
    };
    // clang-format off
    const Explained explained[] = {
        {[&] { vin("N", i32v, runtime_spec("d"), 1, ""); },
         R"(valueio: "d" is for std::int16_t; for a 32-bit int use "ld")"},
        {[&] { vpr("n", i16v, runtime_spec("%5ld\n")); },
         R"(valueio: "%5ld\n" is for std::int32_t; for a 16-bit int use "d")"},
        {[&] { vin("N", d, runtime_spec("f"), 1, ""); },
         R"(valueio: "f" is for float; for a double use "lf")"},
        {[&] { vin("N", d, runtime_spec("lf mph"), 1, ""); },
         R"(valueio: "lf mph" is for float, by the h of mph; for a double use "lf" and keep units out of the spec (vin takes them as its unit argument))"},
        {[&] { vpr("p", d, runtime_spec("%.2lf psi")); },
         R"(valueio: "%.2lf psi" is refused for every variable, by the s of psi; for a double use "lf" and keep units out of the spec (vin takes them as its unit argument))"},
        {[&] { vin("N", c, runtime_spec("s"), 1, ""); },
         R"(valueio: "s" is for a text; for a char use "c")"},
        {[&] { vpr("n", text, runtime_spec("x\t")); },
         R"(valueio: "x\x09" names no type; for a text use "s")"},
        {[&] { vin("N", f, runtime_spec(nullptr), 1, ""); },
         R"(valueio: a null spec; for a float use "f")"},
    };
    // clang-format on
    for (const Explained& e : explained) EXPECT_EQ(typed_error(e.call), std::string(e.line) + "\n");
    EXPECT_EQ(i32v, 42);
    EXPECT_EQ(i16v, 42);
    EXPECT_EQ(d, 42);
    EXPECT_EQ(f, 42);
    EXPECT_STREQ(text, "steel");
    EXPECT_EQ(c, 'q');
    // Nothing was read: the line is still there for the next prompt.
    EXPECT_EQ(typed_output("9\n",
                           [&] {
                               vin("N", i32v, runtime_spec("d"), 1, "");
                               vin("N", i32v, "ld", 1, "");
                           }),
              "N [VIN ERROR\nN [1] ? ");
    EXPECT_EQ(i32v, 9);
}

// spec_matches<T> holds exactly when the typed calls accept the spec for a T.
template <typename T>
void expect_matches_as_typed_calls(const char* type, const char* spec) {
    T value{};
    std::string shown = typed_output("", [&] { vpr("", value, runtime_spec(spec)); });
    std::string asked = typed_output("\n", [&] { vin("Q", value, runtime_spec(spec), 1, ""); });
    bool accepted_by_vpr = shown.find("ERROR") == std::string::npos;
    bool accepted_by_vin = asked.find("ERROR") == std::string::npos;
    EXPECT_EQ(spec_matches<T>(spec), accepted_by_vpr) << type << " \"" << spec << "\": " << shown;
    EXPECT_EQ(spec_matches<T>(spec), accepted_by_vin) << type << " \"" << spec << "\": " << asked;
}

TEST(TypedCalls, SpecMatchesAgreesWithTheTypedCalls) {
    // clang-format off
    const char* specs[] = {
        "c", "lc", "hc", "%3c", "%+c", "s", "hs", "ls", "%.3s", "%05s", "d", "i", "hd", "hi",
        "hhd", "%hhd", "u", "hu", "ld", "Ld", "lu", "%ld", "%lu", "%d l", "hf", "hlf", "hld",
        "f", "e", "g", "lf", "le", "lg", "Lf", "%Lf", "%lf", "%f", "%8.3lf", "%40lf", "%lf%n",
        "%*d", "%1$d", "%d%d", "%#d", "x", "h", "l", "lx", "lf psi", "lf inches", "lf mph",
        "d units", "lg kN/mm2 at 200", "lf in", "%d and 16 more.", "e=%lf", "f=%lf", "mE=%lf",
    };
    // clang-format on
    for (const char* spec : specs) {
        expect_matches_as_typed_calls<char>("char", spec);
        expect_matches_as_typed_calls<std::int16_t>("int16", spec);
        expect_matches_as_typed_calls<std::uint16_t>("uint16", spec);
        expect_matches_as_typed_calls<std::int32_t>("int32", spec);
        expect_matches_as_typed_calls<std::uint32_t>("uint32", spec);
        expect_matches_as_typed_calls<float>("float", spec);
        expect_matches_as_typed_calls<double>("double", spec);
        char text[40] = "steel";
        std::string shown = typed_output("", [&] { vpr("", text, spec); });
        std::string asked = typed_output("\n", [&] { vin("Q", text, spec, 1, ""); });
        EXPECT_EQ(spec_matches<char*>(spec), shown.find("ERROR") == std::string::npos) << spec;
        EXPECT_EQ(spec_matches<char*>(spec), asked.find("ERROR") == std::string::npos) << spec;
    }
    static_assert(spec_matches<std::int16_t>("d") && !spec_matches<std::int32_t>("hf"));
}

}  // namespace typed
