// SPDX-License-Identifier: MIT
// A seeded corpus of (value, spec) pairs for vpr, the same on every platform: the values
// are built from the raw output of std::mt19937_64 (whose sequence the standard fixes) by
// integer and exactly rounded double arithmetic only. Every build renders the corpus and
// compares what it writes with the texts that the x86-64 build wrote (vpr_corpus_expected.h).
//
// The expected texts are kept as hashes: per case one character (6 bits of the text's
// hash), per block of kBlock cases the 64-bit hash of its texts. A block whose hash differs
// holds a changed text for certain; its first case whose character differs is named (a
// change hides from the character once in 64 times, and the whole block is named then).
#ifndef TESTS_VPR_CORPUS_H
#define TESTS_VPR_CORPUS_H

#include <cstdint>
#include <cstring>
#include <random>

#include "bits.h"

namespace vpr_corpus {

constexpr std::uint64_t kSeed = 20261224;
constexpr long kBlock = 64;
constexpr long kCount = 1600 * kBlock;  // 102,400 cases

// The specs the values are paired with, floating ones of both widths (the unprefixed
// letters name a float).
inline const char* const kSpecs[] = {"lf",     "le",       "lg",     "lE",       "lG",     "lF",
                                     "%.12lg", "%.3le",    "%8.3lf", "%-12.4lg", "%.0lf",  "%+.5lE",
                                     "lf in",  "le lb/in", "%.17lg", "%10.2le",  "%#.3lg", "%.9lf",
                                     "%lg",    "%le",      "%.15lE", "f",        "e",      "g",
                                     "E",      "G",        "%.2f",   "%e"};
constexpr long kSpecCount = sizeof kSpecs / sizeof kSpecs[0];

inline bool names_float(const char* spec) { return std::strchr(spec, 'l') == nullptr; }

struct Case {
    double value;  // a float spec's value is a float, widened
    float single;
    const char* spec;
};

constexpr double kLargest = 1.7976931348623157e308;

// A double within a few units in the last place of 10^k (|k| up to 324), by products and
// quotients of exact powers of ten, each correctly rounded.
inline double near_power_of_ten(int k) {
    double v = 1;
    int n = k < 0 ? -k : k;
    while (n > 0) {
        int step = n > 22 ? 22 : n;
        double p = 1;
        for (int i = 0; i < step; ++i) p *= 10;
        v = k < 0 ? v / p : v * p;
        n -= step;
    }
    return v;
}

// The doubles at ulps units in the last place from v (positive), in its direction.
inline double stepped(double v, long ulps) {
    std::uint64_t b = bits_of(v);
    b = ulps >= 0 ? b + static_cast<std::uint64_t>(ulps) : b - static_cast<std::uint64_t>(-ulps);
    double r = from_bits(b);
    return r == r && r > 0 && r <= kLargest ? r : v;
}

class Generator {
public:
    explicit Generator(std::uint64_t seed = kSeed) : random_(seed) {}

    Case next() {
        long i = index_++;
        const char* spec = kSpecs[i % kSpecCount];
        double v = value(i / kSpecCount % 9);
        if (random_() & 1) v = -v;
        if (names_float(spec)) {
            if (is_nan(v)) return nan_as_float(v, spec);
            if (!(v <= 3.4e38 && v >= -3.4e38)) v = v / 1e300;  // within a float's range
            float f = static_cast<float>(v);
            return {static_cast<double>(f), f, spec};
        }
        return {v, 0, spec};
    }

private:
    static bool is_nan(double v) { return (bits_of(v) & ~kSign) > 0x7ff0000000000000; }
    // A NaN narrowed to a float and widened back by its bits, as the x86 does it: its sign
    // and the top of its payload, made quiet. A CPU with MIPS's legacy NaNs gives every NaN
    // that its arithmetic touches the default NaN, whose sign is clear.
    static Case nan_as_float(double v, const char* spec) {
        std::uint64_t b = bits_of(v);
        auto single =
            static_cast<std::uint32_t>((b & kSign) >> 32 | 0x7fc00000 | (b >> 29 & 0x3fffff));
        std::uint64_t wide =
            (b & kSign) | 0x7ff8000000000000 | std::uint64_t{single & 0x3fffff} << 29;
        return {from_bits(wide), float_from_bits(single), spec};
    }
    static constexpr std::uint64_t kSign = std::uint64_t{1} << 63;

    // A random integer in [0, n).
    std::uint64_t below(std::uint64_t n) { return random_() % n; }
    double significand() {  // in [1, 2)
        return from_bits(0x3ff0000000000000 | (random_() >> 12));
    }
    double with_exponent(int e) {  // a random significand times 2^e, e in the normal range
        return from_bits(static_cast<std::uint64_t>(e + 1023) << 52 | (random_() >> 12));
    }

    double value(long kind) {
        switch (kind) {
        case 0: {  // any finite double
            std::uint64_t b = random_() >> 1;
            double d = from_bits(b);
            return d <= kLargest ? d : from_bits(b & 0x7fefffffffffffff);
        }
        case 1:  // the magnitudes of measurements
            return with_exponent(static_cast<int>(below(81)) - 40);
        case 2: {  // just below and above a power of ten
            int k = static_cast<int>(below(633)) - 324;
            long ulps = static_cast<long>(below(801)) - 400;
            if (random_() & 1) ulps /= 16;
            double p = near_power_of_ten(k);
            return p > 0 ? stepped(p, ulps) : from_bits(1 + below(8));
        }
        case 3: {  // a few decimal digits times a power of ten
            double digits = static_cast<double>(below(1000000000) + 1);
            int k = static_cast<int>(below(61)) - 30;
            double p = near_power_of_ten(k < 0 ? -k : k);
            return k < 0 ? digits / p : digits * p;
        }
        case 4: {  // the binades around 1e-23 and 1e-210
            int e = static_cast<int>(below(2));
            return with_exponent(e + (random_() & 1 ? -77 : -698));
        }
        case 5: {  // ties and short binary fractions
            double n = static_cast<double>(below(2000000));
            return (2 * n + 1) / static_cast<double>(std::uint64_t{2} << below(12));
        }
        case 6:  // a float's range
            return static_cast<double>(
                float_from_bits(static_cast<std::uint32_t>(below(0x7f000000) + 1)));
        case 7: {  // the ends of the range
            switch (below(6)) {
            case 0: return from_bits(1 + below(1u << 20));                   // subnormal
            case 1: return from_bits(0x7fefffffffffffff - below(1u << 20));  // near the largest
            case 2: return significand() * 1e300;
            case 3: return 0;
            case 4: return from_bits(0x7ff0000000000000);  // an infinity
            default: return with_exponent(static_cast<int>(below(40)) - 1062);
            }
        }
        default: {  // integers
            return static_cast<double>(below(std::uint64_t{1} << (1 + below(60))));
        }
        }
    }

    long index_ = 0;
    std::mt19937_64 random_;
};

// FNV-1a, 64 bits.
inline std::uint64_t hash(const char* text, std::size_t length,
                          std::uint64_t h = 0xcbf29ce484222325) {
    for (std::size_t i = 0; i < length; ++i) {
        h ^= static_cast<unsigned char>(text[i]);
        h *= 0x100000001b3;
    }
    return h;
}

// The character that stands for a text's hash in the expected file.
inline char mark(std::uint64_t h) {
    return "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+-"[h >> 58];
}

}  // namespace vpr_corpus

#endif
