// SPDX-License-Identifier: MIT
// The decimals search. Each count's trial renders the value and reads it back; its outcome
// is had without any text, in integer arithmetic: at the start from the value's first digit
// or its digits at nine decimals, then from its digits on the finest grid of the conversion
// letter. Where that arithmetic cannot tell, the trial is made literally. Why each is
// exact: docs/design.md, "How ndp decides a count".
#include "valueio/decimals.h"

#include <cmath>

#include "textcore/digits.h"
#include "textcore/fpenv.h"
#include "textcore/textformat.h"
#include "textcore/wide.h"
#include "valueio/exact.h"
#include "valueio/load.h"
#include "valueio/numscan.h"
#include "valueio/powers.h"
#include "valueio/valueio.h"

namespace valueio {
namespace {

using detail::DecimalsStart;
using detail::kLastCount;
using detail::kPowersOfTen;
using detail::Rounded;
using textcore::bits_of;
using textcore::Wide;

constexpr double kReproductionThreshold = 1e-9;
static_assert(kReproductionThreshold == 0x1.12e0be826d695p-30, "1e-9 as below");
constexpr std::uint64_t kThresholdSignificand = 0x112e0be826d695;
constexpr int kThresholdExponent = -82;
constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 52;
constexpr std::uint64_t kThresholdBits =
    std::uint64_t{1023 + 52 + kThresholdExponent} << 52 | (kThresholdSignificand - kLeadingBit);
constexpr std::uint64_t kInfinityBits = 0x7ff0000000000000;
// Below it, the fixed grid decides a double's count with f: reading back errs by less than
// 0.47e-9 there.
constexpr double kFixedGridLimit = 0x1p23;
// ndp's candidates: the largest double in fixed notation with nine decimals.
constexpr std::size_t kCandidateRoom = 1 + detail::kLargestIntegerDigits + 1 + kLastCount;

// 10^-grid as bits * 2^exponent: exactly 5^q * 2^q for q = -grid from 0 to 20; for a grid
// above 0, the leading 64 bits of 5^-grid, below it by less than two units of their last
// place. Means 2, step 2.
struct Power {
    std::uint64_t bits;
    int exponent;
    bool exact;
};
Power power_for(int grid) {
    if (grid > 0)
        return {kPowersOfTen.inverse_five_high[grid],
                kPowersOfTen.inverse_five_exponent[grid] - grid, false};
    int q = -grid;
    return {textcore::kSmallPowers.five[q], q, true};
}

// A quantity in units of the grid with 64 bits below the point: the true value lies in
// [value, value + slack], in units of the last bit.
struct Units {
    Wide value;
    std::uint64_t slack;
    bool fits;
};

Wide upper(const Units& u) { return textcore::add(u.value, textcore::widen(u.slack)); }

// A product of a power's bits times 2^-shift in units: what the shift drops is slack, and
// for an inexact power the multiple's share of its error. Means 2, step 2.
[[gnu::always_inline]] inline Units shifted(Wide product, int shift, std::uint64_t multiple,
                                            bool exact) {
    if (shift <= 0) {  // room for it where the product lies below 2^(128 + shift)
        int left = -shift;
        if (left >= 64 || (left > 0 && product.high >> (64 - left) != 0)) return {{}, 0, false};
        std::uint64_t slack = 0;
        if (!exact) {
            if (left >= 62 || multiple >> (62 - left) != 0) return {{}, 0, false};
            slack = (2 * multiple << left) + 3;
        }
        return {textcore::shift_left(product, left), slack, true};
    }
    Wide value = shift < 128 ? textcore::shift_right(product, shift) : Wide{0, 0};
    bool dropped =
        shift < 128 ? textcore::shift_left(value, shift) != product : product != Wide{0, 0};
    std::uint64_t share = shift < 64 ? multiple >> shift : 0;
    return {value, exact ? (dropped ? 1u : 0u) : 2 * share + 3, true};
}

// multiple * 2^exponent / 10^grid in units.
[[gnu::always_inline]] inline Units scaled(std::uint64_t multiple, int exponent,
                                           const Power& power) {
    int shift = -(exponent + power.exponent + 64);
    Wide product =
        multiple == 1 ? textcore::widen(power.bits) : textcore::multiply(multiple, power.bits);
    return shifted(product, shift, multiple, power.exact);
}

// A count's rendering on the grid 10^s (in units): its digits, on which side of the value
// it lies, and its distance from the value, in [near, far]. known is false where the
// rounding cannot be told. Means 2, step 3.
struct Rendering {
    bool known;
    bool above;
    std::uint64_t digits;
    Wide near, far;
};

[[gnu::always_inline]] inline Rendering rendering_at(const Units& x, int s, std::uint64_t parity) {
    std::uint64_t step = textcore::kSmallPowers.ten[s];
    std::uint64_t whole = x.value.high / step;
    Wide rest{x.value.high - whole * step, x.value.low};
    Wide rest_high = textcore::add(rest, textcore::widen(x.slack));
    Wide half = s == 0 ? Wide{0, std::uint64_t{1} << 63} : Wide{step / 2, 0};
    bool above;
    if (textcore::compare(rest_high, half) < 0) above = false;
    else if (textcore::compare(rest, half) > 0) above = true;
    else if (x.slack == 0) above = ((whole + parity) & 1) != 0;  // a tie, to the even digits
    else return {false, false, 0, {}, {}};
    if (!above) return {true, false, whole, rest, rest_high};
    Wide full{step, 0};
    return {true, true, whole + 1, textcore::subtract(full, rest_high),
            textcore::subtract(full, rest)};
}

enum class Outcome { kFails, kPasses, kUnknown };

Wide less_or_zero(Wide a, Wide b) {
    return textcore::compare(a, b) > 0 ? textcore::subtract(a, b) : Wide{0, 0};
}

// Whether a value passes where its rendering is zero: it reads back as zero.
bool zero_passes(std::uint64_t magnitude_bits) { return magnitude_bits < kThresholdBits; }

// A count's outcome from its rendering's distance, in units. Means 2, step 4.
struct Judge {
    bool neighbours_far;  // every other double (float) lies the threshold or more away
    bool single;
    bool bottom;       // the value is its binade's least: half a step below
    bool even;         // its significand is
    bool next_binade;  // a rendering above may lie beyond the value's binade
    Units step;        // half the value's step
    Units threshold;

