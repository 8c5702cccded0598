/*
 * Converts the blank's coordinates and rule thicknesses to device units: coordinates truncate,
 * while thicknesses ignore the multiplier and round to nearest.
 */
#include "form/form_scale.h"

#include <algorithm>

#include "form/checked_int32.h"

namespace pko {
namespace {

std::int32_t Convert(std::int32_t multiplier, std::int32_t c, std::int32_t res, std::int32_t base) {
    return CheckedDivide(CheckedMultiply(CheckedMultiply(multiplier, c), res), base);
}

std::int32_t RoundedDots(std::int32_t dots, std::int32_t res, std::int32_t base) {
    // Doubling before the division keeps the half that truncation would drop: 3 dots at 150 dpi
    // over 300 give 3, then (3 + 1) / 2 = 2.
    const std::int32_t twice = CheckedDivide(CheckedMultiply(CheckedMultiply(dots, res), 2), base);
    return std::max(1, (twice + 1) / 2);
}

}  // namespace

FormScale FormScale::Printer(const PrinterMetrics& metrics) {
    constexpr std::int32_t kStepsPerInch = 6;
    // 203 dpi gives 206 / 6 = 34; the floor of one keeps the step usable as a divisor.
    const std::int32_t fontStep =
        std::max(1, (metrics.dotsPerInchY + kStepsPerInch / 2) / kStepsPerInch);
    return {4, metrics.dotsPerInchX, metrics.dotsPerInchY, fontStep, 300, 300};
}

std::int32_t FormScale::FormX(std::int32_t x) const { return Convert(multiplier, x, resX, baseX); }
std::int32_t FormScale::FormY(std::int32_t y) const { return Convert(multiplier, y, resY, baseY); }

std::int32_t FormScale::FineX(std::int32_t x) const {
    // Integer halving: 4 gives 2, but the 1 of Boxes() gives 0.
    return Convert(multiplier / 2, x, resX, baseX);
}

std::int32_t FormScale::FineY(std::int32_t y) const {
    return Convert(multiplier / 2, y, resY, baseY);
}

std::int32_t FormScale::DotsX(std::int32_t dots) const { return RoundedDots(dots, resX, baseX); }
std::int32_t FormScale::DotsY(std::int32_t dots) const { return RoundedDots(dots, resY, baseY); }

}  // namespace pko
