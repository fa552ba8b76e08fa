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

// On the grid 10^-scale: a value that rounds to zero there reads back as zero, so the
// difference is the value itself (exact for floats and doubles alike). A value whose
// distance from the grid, less every rounding that the estimate, the reading back, the
// narrowing of a float and the subtraction can bring, still reaches the threshold fails.
// The rendered number is at most twice the value, so the roundings are bounded by the
// value's magnitude. The powers are the nearest doubles, exact up to 10^22: the scaled
// value is within two roundings of the exact product or quotient (2^-52 relatively, half
// the bound taken), the step within one of 10^-scale. A cheap test before the exact one;
// kUnknown whenever it cannot tell, and for a step below the normal range, whose double
// is not within a rounding of it.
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

// Where the search of a double rendered with f, of magnitude below 5e5, starts: no smaller
// count can pass. In units of 1e-9 the value is n, its nearest integer, exactly (integer
// arithmetic: no rounding mode and no flag); count k can pass only if the value lies
// within 1e-9 (plus the reading back, below 3e-11 at this magnitude) of the grid 10^-k,
// so only if a multiple of 10^(9-k) lies within 2 units of n. Five consecutive integers
// hold one multiple of 10 at most, and the multiples of 10^(9-k) among them are the ones
// with 9-k trailing zeros.
struct FixedStart {
    int count;
    // When n is that multiple itself and the count is below nine, the value lies within
    // 0.5e-9 of the count's number, which is then its digits exactly, and reads back
    // within 0.53e-9: the count passes, with these digits. Nine decimals, where no smaller
    // count can pass, always do: their digits are n, within 0.5e-9 of the value.
    bool settled;
    std::uint64_t digits;
};

// Inline in its one caller, which clang would otherwise call.
[[gnu::always_inline]] inline FixedStart fixed_start(double magnitude) {
    // Its significand times 10^9 (below 2^83) shifted down by 34 places or more.
    detail::Binary b = detail::binary_of(magnitude);
    std::uint64_t n = 0;
    detail::round_shifted(textcore::multiply(b.significand, kPowersOfTen.integer[9]), 0,
                          -b.exponent, n);
    std::uint64_t last_digit = n % 10;
    if (last_digit > 2 && last_digit < 8) return {9, true, n};
    std::uint64_t multiple = last_digit <= 2 ? n - last_digit : n + (10 - last_digit);
    // Within 2.5e-9 of zero the value rounds to zero below nine decimals, which passes
    // only for a value below the threshold, and then at once, as zero.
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
// arithmetic. The value v lies in [2^E, 2^(E+1)) with E from -5 to 23, where floats are
// u = 2^(E-23) apart (half that below 2^E): any other float differs from v by 2^-29 or
// more, beyond the threshold, so a count passes exactly when its rendering X, read back
// as the nearest double and narrowed, is v again. The floats that narrow to v are those
// between the midpoints v - u/2 (v - u/4 at v = 2^E) and v + u/2, both doubles; reading
// back rounds onto a midpoint only the numbers within a half double step, 2^(E-53) =
// 2^-30 u, of it. So X more than that inside both midpoints passes, X more than that
// beyond either fails, and only X that near a midpoint is left to the search, from that
// count. With the float's 24-bit significand M and s = 23 - E (0 to 28), v is M / 2^s,
// and for count k, v * 10^k is P / 2^s with P = M * 10^k below 2^54: the digits D are
// P / 2^s rounded, and X - v is (D * 2^s - P) u / 10^k, at most u/2 * 10^-k. Times 2^32
// and 10^k, in units of u: the distance |D * 2^s - P| * 2^32 (below 2^60) against the
// half steps 10^k * 2^31 (or 2^30) and the margin 10^k * 4, all integers below 2^62.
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

// A double on a grid 10^grid beyond 10^22 has a magnitude of 1e23 or more, where any
// other double differs from it by 2^24 or more: the count passes exactly when its
// rendering reads back as the value itself. Digits D that do lie within half a unit in
// the last place of the value, relatively 2^-53, of D * 10^grid; the quotient taken in
// double lies within 2^-52 of the exact one, so within 2^-51 of D relatively: farther
// from its nearest integer, the count fails. Nearer, below 2^52, D is that integer, less
// than one half from the quotient, and the rendering's digits are D. So the count passes
// exactly when the double nearest to D * 10^grid is the value; kUnknown where that
// double cannot be had (see nearest_double_beyond).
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
    // With e or g the first count shows one significant digit, a number at most 4/3 of the
    // value, read back within a rounding: below 0.5e-9 the difference, at most the larger
    // of the two, is below the threshold.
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
    if (magnitude_bits >= bits_of(5e5) || !(fixed || significant)) return left;
    double magnitude = std::fabs(real);
    // A normal value from here on, whose comparisons raise no flag.
    int exponent = fixed ? 0 : exact_log10_floor(magnitude);
    if (!fixed && exponent >= 0) return left;
    FixedStart start = fixed_start(magnitude);
    // Below 1, every count's grid for g is one of f's: s significant digits are
    // s - 1 - exponent decimals, with the same number read back. Counts 0 and 1 both show
    // one digit; a value whose first digit lies beyond nine decimals is left to the loop.
    int count = fixed ? start.count : start.count + 1 + exponent;
    if (count < 1 && !fixed) return left;
    if (!fixed && count == 1) count = 0;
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