    // Above this distance every rendering fails.
    Wide widest() const {
        Wide high = upper(step);
        if (neighbours_far)
            return single ? textcore::add(
                                high, textcore::add(textcore::shift_right(high, 28), Wide{0, 1}))
                          : high;
        // A float's step and double's half step; twice the half step in the next binade.
        Wide rounding = single ? textcore::shift_left(high, 2) : textcore::shift_left(high, 1);
        return textcore::add(upper(threshold), rounding);
    }

    [[gnu::always_inline]] Outcome of(const Rendering& r) const {
        Wide high = upper(step);
        if (neighbours_far) {
            // Only the value itself passes: its rendering must read back as the value.
            Wide pass = step.value, fail = high;
            if (bottom && !r.above) {
                pass = textcore::shift_right(pass, 1);
                fail = textcore::shift_right(textcore::add(fail, Wide{0, 1}), 1);
            }
            if (single) {  // reading back rounds to double first: a margin of its half step
                Wide margin = textcore::add(textcore::shift_right(high, 28), Wide{0, 1});
                pass = less_or_zero(pass, margin);
                fail = textcore::add(fail, margin);
            }
            if (textcore::compare(r.far, pass) < 0) return Outcome::kPasses;
            if (textcore::compare(r.near, fail) > 0) return Outcome::kFails;
            // Exactly halfway to a neighbour: to the even significand.
            if (!single && pass == fail && r.near == r.far && r.near == pass)
                return even ? Outcome::kPasses : Outcome::kFails;
            return Outcome::kUnknown;
        }
        // Within the threshold of the value, less what reading back may move it: half a
        // step of the double (twice that in the next binade), or a float's step and that.
        Wide rounding = high;
        if (single)
            rounding = textcore::add(textcore::shift_left(high, 1),
                                     textcore::add(textcore::shift_right(high, 28), Wide{0, 1}));
        else if (r.above && next_binade) rounding = textcore::shift_left(high, 1);
        if (textcore::compare(textcore::add(r.far, rounding), threshold.value) < 0)
            return Outcome::kPasses;
        if (textcore::compare(r.near, textcore::add(upper(threshold), rounding)) >= 0)
            return Outcome::kFails;
        return Outcome::kUnknown;
    }
};

DecimalsStart left_at(int count) { return {false, count, {}}; }

// Step 1 of docs/design.md, "How ndp decides a count", means 2: count first settled where it
// passes at once, with its rendering where it is known. Integer arithmetic alone: it raises
// no flag.
inline DecimalsStart at_once(std::uint64_t magnitude_bits, bool fixed, int first) {
    DecimalsStart settled{true, first, {}};
    if (magnitude_bits >= kInfinityBits) return settled;  // the difference is no number
    if (!fixed) return {magnitude_bits < bits_of(0.5e-9), first, {}};
    if (magnitude_bits < bits_of(1.0)) {
        if (!zero_passes(magnitude_bits)) return left_at(first);
        // f shows zero up to eight decimals of a value below 1e-9.
        settled.rounded = {magnitude_bits == 0 || first < kLastCount, 0, -first};
        return settled;
    }
    // With f, a whole number: its significand shifted to the binary point, its digits where
    // it lies below 2^64.
    int exponent = static_cast<int>(magnitude_bits >> 52) - 1075;
    std::uint64_t significand = (magnitude_bits & (kLeadingBit - 1)) | kLeadingBit;
    if (exponent >= 0) {
        settled.rounded = {exponent <= 11 && first == 0, significand << (exponent & 63), 0};
        return settled;
    }
    if ((significand & ((std::uint64_t{1} << -exponent) - 1)) != 0) return left_at(first);
    settled.rounded = {first == 0, significand >> -exponent, 0};
    return settled;
}

// The count found from first on (10 when none passes), or the first count that the digits
// on the finest grid cannot decide: docs/design.md, "How ndp decides a count", means 2.
DecimalsStart decide(double real, bool single, char letter, int first) {
    std::uint64_t magnitude_bits = bits_of(real) & ~(std::uint64_t{1} << 63);
    bool fixed = letter == 'f' || letter == 'F';
    bool significant = letter == 'g' || letter == 'G';
    DecimalsStart at_first = at_once(magnitude_bits, fixed, first);
    if (at_first.settled) return at_first;
    detail::Binary binary = detail::binary_of(std::fabs(real));
    std::uint64_t significand = binary.significand;  // with f, its fraction's bits
    int exponent = binary.exponent;
    std::uint64_t whole = 0;  // with f, the integer part, whose digits lead every count's
    if (fixed && exponent > -64) {
        whole = significand >> -exponent;
        significand &= (std::uint64_t{1} << -exponent) - 1;
    }

    // Step 2: the value's digits on the finest grid, x units of 10^grid; count k shows them
    // rounded to 10^s units, s = top - k (g: top - max(k, 1)).
    int binade = exponent + 52;  // a normal value from here on
    int grid = -kLastCount, top = kLastCount;
    if (!fixed) {
        int estimate = detail::floor_log10_of_two_to(binade);  // the exponent, or one below
        grid = estimate - (significant ? kLastCount - 1 : kLastCount);
    }
    Power power = power_for(grid);
    Units x = scaled(significand, exponent, power);
    if (!fixed) {
        int digits = significant ? kLastCount : kLastCount + 1;
        if (x.value.high >= textcore::kSmallPowers.ten[digits])
            ++top;  // the estimate was one below
        if (x.value.high < textcore::kSmallPowers.ten[digits - 1] ||
            x.value.high >= textcore::kSmallPowers.ten[digits + 1])
            return left_at(first);
    }
    auto s_of = [top, significant](int count) {
        return top - (significant && count == 0 ? 1 : count);
    };
    // The first count whose grid is 10^s: g's counts 0 and 1 show the same digits.
    auto count_of = [top, significant](int s) { return significant && s == top - 1 ? 0 : top - s; };
    int coarsest = s_of(0), least = top - kLastCount;

    // Step 4: how far from the value a rendering may lie and pass.
    bool bottom = binary.significand == kLeadingBit;
    Judge judge{};
    judge.single = single;
    judge.bottom = bottom;
    judge.even = (binary.significand & 1) == 0;
    judge.neighbours_far = single ? binade > -6 || (binade == -6 && !bottom)
                                  : exponent > -29 || (exponent == -29 && !bottom);
    // Half a step of the value: of a float, or of a double.
    judge.step = scaled(1, single ? exponent + 28 : exponent - 1, power);
    if (!judge.neighbours_far) {
        judge.threshold = scaled(kThresholdSignificand, kThresholdExponent, power);
        judge.next_binade = exponent < -82 || (std::uint64_t{1} << 53) - binary.significand <=
                                                  (kThresholdSignificand >> (82 + exponent)) + 2;
    }
    if (!x.fits || !judge.step.fits || (!judge.neighbours_far && !judge.threshold.fits))
        return left_at(first);
    auto outcome = [&](const Rendering& r) {
        if (!r.known) return Outcome::kUnknown;
        if (r.digits == 0 && whole == 0)
            return zero_passes(magnitude_bits) ? Outcome::kPasses : Outcome::kFails;
        return judge.of(r);
    };
    auto settle = [&](int count, const Rendering& r, int s) {
        Rounded rounded{true, r.digits, grid + s};
        if (fixed && whole != 0) {
            Wide digits = textcore::multiply(whole, textcore::kSmallPowers.ten[count]);
            rounded.digits += digits.low;
            rounded.known = digits.high == 0 && rounded.digits >= digits.low;
        }
        return DecimalsStart{true, count, rounded};
    };

    // Step 5: the counts whose grid is coarser than twice the widest bound share one
    // candidate, the nearest multiple of that grid.
    std::uint64_t twice = 2 * judge.widest().high + 2;
    int shared = 0;
    while (shared <= coarsest && textcore::kSmallPowers.ten[shared] <= twice) ++shared;
    int count = first;
    if (shared <= coarsest) {
        Rendering candidate = rendering_at(x, shared, count_of(shared) == 0 ? whole : 0);
        // Near the middle of two multiples, both lie beyond the bounds.
        Outcome o = candidate.known ? outcome(candidate) : Outcome::kFails;
        if (o != Outcome::kFails) {
            // Its trailing zeros: the coarsest grid whose rendering it is.
            int s = shared;
            std::uint64_t digits = candidate.digits;
            if (digits == 0) s = coarsest;
            if (s + 8 <= coarsest && digits % 100000000 == 0) {
                digits /= 100000000;
                s += 8;
            }
            if (s + 4 <= coarsest && digits % 10000 == 0) {
                digits /= 10000;
                s += 4;
            }
            if (s + 2 <= coarsest && digits % 100 == 0) {
                digits /= 100;
                s += 2;
            }
            if (s + 1 <= coarsest && digits % 10 == 0) s += 1;
            int group_first = count_of(s);
            int group_last = count_of(shared < least ? least : shared);
            if (count < group_first) count = group_first;
            if (count <= group_last) {
                if (o == Outcome::kUnknown) return left_at(count);
                candidate.digits /= textcore::kSmallPowers.ten[s_of(count) - shared];
                return settle(count, candidate, s_of(count));
            }
        }
        int after = top - shared + 1;
        if (count < after) count = after;
    }
    // Step 6: the finer counts one by one.
    for (; count <= kLastCount; ++count) {
        int s = s_of(count);
        Rendering r = rendering_at(x, s, count == 0 ? whole : 0);
        Outcome o = outcome(r);
        if (o == Outcome::kPasses) return settle(count, r, s);
        if (o == Outcome::kUnknown) return left_at(count);
    }
    return {true, kLastCount + 1, {}};
}

// Where the search of a double rendered with f, of magnitude below 2^23, starts: no smaller
// count can pass; settled, with its digits, where that count passes. Exact by
// docs/design.md, "How ndp decides a count", means 1.
struct FixedStart {
    int count;
    bool settled;
    std::uint64_t digits;
};

// Inline in its one caller, which clang would otherwise call.
[[gnu::always_inline]] inline FixedStart fixed_start(detail::Binary b,
                                                     std::uint64_t magnitude_bits) {
    // Step 1: n, from its significand times 10^9 (below 2^83) shifted down by 30 places or
    // more.
    std::uint64_t n = 0;
    detail::round_shifted(textcore::multiply(b.significand, textcore::kSmallPowers.ten[9]), 0,
                          -b.exponent, n);
    std::uint64_t last_digit = n % 10;
    if (last_digit > 2 && last_digit < 8) return {9, true, n};
    std::uint64_t multiple = last_digit <= 2 ? n - last_digit : n + (10 - last_digit);
    // Step 3: near zero, it passes at once below the threshold.
    if (multiple == 0) {
        if (magnitude_bits < kThresholdBits) return {0, true, 0};
        return {9, true, n};
    }
    // Its trailing zeros, stripped: the digits at nine decimals less that many.
    int zeros = 1;
    multiple /= 10;
    if (multiple % 100000000 == 0) {
        multiple /= 100000000;
        zeros += 8;
    }
    if (multiple % 10000 == 0) {
        multiple /= 10000;
        zeros += 4;
    }
    if (multiple % 100 == 0) {
        multiple /= 100;
        zeros += 2;
    }
    if (multiple % 10 == 0) {
        multiple /= 10;
        zeros += 1;
    }
    // Beyond nine zeros, the integer digits keep the rest.
    for (; zeros > 9; --zeros) multiple *= 10;
    return {9 - zeros, last_digit == 0, multiple};
}

// The search of a float rendered with f, of magnitude from 2^-5 up to 2^24, in integer
// arithmetic: each count passes, fails, or is left to the search from there. Exact by
// docs/design.md, "How ndp decides a count", means 1a; in units of the float step u
// scaled by 2^32 and 10^k, the distance |D * 2^s - P| * 2^32 (below 2^60), the half steps
// 10^k * 2^31 (or 2^30) and the margin 10^k * 4 are all integers below 2^62.
detail::DecimalsStart float_fixed_start(double magnitude) {
    std::uint64_t bits = bits_of(magnitude);
    int shift = 1023 + 23 - static_cast<int>(bits >> 52);
    std::uint64_t significand = (bits & ((std::uint64_t{1} << 52) - 1)) >> 29 | 1u << 23;
    for (int count = 0; count <= kLastCount; ++count) {
        std::uint64_t power = textcore::kSmallPowers.ten[count];
        std::uint64_t scaled = significand * power;
        std::uint64_t digits = scaled >> shift;
        if (shift > 0) {  // to the nearest integer, ties to even, as the rendering rounds
            std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
            std::uint64_t half = std::uint64_t{1} << (shift - 1);
            if (rest > half || (rest == half && (digits & 1))) ++digits;
        }
        std::uint64_t rendered = digits << shift;
        bool above = rendered >= scaled;
        std::uint64_t distance = (above ? rendered - scaled : scaled - rendered) << 32;
        std::uint64_t half_step = power << (above || significand != 1u << 23 ? 31 : 30);
        std::uint64_t margin = power << 2;
        if (distance + margin < half_step)
            return {
                true, count, detail::Rounded{true, digits, -count}
            };
        if (distance <= half_step + margin) return {false, count, {}};
    }
    return {false, 0, {}};  // nine decimals lie within 0.5e-9 of the value: never reached
}

// Whether a reading back passes: a float is compared at its own precision, the text read
// back narrowed first; "not at or above the threshold" rather than "below", so that a NaN
// ends the search.
bool reproduces(double real, bool single, double back) {
    double difference = single ? real - static_cast<double>(static_cast<float>(back)) : real - back;
    return !(std::fabs(difference) >= kReproductionThreshold);
}

// One trial made literally: the value rendered at this count, read back. With g the
// number shown is the value rounded to the count's significant digits (one at least),
// which e with one decimal fewer shows too, in one conversion.
bool literal_trial(double real, bool single, char letter, int count) {
    if (letter == 'g' || letter == 'G') {
        letter = 'e';
        count = count > 1 ? count - 1 : 0;
    }
    char candidate[kCandidateRoom + 1];
    long length = textcore::format_floating(candidate, sizeof candidate, real, letter, count);
    double back = 0.0;
    if (length > 0) detail::read_back(candidate, candidate + length, back);
    return reproduces(real, single, back);
}

}  // namespace

namespace detail {

DecimalsStart decimals_start(double real, bool single, char letter) {
    bool fixed = letter == 'f' || letter == 'F';
    bool significant = letter == 'g' || letter == 'G';
    std::uint64_t magnitude_bits = bits_of(real) & ~(std::uint64_t{1} << 63);
    DecimalsStart settled = at_once(magnitude_bits, fixed, 0);
    if (settled.settled) return settled;
    // From 1 up, a double that its first digit shows exactly (the difference is 0).
    std::uint64_t digit = 0;
    int power = 0;
    if (!fixed && !single && magnitude_bits >= bits_of(1.0) &&
        first_digit_reads_back(real, digit, power))
        return {
            true, 0, Rounded{true, digit, power}
        };
    DecimalsStart left{false, 0, {}};
    if (single) {
        if (!fixed || magnitude_bits < bits_of(0x1p-5)) return left;
        return float_fixed_start(std::fabs(real));
    }
    if (magnitude_bits >= bits_of(fixed ? kFixedGridLimit : 1.0)) return left;
    // A normal value from here on, whose comparisons raise no flag.
    int exponent = fixed ? 0 : exact_log10_floor(std::fabs(real));
    FixedStart start = fixed_start(detail::binary_of(std::fabs(real)), magnitude_bits);
    // Below 1, e's and g's grids are f's (means 1, step 4): count k of e shows k - exponent
    // decimals, and s significant digits of g s - 1 - exponent. A value that f would show
    // on a grid coarser than their first is left to the loop.
    int count = start.count;
    if (!fixed) {
        int first = significant ? 1 : 0;  // g's counts 0 and 1 both show one digit
        count += exponent + first;
        if (count < first) return left;
        if (count == first) count = 0;
    }
    if (!start.settled) return {false, count, {}};
    return {
        true, count, Rounded{true, start.digits, -start.count}
    };
}

int decimals_search(double real, bool single, char letter, int first, Rounded* chosen) {
    if (chosen) *chosen = Rounded{};
    for (int count = first; count <= kLastCount; ++count) {
        DecimalsStart decided = decide(real, single, letter, count);
        if (decided.settled) {
            if (chosen) *chosen = decided.rounded;
            return decided.count;
        }
        count = decided.count;
        if (literal_trial(real, single, letter, count)) return count;
    }
    return kLastCount + 1;
}

int decimals(double real, bool single, char letter, Rounded* chosen) {
    DecimalsStart start = decimals_start(real, single, letter);
    if (!start.settled) return decimals_search(real, single, letter, start.count, chosen);
    if (chosen) *chosen = start.rounded;
    return start.count;
}

}  // namespace detail

std::int16_t ndp(const void* value, const char* spec) {
    if (!value || !spec) return 0;
    detail::SpecScan scan = detail::scan_spec(spec);
    std::int8_t code = detail::code_of_classes(scan.classes);
    if (code != T_FLOAT && code != T_DOUBLE) return 0;
    char letter = spec[scan.letter];  // a floating spec always holds one
    bool single = code == T_FLOAT;
    double real = 0;
    if (detail::load_real_quietly(value, single, real)) {
        // Settled without a floating-point scope where integer arithmetic can.
        detail::DecimalsStart start = detail::decimals_start(real, single, letter);
        if (start.settled) return static_cast<std::int16_t>(start.count);
        textcore::ArithmeticScope scope;
        return static_cast<std::int16_t>(
            detail::decimals_search(real, single, letter, start.count, nullptr));
    }
    textcore::ArithmeticScope scope;
    real = detail::load_real(value, single);
    return static_cast<std::int16_t>(detail::decimals(real, single, letter));
}

}  // namespace valueio
