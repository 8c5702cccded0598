/*
 * Ties the menu's font weight items to the appearance settings in two passes over the same command
 * lists: one puts each list into an exclusive group of its own, the other sets the checks from the
 * settings.
 */
#include "app/weight_marks.h"

#include <QAction>
#include <QActionGroup>
#include <QMenuBar>

#include "app/commands.h"
#include "app/menu_table.h"
#include "files/appearance_menu.h"

namespace pko {
namespace {

constexpr int kBlankWeights[] = {kBlankBoldCommand, kBlankSemiboldCommand, kBlankThinCommand};
constexpr int kTextWeights[] = {kTextBoldCommand, kTextSemiboldCommand, kTextThinCommand};

template <typename Commands>
void Group(QMenuBar& bar, const Commands& commands) {
    // The bar is the group's parent and deletes it.
    auto* group = new QActionGroup(&bar);
    for (const int command : commands) {
        if (QAction* action = FindMenuAction(bar, command)) {
            action->setCheckable(true);
            group->addAction(action);
        }
    }
}

template <typename Commands>
void Mark(QMenuBar& bar, const Commands& commands, const AppearanceSettings& settings) {
    for (const int command : commands) {
        QAction* action = FindMenuAction(bar, command);
        const auto change = WeightChangeFor(command);
        // The comparison also runs for items not in use, and setChecked(false) takes their mark
        // off, so a weight outside the list leaves none checked.
        if (action && change) action->setChecked(settings.*(change->weight) == change->value);
    }
}

}  // namespace

void GroupWeightItems(QMenuBar& bar) {
    Group(bar, kBlankWeights);
    Group(bar, kTextWeights);
}

void MarkWeightsInUse(QMenuBar& bar, const AppearanceSettings& settings) {
    Mark(bar, kBlankWeights, settings);
    Mark(bar, kTextWeights, settings);
}

}  // namespace pko
