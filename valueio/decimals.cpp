// SPDX-License-Identifier: MIT
// The decimals search. Each count's trial renders the value and reads it back; the same
// outcome is had exactly, without any text, from the value's digits on the count's grid
// (integer arithmetic) and the double that reading them gives (one correctly rounded
// operation). Where that arithmetic does not reach, the trial is made literally.
#include "valueio/decimals.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "textcore/fpenv.h"
#include "textcore/textformat.h"
#include "valueio/exact.h"
#include "valueio/load.h"
#include "valueio/numscan.h"
#include "valueio/powers.h"
#include "valueio/valueio.h"

namespace valueio {
namespace {

using detail::kExactPowerMax;
using detail::kLastCount;
using detail::kPowersOfTen;

constexpr double kReproductionThreshold = 1e-9;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// 10^-307 is the least power of ten in the normal range (from 2^-1022, about 2.2e-308).
constexpr int kNormalPowerMax = 307;
// Below it, the fixed grid decides a double's count with f: reading back errs by less than
// 0.47e-9 there.
constexpr double kFixedGridLimit = 0x1p23;
// Adding and then taking away 2^52 rounds a non-negative double below it to an integer.
constexpr double kTwoTo52 = 0x1p52;
// ndp's candidates: the largest double in fixed notation with nine decimals.
constexpr std::size_t kCandidateRoom = 1 + detail::kLargestIntegerDigits + 1 + detail::kLastCount;

// Whether a reading back passes: a float is compared at its own precision, the text read
// back narrowed first; "not at or above the threshold" rather than "below", so that a NaN
// ends the search.
bool reproduces(double real, bool single, double back) {
    double difference = single ? real - static_cast<double>(static_cast<float>(back)) : real - back;
    return !(std::fabs(difference) >= kReproductionThreshold);
}

// A count's outcome judged in double arithmetic alone, where that is certain.
enum class Outcome { kFails, kPasses, kUnknown };

// The count on the grid 10^-scale passes where the value rounds to zero there and lies
// below the threshold, fails where a lower bound of its difference reaches the threshold;
// kUnknown elsewhere. Exact by docs/design.md, "How ndp decides a count", means 2.
Outcome foretold(double real, double magnitude, bool single, int scale) {
    if (scale > detail::kPowerMax || scale < -kNormalPowerMax) return Outcome::kUnknown;
    double scaled = scale >= 0 ? magnitude * detail::power_of_ten(scale)
                               : magnitude / detail::power_of_ten(-scale);
    if (scaled < 0.5 * (1 - 0x1p-50))
        return reproduces(real, single, 0.0) ? Outcome::kPasses : Outcome::kFails;
    if (!(scaled < kTwoTo52)) return Outcome::kUnknown;
    double nearest = (scaled + kTwoTo52) - kTwoTo52;  // the nearest integer
    double off = std::fabs(scaled - nearest) - scaled * 0x1p-51;
    double step = detail::power_of_ten(-scale);
    // A double reads back within a rounding of the rendered number; a float is then
    // narrowed, within a rounding at single precision.
    double rounding = magnitude * (single ? 0x1p-21 : 0x1p-51);
    double least_difference = off * step * (1 - 0x1p-50) - rounding;
    return least_difference > kReproductionThreshold * (1 + 0x1p-50) ? Outcome::kFails
                                                                     : Outcome::kUnknown;
}

using textcore::bits_of;

// The digits of a positive double of 1 or more that is an integer below 2^64: its
// significand shifted to the binary point, where no bit below the point is set.
bool whole_digits(std::uint64_t magnitude_bits, std::uint64_t& digits) {
    int field = static_cast<int>(magnitude_bits >> 52);
    if (field < 1023) return false;  // below 1
    int exponent = field - 1075;     // the value is significand * 2^exponent
    std::uint64_t significand = (magnitude_bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1}
                                                                                        << 52;
    if (exponent >= 0) {
        if (exponent > 11) return false;  // 2^64 or more
        digits = significand << exponent;
        return true;
    }
    if ((significand & ((std::uint64_t{1} << -exponent) - 1)) != 0) return false;
    digits = significand >> -exponent;
    return true;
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
[[gnu::always_inline]] inline FixedStart fixed_start(double magnitude) {
    // Step 1: n, from its significand times 10^9 (below 2^83) shifted down by 30 places or
    // more.
    detail::Binary b = detail::binary_of(magnitude);
    std::uint64_t n = 0;
    detail::round_shifted(textcore::multiply(b.significand, kPowersOfTen.integer[9]), 0,
                          -b.exponent, n);
    std::uint64_t last_digit = n % 10;
    if (last_digit > 2 && last_digit < 8) return {9, true, n};
    std::uint64_t multiple = last_digit <= 2 ? n - last_digit : n + (10 - last_digit);
    // Step 3: near zero, it passes at once below the threshold.
    if (multiple == 0) {
        if (bits_of(magnitude) < bits_of(kReproductionThreshold)) return {0, true, 0};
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
        std::uint64_t power = kPowersOfTen.integer[count];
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

// A double's count on a grid 10^grid beyond 10^22: it passes exactly when the double
// nearest to its digits D * 10^grid is the value; kUnknown where that double cannot be
// had. Exact by docs/design.md, "How ndp decides a count", means 4.
Outcome beyond(double magnitude, int grid, detail::Rounded& rounded) {
    double scaled = magnitude / detail::power_of_ten(grid);
    if (!(scaled < kTwoTo52)) return Outcome::kUnknown;
    double nearest = (scaled + kTwoTo52) - kTwoTo52;
    if (std::fabs(scaled - nearest) > scaled * 0x1p-51) return Outcome::kFails;
    auto digits = static_cast<std::uint64_t>(nearest);
    double back = 0;
    if (!detail::nearest_double_beyond(digits, grid, back)) return Outcome::kUnknown;
    rounded = detail::Rounded{true, digits, grid};
    return back == magnitude ? Outcome::kPasses : Outcome::kFails;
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
    DecimalsStart settled{true, 0, {}};
    std::uint64_t magnitude_bits = bits_of(real) & ~(std::uint64_t{1} << 63);
    // An infinity or a NaN reads back as itself, and the difference is no number.
    if (magnitude_bits >= bits_of(kInfinity)) return settled;
    bool fixed = letter == 'f' || letter == 'F';
    bool significant = letter == 'g' || letter == 'G';
    if (magnitude_bits == 0) {
        settled.rounded.known = fixed;
        return settled;
    }
    // An integer below 2^64 is its own rendering at count 0, read back exactly: settled
    // with its digits. A value of 2^53 (2^24 for a float) or more is an integer: shown
    // whole at any count.
    if (fixed && whole_digits(magnitude_bits, settled.rounded.digits)) {
        settled.rounded.known = true;
        return settled;
    }
    if (fixed && magnitude_bits >= bits_of(single ? 0x1p24 : 0x1p53)) return settled;
    // With e or g, below 0.5e-9 the first count passes (docs/design.md, "How ndp decides
    // a count").
    if (!fixed && magnitude_bits < bits_of(0.5e-9)) return settled;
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
    double magnitude = std::fabs(real);
    // A normal value from here on, whose comparisons raise no flag.
    int exponent = fixed ? 0 : exact_log10_floor(magnitude);
    FixedStart start = fixed_start(magnitude);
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
    double magnitude = std::fabs(real);
    bool fixed = letter == 'f' || letter == 'F';
    bool significant = letter == 'g' || letter == 'G';
    int exponent = fixed ? 0 : exact_log10_floor(magnitude);
    // The count's grid 10^grid: decimals for f; for e and g, from the exponent.
    auto grid_of = [&](int count) {
        return fixed         ? -count
               : significant ? exponent - (count > 1 ? count : 1) + 1
                             : exponent - count;
    };
    for (int count = first; count <= kLastCount; ++count) {
        int grid = grid_of(count);
        if (!single && grid > kExactPowerMax) {
            Rounded rounded;
            Outcome outcome = beyond(magnitude, grid, rounded);
            if (outcome == Outcome::kFails) continue;
            if (outcome == Outcome::kPasses) {
                if (chosen) *chosen = rounded;
                return count;
            }
            if (literal_trial(real, single, letter, count)) return count;
            continue;
        }
        Outcome quick = foretold(real, magnitude, single, -grid);
        if (quick == Outcome::kFails) continue;
        if (quick == Outcome::kPasses) {
            if (chosen) *chosen = Rounded{true, 0, grid};
            return count;
        }
        std::uint64_t digits = 0;
        double back = 0;
        if (rounded_digits(magnitude, -grid, digits) && nearest_double(digits, grid, back)) {
            if (!reproduces(real, single, std::signbit(real) ? -back : back)) continue;
            if (chosen) *chosen = Rounded{true, digits, grid};
            return count;
        }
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
