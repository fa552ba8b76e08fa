// SPDX-License-Identifier: MIT
// Where a correctly rounded common logarithm reaches an integer k before the value reaches
// 10^k: the count of doubles below 10^k whose log10, correctly rounded, is k. Worked out
// in exact integer arithmetic of its own (no floating function, none of the module's
// code), by the program that writes valueio/log_bounds.h and by the test that checks it.
//
// A double x below 10^k has log10 x = k - d with d > 0. It rounds to k when d is below
// half the spacing of doubles below k (toward zero for k > 0, away from it for k < 0);
// it is never exactly half, for log10 x is irrational unless x is a power of ten. With
// h that half spacing, a power of two, x rounds to k exactly when x > T = 10^k * 10^-h.
// 10^-h = exp(-h ln 10) is taken in fixed point with 448 fraction bits from a series for
// ln 10; x is compared with T in integers, and a comparison within the error bound of the
// fixed point stops the derivation rather than guess.
#ifndef TESTS_LOG_BOUNDS_DERIVATION_H
#define TESTS_LOG_BOUNDS_DERIVATION_H

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "bits.h"

namespace log_bounds {

// Unsigned integers of any length in 32-bit limbs, least significant first.
class Big {
public:
    Big(std::uint64_t v = 0) {
        for (; v; v >>= 32) limbs_.push_back(static_cast<std::uint32_t>(v));
    }
    static Big power_of_two(int n) {
        Big r;
        r.limbs_.assign(static_cast<std::size_t>(n / 32 + 1), 0);
        r.limbs_.back() = std::uint32_t{1} << (n % 32);
        return r;
    }
    friend int compare(const Big& a, const Big& b) {
        if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        for (std::size_t i = a.limbs_.size(); i-- > 0;)
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        return 0;
    }
    friend Big operator+(const Big& a, const Big& b) {
        Big r;
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < a.limbs_.size() || i < b.limbs_.size() || carry; ++i) {
            std::uint64_t t = carry + a.at(i) + b.at(i);
            r.limbs_.push_back(static_cast<std::uint32_t>(t));
            carry = t >> 32;
        }
        r.trim();
        return r;
    }
    // a - b for a >= b.
    friend Big operator-(const Big& a, const Big& b) {
        if (compare(a, b) < 0) throw std::logic_error("negative difference");
        Big r = a;
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < r.limbs_.size(); ++i) {
            std::int64_t t = static_cast<std::int64_t>(r.limbs_[i]) - b.at(i) - borrow;
            borrow = t < 0 ? 1 : 0;
            r.limbs_[i] = static_cast<std::uint32_t>(t + (borrow << 32));
        }
        r.trim();
        return r;
    }
    friend Big operator*(const Big& a, const Big& b) {
        Big r;
        r.limbs_.assign(a.limbs_.size() + b.limbs_.size() + 1, 0);
        for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
            std::uint64_t carry = 0;
            for (std::size_t j = 0; j < b.limbs_.size() || carry; ++j) {
                std::uint64_t t = r.limbs_[i + j] + carry + std::uint64_t{a.limbs_[i]} * b.at(j);
                r.limbs_[i + j] = static_cast<std::uint32_t>(t);
                carry = t >> 32;
            }
        }
        r.trim();
        return r;
    }
    // floor(a / d) for a small d.
    friend Big operator/(const Big& a, std::uint32_t d) {
        Big r = a;
        std::uint64_t rest = 0;
        for (std::size_t i = r.limbs_.size(); i-- > 0;) {
            std::uint64_t t = rest << 32 | r.limbs_[i];
            r.limbs_[i] = static_cast<std::uint32_t>(t / d);
            rest = t % d;
        }
        r.trim();
        return r;
    }
    friend Big operator<<(const Big& a, int n) {
        Big r;
        if (a.limbs_.empty()) return r;
        r.limbs_.assign(static_cast<std::size_t>(n / 32), 0);
        std::uint32_t carry = 0;
        for (std::uint32_t l : a.limbs_) {
            r.limbs_.push_back(n % 32 ? l << (n % 32) | carry : l);
            carry = n % 32 ? l >> (32 - n % 32) : 0;
        }
        r.limbs_.push_back(carry);
        r.trim();
        return r;
    }
    // floor(a / 2^n).
    friend Big operator>>(const Big& a, int n) {
        Big r;
        for (std::size_t i = static_cast<std::size_t>(n / 32); i < a.limbs_.size(); ++i) {
            std::uint64_t t = a.limbs_[i] >> (n % 32);
            if (n % 32) t |= std::uint64_t{a.at(i + 1)} << (32 - n % 32);
            r.limbs_.push_back(static_cast<std::uint32_t>(t));
        }
        r.trim();
        return r;
    }

private:
    std::uint32_t at(std::size_t i) const { return i < limbs_.size() ? limbs_[i] : 0; }
    void trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }
    std::vector<std::uint32_t> limbs_;
};

