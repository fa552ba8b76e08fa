// SPDX-License-Identifier: MIT
// Values drawn to hit the hard places of the decimals search, shared by the suite (which
// compares ndp and vpr with the plain search on them) and the benchmark's differential
// run: numbers of few decimals off by about the threshold, exact ties, powers of two and
// of ten and their neighbours, subnormals, and values spread over the whole range; float
// and double, and the letters f, e and g in both cases.
#ifndef TESTS_HARD_VALUES_H
#define TESTS_HARD_VALUES_H

#include <cmath>
#include <cstdint>
#include <random>

namespace hard_values {

// The specs that the values are paired with, in turn.
inline const char* const kSpecs[] = {"lf", "le", "lg", "lF", "lE", "lG",
                                     "f",  "e",  "g",  "F",  "E",  "G"};
constexpr long kSpecCount = sizeof kSpecs / sizeof kSpecs[0];

// One value and its spec; single tells whether the spec names a float.
struct Hard {
    double value;
    const char* spec;
    bool single;
    char letter;
};

// The values in a fixed order from a fixed seed, so that a failure can be replayed.
class Generator {
public:
    explicit Generator(std::uint64_t seed = 20261222) : random_(seed) {}

    Hard next() {
        long i = index_++;
        double v = (unit_(random_) * 20 - 10) * std::pow(10.0, decade_(random_));
        double scale = std::pow(10.0, decimals_(random_));
        switch (i % 8) {
        case 1:  // a few decimals, off by about the threshold
            v = std::round(v * scale) / scale +
                (i & 16 ? 1 : -1) * 1e-9 * (1 + (unit_(random_) - 0.5) * 1e-5);
            break;
        case 2: v = (unit_(random_) * 20 - 10) * std::pow(10.0, wide_(random_)); break;
        case 3: v = std::round(v * scale) / scale; break;                  // few decimals
        case 4: v = (std::round(v * scale * 2) + 1) / (scale * 2); break;  // ties
        case 5: v = std::ldexp(1.0, static_cast<int>(unit_(random_) * 2100) - 1074); break;
        case 6: v = std::nextafter(std::pow(10.0, decade_(random_)), i & 32 ? 0.0 : 1e300); break;
        case 7:
            v = std::round(v * scale) / scale + (i & 16 ? 1 : -1) * std::ldexp(1e-9, -(i & 15));
            break;
        default: break;
        }
        const char* spec = kSpecs[i % kSpecCount];
        bool single = spec[0] != 'l';
        // A float spec takes the value at single precision, then widened.
        double value = single ? static_cast<double>(static_cast<float>(v)) : v;
        return {value, spec, single, spec[single ? 0 : 1]};
    }

private:
    long index_ = 0;
    std::mt19937_64 random_;
    std::uniform_real_distribution<double> unit_{0.0, 1.0};
    std::uniform_int_distribution<int> decade_{-12, 12}, wide_{-330, 308}, decimals_{0, 10};
};

}  // namespace hard_values

#endif
