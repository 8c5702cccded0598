#include "form/draw_captions.h"

#include <array>
#include <cstdint>
#include <optional>

#include "form/text_groups.h"

namespace pko {
namespace {

struct Caption {
    int entry;          // OrderLabels number
    std::int32_t x, y;  // form units
    TextGroup group;
    BackgroundMode background;
};

constexpr BackgroundMode kOpaque = BackgroundMode::kOpaque;
constexpr BackgroundMode kTransparent = BackgroundMode::kTransparent;

// In drawing order; each font group is one run. The opaque captions stand on writing lines
// and break them, so each line starts after its label.
constexpr std::array<Caption, 67> kCaptions{{
    {6, 405, 76, TextGroup::kTitle, kOpaque},
    {40, 47, 144, TextGroup::kTitle, kOpaque},
    {41, 395, 260, TextGroup::kCutLine, kOpaque},
    {1, 239, 41, TextGroup::kNote, kTransparent},
    {3, 239, 49, TextGroup::kNote, kTransparent},
    {4, 239, 56, TextGroup::kNote, kTransparent},
    {33, 453, 229, TextGroup::kHint, kTransparent},
    {34, 466, 245, TextGroup::kHint, kTransparent},
    {34, 244, 283, TextGroup::kHint, kTransparent},
    {2, 467, 47, TextGroup::kHint, kTransparent},
    {2, 139, 102, TextGroup::kHint, kTransparent},
    {14, 111, 119, TextGroup::kHint, kTransparent},
    {42, 178, 365, TextGroup::kHint, kTransparent},
    {42, 178, 387, TextGroup::kHint, kTransparent},
    {43, 295, 365, TextGroup::kHint, kTransparent},
    {43, 295, 387, TextGroup::kHint, kTransparent},
    {42, 453, 362, TextGroup::kHint, kTransparent},
    {42, 453, 384, TextGroup::kHint, kTransparent},
    {43, 493, 362, TextGroup::kHint, kTransparent},
    {43, 493, 384, TextGroup::kHint, kTransparent},
    {19, 53, 167, TextGroup::kHeader, kTransparent},
    {20, 149, 164, TextGroup::kHeader, kTransparent},
    {21, 105, 174, TextGroup::kHeader, kTransparent},
    {22, 105, 183, TextGroup::kHeader, kTransparent},
    {23, 157, 174, TextGroup::kHeader, kTransparent},
    {24, 160, 183, TextGroup::kHeader, kTransparent},
    {25, 204, 174, TextGroup::kHeader, kTransparent},
    {26, 210, 183, TextGroup::kHeader, kTransparent},
    {27, 248, 170, TextGroup::kHeader, kTransparent},
    {5, 339, 164, TextGroup::kHeader, kTransparent},
    {28, 329, 172, TextGroup::kHeader, kTransparent},
    {29, 323, 180, TextGroup::kHeader, kTransparent},
    {15, 225, 128, TextGroup::kHeader, kTransparent},
    {16, 307, 128, TextGroup::kHeader, kTransparent},
    {46, 473, 79, TextGroup::kHeader, kTransparent},
    {9, 405, 93, TextGroup::kHeader, kOpaque},
    {5, 343, 65, TextGroup::kLabel, kTransparent},
    {7, 234, 79, TextGroup::kLabel, kTransparent},
    {8, 333, 79, TextGroup::kLabel, kTransparent},
    {12, 418, 108, TextGroup::kLabel, kTransparent},
    {12, 405, 306, TextGroup::kLabel, kTransparent},
    {11, 405, 108, TextGroup::kLabel, kTransparent},
    {10, 264, 93, TextGroup::kLabel, kOpaque},
    {13, 553, 108, TextGroup::kLabel, kOpaque},
    {30, 405, 221, TextGroup::kLabel, kOpaque},
    {31, 505, 221, TextGroup::kLabel, kOpaque},
    {32, 555, 221, TextGroup::kLabel, kOpaque},
    {30, 47, 275, TextGroup::kLabel, kOpaque},
    {31, 312, 299, TextGroup::kLabel, kOpaque},
    {32, 371, 299, TextGroup::kLabel, kOpaque},
    {31, 495, 275, TextGroup::kLabel, kOpaque},
    {32, 555, 275, TextGroup::kLabel, kOpaque},
    {35, 47, 316, TextGroup::kLabel, kOpaque},
    {35, 405, 290, TextGroup::kLabel, kOpaque},
    {36, 418, 320, TextGroup::kLabel, kOpaque},
    {37, 47, 332, TextGroup::kLabel, kOpaque},
    {38, 47, 357, TextGroup::kLabel, kOpaque},
    {39, 87, 357, TextGroup::kLabel, kOpaque},
    {38, 405, 338, TextGroup::kLabel, kOpaque},
    {39, 405, 354, TextGroup::kLabel, kOpaque},
    {45, 405, 376, TextGroup::kLabel, kOpaque},
    {44, 47, 379, TextGroup::kLabel, kOpaque},
    {17, 47, 222, TextGroup::kLabel, kOpaque},
    {18, 47, 240, TextGroup::kLabel, kOpaque},
    {17, 405, 127, TextGroup::kLabel, kOpaque},
    {18, 405, 158, TextGroup::kLabel, kOpaque},
    {13, 545, 306, TextGroup::kLabel, kOpaque},
}};

}  // namespace

void DrawCaptions(Canvas& canvas, const FormScale& scale, const OrderLabels& labels,
                  std::int32_t blankWeight) {
    canvas.SetTextColor(kBlack);
    canvas.SetBackgroundMode(kOpaque);
    canvas.SetBackgroundColor(kWhite);

    BackgroundMode mode = kOpaque;
    std::optional<TextGroup> group;
    LogFont previousFont;
    for (const Caption& caption : kCaptions) {
        if (caption.group != group) {
            const LogFont font = MakeTextGroupFont(caption.group, scale, blankWeight);
            const LogFont replaced = canvas.SelectFont(font);
            if (!group) previousFont = replaced;
            group = caption.group;
        }
        if (caption.background != mode) {
            mode = caption.background;
            canvas.SetBackgroundMode(mode);
        }
        canvas.TextOut(scale.FormX(caption.x), scale.FormY(caption.y), labels.Text(caption.entry));
    }
    canvas.SelectFont(previousFont);
}

}  // namespace pko
