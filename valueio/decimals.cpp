// The decimals search. Each count's trial renders the value and reads it back; the same
// outcome is had exactly, without any text, from the value's digits on the count's grid
// (integer arithmetic) and the double that reading them gives (one correctly rounded
// operation). Where that arithmetic does not reach, the outcome is foretold where certain,
// and the trial is made literally otherwise.
#include "valueio/decimals.h"

#include <cmath>

#include "platform/fpenv.h"
#include "platform/numscan.h"
#include "platform/textformat.h"
#include "valueio/exact.h"
#include "valueio/spec.h"
#include "valueio/valueio.h"

namespace valueio {
namespace {

constexpr double kReproductionThreshold = 1e-9;
// ndp's candidates: the largest double in fixed notation with nine decimals.
constexpr std::size_t kCandidateRoom = 1 + 309 + 1 + 9;

// 10 to the power k, exact for |k| up to 22.
double power_of_ten(int k) {
    static constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (k >= 0 && k <= 22) return kExact[k];
    if (k < 0 && k >= -22) return 1.0 / kExact[-k];
    return std::pow(10.0, k);
}

// Foretells, without rendering, the outcome of a count's trial where that is certain:
// - a fixed rendering that rounds to zero reads back as zero, so the difference is the
//   value itself;
// - a value that lies so far from every number of that many decimals (or significant
//   digits) that no rounding of the text, of its reading back or of the subtraction can
//   bring the difference below the threshold fails.
// Every other count is left to its trial, so that ndp finds the count the trials alone
// would find.
class TrialForecast {
public:
    enum Outcome { kFails, kPasses, kUnknown };

    TrialForecast(double v, char letter, bool single)
        : magnitude_(std::fabs(v)),
          fixed_(letter == 'f' || letter == 'F'),
          significant_(letter == 'g' || letter == 'G'),
          // What the estimate, the reading back and, for a float, the narrowing may be off
          // by, relative to the value and the grid's step: generously above the bounds.
          slack_(single ? 1.2e-7 : 1e-15) {
        usable_ = std::isfinite(magnitude_) && magnitude_ > 0;
        if (!usable_ || fixed_) return;
        // The decimal exponent; left undecided (and no count judged) right at a power of ten.
        usable_ = magnitude_ > 1e-290 && magnitude_ < 1e290;
        if (!usable_) return;
        exponent_ = static_cast<int>(std::floor(std::log10(magnitude_)));
        if (magnitude_ < power_of_ten(exponent_)) --exponent_;
        if (magnitude_ >= power_of_ten(exponent_ + 1)) ++exponent_;
        double lower = magnitude_ / power_of_ten(exponent_);
        usable_ = lower > 1 + 1e-12 && lower < 10 * (1 - 1e-12);
    }

