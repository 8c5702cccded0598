#include "app/form_area.h"

#include "app/commands.h"

namespace pko {
namespace {

// Read off the rules and captions (form units, two pixels each on the screen) and the field
// places (pixels): each corner is the leftmost and topmost of what the area holds.
constexpr struct {
    int command;
    FormArea area;
} kFormAreas[] = {
    // The box under "Номер документа": its frame starts at form (222, 126); place 7.
    {kShowDocNumberCommand, {444, 252}},
    // The amount column of the accounting table: from its left rule at form x 245 and the
    // table's top rule at y 161, over "Сумма, руб. коп." and place 17.
    {kShowAmountCommand, {490, 322}},
    // The organisation's lines, places 1 and 2, over "организация", the subdivision's line,
    // place 4, and their codes, places 5 and 6; the lines start at form x 47.
    {kShowOrganizationCommand, {94, 170}},
    // The label "Принято от" at form (47, 222) and place 24 after it.
    {kShowPayerCommand, {94, 444}},
    // The label "Основание" at form (47, 240) and its two lines, places 27 and 28.
    {kShowBasisCommand, {94, 480}},
    // The label "Приложение" at form (47, 332) and place 41 after it.
    {kShowAttachmentCommand, {94, 664}},
    // The box under "Дата составления": its divider at form x 304, its top at y 126; place 8.
    {kShowDocDateCommand, {608, 252}},
};

}  // namespace

std::optional<FormArea> FormAreaFor(int command) {
    for (const auto& entry : kFormAreas) {
        if (entry.command == command) return entry.area;
    }
    return std::nullopt;
}

}  // namespace pko
