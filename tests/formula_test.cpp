// SPDX-License-Identifier: MIT
// The formula in-process, from the answers' text to the text of the result: a seeded
// corpus of answers with the texts that the reference build printed, on every platform;
// and, where long double is the x87's format, random answers against the x87.
#include "app/formula.h"
#include "bits.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "app/extended.h"
#include "textcore/textformat.h"
#include "valueio/numscan.h"

namespace {

struct Row {
    const char* outside_diameter;
    const char* wire_diameter;
    const char* length;
    const char* text;  // as "%g" prints k, or "error: " and the error's word
};

const Row kCorpus[] = {
#include "data/rate_corpus.inc"
};

std::string error_text(const char* error) { return std::string("error: ") + error; }

std::string k_text(double k) {
    char text[64];
    textcore::FormatArg arg = textcore::double_arg(k);
    textcore::format_text(text, sizeof text, "%g", &arg, 1);
    return text;
}

// What the program prints for the three answers, read as it reads them.
std::string printed(const char* const (&answers)[3]) {
    double mm[3];
    for (int i = 0; i < 3; ++i) {
        double inches = 0;
        if (!valueio::detail::scan(answers[i], "%lf", inches))
            return std::string("unreadable answer ") + answers[i];
        springrate::Stored step =
            springrate::millimetres(static_cast<springrate::Measurement>(i), inches);
        if (step.error) return error_text(step.error);
        mm[i] = step.value;
    }
    springrate::Stored k = springrate::spring_constant(mm[0], mm[1], mm[2]);
    return k.error ? error_text(k.error) : k_text(k.value);
}

TEST(Formula, PrintsTheReferenceTextForEveryAnswerOfTheCorpus) {
    int failures = 0;
    for (const Row& row : kCorpus) {
        const char* const answers[3] = {row.outside_diameter, row.wire_diameter, row.length};
        std::string text = printed(answers);
        if (text == row.text) continue;
        ADD_FAILURE() << row.outside_diameter << ", " << row.wire_diameter << ", " << row.length
                      << ": " << text << ", want " << row.text;
        if (++failures == 20) break;
    }
    EXPECT_GE(sizeof kCorpus / sizeof kCorpus[0], 10000u);
}

// Steps 7 and 9 on the x87, with the same powers.
springrate::Stored x87_spring_constant(double od, double d, double len) {
    double mean_diameter = springrate::difference(od, d);  // rounded once, as IEEE does
    if (d == 0) return {0, len == 0 ? "invalid" : "divide by 0"};
    auto coils =
        static_cast<double>(static_cast<long double>(len) / d - static_cast<long double>(1.7));
    if (std::isinf(coils)) return {0, "overflow"};
    double p4 = springrate::power(d, 4);
    double p3 = springrate::power(mean_diameter, 3);
    if (std::isinf(p4) || std::isinf(p3)) return {0, "overflow"};
    if (p3 == 0) return {0, p4 == 0 ? "invalid" : "divide by 0"};
    long double ratio = static_cast<long double>(p4) / p3;
    if (coils == 0) return {0, ratio == 0 ? "invalid" : "divide by 0"};
    auto k = static_cast<double>(ratio / coils * 60000.0L);
    if (std::isinf(k)) return {0, "overflow"};
    return {k, nullptr};
}

TEST(Formula, AgreesWithTheX87OnRandomAnswers) {
    if (LDBL_MANT_DIG != 64 || LDBL_MAX_EXP != 16384)
        GTEST_SKIP() << "long double has a " << LDBL_MANT_DIG
                     << "-bit significand here, not the x87's 64";
    std::mt19937_64 random(22);
    std::uniform_real_distribution<double> unit(0, 1);
    // Answers in millimetres: springs as they come (within the corpus's ranges, and with
    // n near 0), and doubles of any magnitude, for results beyond either end of the range.
    auto answers = [&](int i, double mm[3]) {
        if (i % 4 == 3) {
            for (int j = 0; j < 3; ++j) {
                int exponent = static_cast<int>(random() % 700) - 350;
                mm[j] = std::ldexp(0.5 + unit(random) / 2, exponent);
            }
            return;
        }
        mm[0] = 25.4 * (0.05 + 4.95 * unit(random));
        mm[1] = 25.4 * (0.005 + 0.495 * unit(random));
        mm[2] = i % 4 == 2 ? mm[1] * (1.7 + (unit(random) - 0.5) * 1e-12)
                           : 25.4 * (0.05 + 9.95 * unit(random));
    };
    int failures = 0;
    for (int i = 0; i < 1000000 && failures < 10; ++i) {
        double mm[3];
        answers(i, mm);
        springrate::Stored got = springrate::spring_constant(mm[0], mm[1], mm[2]);
        springrate::Stored want = x87_spring_constant(mm[0], mm[1], mm[2]);
        bool ok = got.error || want.error
                      ? got.error && want.error && std::strcmp(got.error, want.error) == 0
                      : bits_of(got.value) == bits_of(want.value);
        if (!ok) ++failures;
        EXPECT_TRUE(ok) << std::hexfloat << mm[0] << ", " << mm[1] << ", " << mm[2] << ": "
                        << (got.error ? got.error : "") << got.value << ", want "
                        << (want.error ? want.error : "") << want.value;
    }
}

}  // namespace