    Outcome trial(int count) const {
        if (!usable_) return kUnknown;
        if (fixed_ && magnitude_ < 0.5 * power_of_ten(-count) * (1 - 1e-15))
            return magnitude_ >= kReproductionThreshold ? kFails : kPasses;
        // The grid of the rendering: 10^-count for f; count (or, for g, at least one)
        // significant digits from the exponent for e and g.
        int scale =
            fixed_ ? count : (significant_ ? (count > 1 ? count : 1) - 1 : count) - exponent_;
        if (scale > 300 || scale < -300) return kUnknown;
        // A division by an exact power is one rounding; a product with 10^-k would be two.
        double scaled = scale < 0 && scale >= -22 ? magnitude_ / power_of_ten(-scale)
                                                  : magnitude_ * power_of_ten(scale);
        if (!std::isfinite(scaled)) return kUnknown;
        // The distance to the nearest grid point, whatever the rounding mode.
        double fraction = scaled - std::floor(scaled);
        double step = power_of_ten(-scale);
        double distance = (fraction < 0.5 ? fraction : 1 - fraction) * step;
        bool hopeless =
            distance >= kReproductionThreshold * (1 + 1e-12) + (magnitude_ + step) * slack_;
        return hopeless ? kFails : kUnknown;
    }

private:
    double magnitude_;
    bool fixed_;
    bool significant_;
    double slack_;
    bool usable_ = false;
    int exponent_ = 0;
};

// Whether a reading back passes: a float is compared at its own precision, the text read
// back narrowed first; "not at or above the threshold" rather than "below", so that a NaN
// ends the search.
bool reproduces(double real, bool single, double back) {
    double difference = single ? real - static_cast<double>(static_cast<float>(back)) : real - back;
    return !(std::fabs(difference) >= kReproductionThreshold);
}

// 10^-k for k from 0 to 22, each the nearest double.
constexpr double kInversePowers[] = {1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                     1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                                     1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A count's outcome judged in double arithmetic alone, where that is certain.
enum class Outcome { kFails, kPasses, kUnknown };

// On the grid 10^-scale: a value that rounds to zero there reads back as zero, so the
// difference is the value itself (exact for floats and doubles alike). For a double, a
// value whose distance from the grid, less every rounding that the estimate, the reading
// back and the subtraction can bring, still reaches the threshold fails. A cheap test
// before the exact one; kUnknown whenever it cannot tell.
Outcome foretold(double real, double magnitude, bool single, int scale) {
    if (scale > 22 || scale < -22) return Outcome::kUnknown;
    double scaled = scale >= 0 ? magnitude * kExactPowers[scale] : magnitude / kExactPowers[-scale];
    if (scaled < 0.5 * (1 - 0x1p-50))
        return reproduces(real, single, 0.0) ? Outcome::kPasses : Outcome::kFails;
    constexpr double kTwoTo52 = 0x1p52;
    if (single || !(scaled < kTwoTo52)) return Outcome::kUnknown;
    double nearest = (scaled + kTwoTo52) - kTwoTo52;  // the nearest integer
    double off = std::fabs(scaled - nearest) - scaled * 0x1p-51;
    double step = scale >= 0 ? kInversePowers[scale] : kExactPowers[-scale];
    double least_difference = off * step * (1 - 0x1p-50) - magnitude * 0x1p-51;
    return least_difference > kReproductionThreshold * (1 + 0x1p-50) ? Outcome::kFails
                                                                     : Outcome::kUnknown;
}

// One trial made literally: the value rendered at this count, read back.
bool literal_trial(double real, bool single, char letter, int count) {
    char candidate[kCandidateRoom + 1];
    long length = platform::format_floating(candidate, sizeof candidate, real, letter, count);
    double back = 0.0;
    if (length > 0) platform::read_back(candidate, candidate + length, back);
    return reproduces(real, single, back);
}

}  // namespace

namespace detail {

int decimals(double real, bool single, char letter, Rounded* chosen) {
    Rounded none;
    if (chosen) *chosen = none;
    double magnitude = std::fabs(real);
    // An infinity or a NaN reads back as itself, and the difference is no number.
    if (!std::isfinite(real)) return 0;
    bool fixed = letter == 'f' || letter == 'F';
    bool significant = letter == 'g' || letter == 'G';
    if (magnitude == 0) {
        if (chosen && fixed) chosen->known = true;
        return 0;
    }
    // A value of 2^53 (2^24 for a float) or more is an integer: shown whole at any count.
    if (fixed && magnitude >= (single ? 0x1p24 : 0x1p53)) return 0;
    int exponent = 0;
    bool exact = fixed || decimal_exponent(magnitude, exponent);
    bool forecast_made = false;
    TrialForecast forecast(0, letter, single);
    for (int count = 0; count <= 9; ++count) {
        // The count's grid 10^grid: decimals for f; for e and g, from the exponent.
        int grid = fixed         ? -count
                   : significant ? exponent - (count > 1 ? count : 1) + 1
                                 : exponent - count;
        Outcome quick = exact ? foretold(real, magnitude, single, -grid) : Outcome::kUnknown;
        if (quick == Outcome::kFails) continue;
        if (quick == Outcome::kPasses) {
            if (chosen) *chosen = Rounded{true, 0, grid};
            return count;
        }
        std::uint64_t digits = 0;
        double back = 0;
        if (exact && rounded_digits(magnitude, -grid, digits) &&
            nearest_double(digits, grid, back)) {
            if (!reproduces(real, single, std::signbit(real) ? -back : back)) continue;
            if (chosen) *chosen = Rounded{true, digits, grid};
            return count;
        }
        if (!forecast_made) {
            forecast = TrialForecast(real, letter, single);
            forecast_made = true;
        }
        TrialForecast::Outcome foretold = forecast.trial(count);
        if (foretold == TrialForecast::kFails) continue;
        if (foretold == TrialForecast::kPasses || literal_trial(real, single, letter, count))
            return count;
    }
    return 10;
}

}  // namespace detail

std::int16_t ndp(const void* value, const char* spec) {
    if (!value || !spec) return 0;
    std::int8_t code = code_of(spec);
    if (code != T_FLOAT && code != T_DOUBLE) return 0;
    platform::ArithmeticScope scope;
    char letter = *detail::conversion_letter(spec);
    double real = code == T_FLOAT ? static_cast<double>(detail::load<float>(value))
                                  : detail::load<double>(value);
    return static_cast<std::int16_t>(detail::decimals(real, code == T_FLOAT, letter));
}

}  // namespace valueio
