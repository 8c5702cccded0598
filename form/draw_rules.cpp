#include "form/draw_rules.h"

#include <array>
#include <cstdint>

namespace pko {
namespace {

struct Rule {
    enum Kind : std::uint8_t { kThickFrame, kFrame, kLine };
    Kind kind;
    std::int32_t x1, y1, x2, y2;  // form units
};

// In drawing order. Each frame is filled with the brush, so it comes before the lines that
// cross it; otherwise it would paint out the table's column dividers.
constexpr std::array<Rule, 47> kRules{{
    {Rule::kThickFrame, 310, 79, 388, 120}, {Rule::kThickFrame, 222, 138, 388, 158},
    {Rule::kThickFrame, 47, 193, 388, 212}, {Rule::kLine, 47, 103, 263, 103},
    {Rule::kLine, 47, 120, 307, 120},       {Rule::kFrame, 310, 64, 388, 79},
    {Rule::kLine, 310, 91, 388, 91},        {Rule::kLine, 310, 105, 388, 105},
    {Rule::kFrame, 222, 126, 388, 138},     {Rule::kLine, 304, 126, 304, 158},
    {Rule::kFrame, 47, 161, 388, 193},      {Rule::kLine, 82, 161, 82, 212},
    {Rule::kLine, 245, 161, 245, 212},      {Rule::kLine, 321, 161, 321, 212},
    {Rule::kLine, 374, 161, 374, 212},      {Rule::kLine, 82, 173, 245, 173},
    {Rule::kLine, 102, 173, 102, 212},      {Rule::kLine, 155, 173, 155, 212},
    {Rule::kLine, 201, 173, 201, 212},      {Rule::kLine, 47, 231, 391, 231},
    {Rule::kLine, 47, 249, 391, 249},       {Rule::kLine, 47, 267, 391, 267},
    {Rule::kLine, 47, 284, 391, 284},       {Rule::kLine, 47, 308, 391, 308},
    {Rule::kLine, 47, 325, 391, 325},       {Rule::kLine, 47, 341, 391, 341},
    {Rule::kLine, 47, 366, 391, 366},       {Rule::kLine, 47, 388, 391, 388},
    {Rule::kLine, 394, 41, 394, 396},       {Rule::kLine, 404, 41, 404, 394},
    {Rule::kLine, 406, 48, 577, 48},        {Rule::kLine, 406, 100, 577, 100},
    {Rule::kLine, 456, 117, 577, 117},      {Rule::kLine, 406, 136, 577, 136},
    {Rule::kLine, 406, 152, 577, 152},      {Rule::kLine, 406, 167, 577, 167},
    {Rule::kLine, 406, 183, 577, 183},      {Rule::kLine, 406, 199, 577, 199},
    {Rule::kLine, 406, 214, 577, 214},      {Rule::kLine, 406, 230, 577, 230},
    {Rule::kLine, 406, 246, 577, 246},      {Rule::kLine, 406, 267, 577, 267},
    {Rule::kLine, 406, 283, 577, 283},      {Rule::kLine, 406, 299, 577, 299},
    {Rule::kLine, 444, 315, 577, 315},      {Rule::kLine, 406, 363, 577, 363},
    {Rule::kLine, 406, 385, 577, 385},
}};

// Rule thicknesses in dots of the 300-dpi printer the blank was drawn for.
constexpr std::int32_t kThinRuleDots = 1;
constexpr std::int32_t kThickRuleDots = 3;

Pen RulePen(const FormScale& scale, std::int32_t dots) {
    return Pen{Pen::Style::kSolid, scale.DotsX(dots), scale.DotsY(dots), kBlack};
}

}  // namespace

void DrawRules(Canvas& canvas, const FormScale& scale) {
    const Pen previous = canvas.SelectPen(RulePen(scale, kThickRuleDots));
    // One thin rule in at the sides keeps the thick outline flush with the thin frames beside
    // it, the pen being centred on the outline.
    const std::int32_t inset = scale.DotsX(kThinRuleDots);
    for (const Rule& rule : kRules) {
        if (rule.kind != Rule::kThickFrame) continue;
        canvas.Rectangle(scale.FormX(rule.x1) + inset, scale.FormY(rule.y1),
                         scale.FormX(rule.x2) - inset, scale.FormY(rule.y2));
    }

    canvas.SelectPen(RulePen(scale, kThinRuleDots));
    for (const Rule& rule : kRules) {
        switch (rule.kind) {
            case Rule::kThickFrame:
                break;
            case Rule::kFrame:
                canvas.Rectangle(scale.FormX(rule.x1), scale.FormY(rule.y1), scale.FormX(rule.x2),
                                 scale.FormY(rule.y2));
                break;
            case Rule::kLine:
                canvas.MoveTo(scale.FormX(rule.x1), scale.FormY(rule.y1));
                canvas.LineTo(scale.FormX(rule.x2), scale.FormY(rule.y2));
                break;
        }
    }
    canvas.SelectPen(previous);
}

}  // namespace pko
