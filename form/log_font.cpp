/*
 * Builds the blank's font request by scaling a nominal cell to the device, with each resolution
 * first rounded up to the font step.
 */
#include "form/log_font.h"

#include "form/checked_int32.h"

namespace pko {
namespace {

// The resolution rounded up to the next multiple of the font step.
std::int32_t RoundUpToStep(std::int32_t resolution, std::int32_t step) {
    const std::int32_t rounded = CheckedMultiply(CheckedDivide(resolution, step), step);
    // With step 34, 203 dpi becomes 170 + 34 = 204; an exact multiple stays.
    return resolution % step > 0 ? CheckedAdd(rounded, step) : rounded;
}

std::int32_t ScaleFontSize(std::int32_t size, std::int32_t multiplier, std::int32_t resolution,
                           std::int32_t base) {
    // The 2 is there because sizes are in fine units: 25 at multiplier 4 and 204 dpi over 300
    // gives 20400 / 600 = 34.
    return CheckedDivide(CheckedMultiply(CheckedMultiply(size, multiplier), resolution),
                         CheckedMultiply(2, base));
}

}  // namespace

LogFont MakeFormFont(std::int32_t cellHeight, std::int32_t charWidth, const FormScale& scale) {
    LogFont font;
    font.height = ScaleFontSize(cellHeight, scale.multiplier,
                                RoundUpToStep(scale.resY, scale.fontStep), scale.baseY);
    font.width = ScaleFontSize(charWidth, scale.multiplier,
                               RoundUpToStep(scale.resX, scale.fontStep), scale.baseX);
    font.outPrecision = kTrueTypePrecision;
    font.faceName = kFormFaceName;
    return font;
}

}  // namespace pko