constexpr int kFraction = 448;  // fixed-point fraction bits

// ln 10 * 2^kFraction, less than one unit low: 3 ln 2 + ln(5/4), each 2 atanh(1/n) =
// 2 (1/n + 1/(3 n^3) + ...), every term truncated (at most 3 units low in all).
inline Big ln10_fixed() {
    auto atanh_twice = [](std::uint32_t n) {
        Big sum, power = (Big::power_of_two(kFraction + 1)) / n;  // 2 / n
        for (std::uint32_t i = 1; compare(power, Big()) != 0; i += 2) {
            sum = sum + power / i;
            power = power / (n * n);
        }
        return sum;
    };
    Big ln2 = atanh_twice(3), ln5_4 = atanh_twice(9);
    return ln2 + ln2 + ln2 + ln5_4;
}

// 10^-h * 2^kFraction for h = 2^-j (j at least 40), within 8 units: exp(-c) for c =
// h ln 10 is 1 - c + c^2/2 - c^3/6 + c^4/24, the rest below 2^-240.
inline Big ten_to_minus_half_spacing(const Big& ln10, int j) {
    Big c = ln10 >> j;
    Big c2 = (c * c) >> kFraction, c3 = (c2 * c) >> kFraction, c4 = (c3 * c) >> kFraction;
    Big one = Big::power_of_two(kFraction);
    return one - c + c2 / 2 - c3 / 6 + c4 / 24;
}

// floor(log2 n) for n > 0.
inline int log2_floor(int n) {
    int e = 0;
    while (n >>= 1) ++e;
    return e;
}

// A positive finite double as m * 2^e.
struct Binary {
    std::uint64_t m;
    int e;
};
inline Binary binary_of(double x) {
    std::uint64_t b = bits_of(x);
    int field = static_cast<int>(b >> 52);
    std::uint64_t fraction = b & ((std::uint64_t{1} << 52) - 1);
    if (field == 0) return {fraction, -1074};
    return {fraction | std::uint64_t{1} << 52, field - 1075};
}

// The sign of x - 10^k * q / 2^kFraction (q = 2^kFraction for 10^k itself); 0 also when
// the two lie within slack units of q of each other. Both sides are taken times
// 2^(kFraction + 1100), and for k < 0 times 10^-k, so that all are integers.
inline int compare_scaled(double x, int k, const Big& q, std::uint64_t slack) {
    Binary b = binary_of(x);
    int n = k < 0 ? -k : k;
    static std::vector<Big> fives{Big(1)};
    while (static_cast<int>(fives.size()) <= n) fives.push_back(fives.back() * 5);
    const Big& five = fives[static_cast<std::size_t>(n)];
    Big left, right, bound;
    if (k >= 0) {  // m 2^(e + F) against 5^k 2^k q
        left = Big(b.m) << (b.e + kFraction + 1100);
        right = (five * q) << (k + 1100);
        bound = (five * Big(slack)) << (k + 1100);
    } else {  // m 5^n 2^(e + F + n) against q
        left = (Big(b.m) * five) << (b.e + kFraction + n + 1100);
        right = q << 1100;
        bound = Big(slack) << 1100;
    }
    int side = compare(left, right);
    if (side == 0) return 0;
    Big gap = side > 0 ? left - right : right - left;
    return compare(gap, bound) <= 0 ? 0 : side;
}

// The count of doubles below 10^k whose log10 rounds to k, for k from -323 to 308.
inline int steps_below(int k, const Big& ln10) {
    if (k == 0) return 0;  // log10 of the double below 1 is about -4.8e-17, far from 0
    int e = log2_floor(k < 0 ? -k : k);
    int j = 53 - e + (k > 0 && (k & (k - 1)) == 0 ? 1 : 0);
    Big q = ten_to_minus_half_spacing(ln10, j);
    Big one = Big::power_of_two(kFraction);
    // The least double at or above 10^k, from a near one.
    double x = 1;
    for (int i = 0; i < (k < 0 ? -k : k); ++i) x = k < 0 ? x / 10 : x * 10;
    if (x == 0) x = from_bits(1);
    while (compare_scaled(x, k, one, 0) < 0) x = from_bits(bits_of(x) + 1);
    while (bits_of(x) > 1 && compare_scaled(from_bits(bits_of(x) - 1), k, one, 0) >= 0)
        x = from_bits(bits_of(x) - 1);
    int steps = 0;
    for (;;) {
        if (bits_of(x) <= 1) break;
        double below = from_bits(bits_of(x) - 1);
        int side = compare_scaled(below, k, q, 16);
        if (side == 0) throw std::runtime_error("a double lies too near the bound to decide");
        if (side < 0) break;
        x = below;
        ++steps;
    }
    return steps;
}

}  // namespace log_bounds

#endif
