/*
 * Finds which weight a menu command sets, and to what, by searching a constant table; a command
 * without a row, such as kTextColor, gives nullopt.
 */
#include "files/appearance_menu.h"

namespace pko {
namespace {

struct WeightCommand {
    AppearanceCommand command;
    WeightChange change;
};

// Each row joins a command to a field and its new value: command 213 sets BlankWeight to 700. The
// search takes the first match, so a command should have one row.
constexpr WeightCommand kWeightCommands[] = {
    {AppearanceCommand::kBlankBold, {&AppearanceSettings::BlankWeight, AppearanceSettings::kBold}},
    {AppearanceCommand::kBlankSemibold,
     {&AppearanceSettings::BlankWeight, AppearanceSettings::kSemibold}},
    {AppearanceCommand::kBlankThin, {&AppearanceSettings::BlankWeight, AppearanceSettings::kThin}},
    {AppearanceCommand::kTextBold, {&AppearanceSettings::TextWeight, AppearanceSettings::kBold}},
    {AppearanceCommand::kTextSemibold,
     {&AppearanceSettings::TextWeight, AppearanceSettings::kSemibold}},
    {AppearanceCommand::kTextThin, {&AppearanceSettings::TextWeight, AppearanceSettings::kThin}},
};

}  // namespace

std::optional<WeightChange> WeightChangeFor(int command) {
    for (const WeightCommand& entry : kWeightCommands) {
        if (static_cast<int>(entry.command) == command) return entry.change;
    }
    return std::nullopt;
}

}  // namespace pko
