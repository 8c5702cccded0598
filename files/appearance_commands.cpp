/*
 * Carries out the menu commands that change the appearance: it looks up a weight change or runs
 * the colour dialog, puts the result into the caller's settings and saves them. The settings
 * change in memory before the save, so a failed save is only reported and undoes nothing.
 */
#include "files/appearance_commands.h"

#include <QFile>
#include <QMessageBox>

#include "files/appearance_file.h"
#include "files/appearance_menu.h"
#include "files/text_color_dialog.h"

namespace pko {
namespace {

// Runs the colour dialog; true when it ended with "Выбрать".
bool ChooseTextColor(ColorDialogState& colorState, QWidget* parent) {
    TextColorDialog dialog(colorState, parent);
    return dialog.exec() == TextColorDialog::kColorChosen;
}

void SaveOrReport(const AppearanceSettings& settings, QWidget* parent) {
    const std::filesystem::path file = AppearanceFile();
    const Result failed = SaveAppearance(settings, file);
    // A Result holds a value only on failure, so an empty one means the file was written.
    if (!failed) return;
    QMessageBox::warning(
        parent, QStringLiteral("Настройки"),
        QStringLiteral("Не удалось сохранить настройки в файл «%1»: %2. Они "
                       "действуют до выхода из программы.")
            .arg(QFile::decodeName(file.c_str()), QString::fromStdString(failed->reason)));
}

}  // namespace

bool IsAppearanceCommand(int command) {
    return WeightChangeFor(command) || command == static_cast<int>(AppearanceCommand::kTextColor);
}

bool RunAppearanceCommand(int command, AppearanceSettings& settings, ColorDialogState& colorState,
                          QWidget* parent) {
    // Kept for the comparison at the end: choosing the weight already in effect saves again but
    // returns false.
    const AppearanceSettings before = settings;
    if (const auto change = WeightChangeFor(command)) {
        // The change names its field by a pointer to member, so this one line serves both weights.
        settings.*change->weight = change->value;
    } else if (command == static_cast<int>(AppearanceCommand::kTextColor) &&
               ChooseTextColor(colorState, parent)) {
        settings.TextColor = colorState.ToTextColor();
    } else {
        // Reached for an unknown command and for a dialog closed without a choice; nothing is
        // saved in either case.
        return false;
    }
    // Saved after every command that sets a value, so a repeated choice retries a failed save.
    SaveOrReport(settings, parent);
    return settings != before;
}

}  // namespace pko
