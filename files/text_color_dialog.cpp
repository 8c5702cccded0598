/*
 * Lets the user mix a colour with three scroll bars and shows the result at once. The bars start
 * from the caller's state, each movement repaints the sample, and the state is written back only
 * when the choice is confirmed. The dialog holds a reference to that state, which must therefore
 * outlive it.
 */
#include "files/text_color_dialog.h"

#include <QPalette>

#include "ui_DIALOG_1.h"

namespace pko {

TextColorDialog::TextColorDialog(ColorDialogState& state, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TextColorDialog>()), state_(state) {
    ui_->setupUi(this);
    const std::pair<QScrollBar*, std::int16_t> bars[] = {
        {ui_->blueBar, state.blue}, {ui_->greenBar, state.green}, {ui_->redBar, state.red}};
    for (const auto& [bar, position] : bars) {
        // The range comes before the value: a bar's default range ends at 99, so a position of 200
        // set first would be cut to 99.
        bar->setRange(ColorDialogState::kLowest, ColorDialogState::kHighest);
        // A scroll bar's keys run backwards by default; a colour grows to the right.
        bar->setInvertedControls(false);
        bar->setValue(position);
        // Connected after setValue, so the starting positions do not each repaint the sample; the
        // ShowSample call at the end paints it once all three bars are set.
        connect(bar, &QScrollBar::valueChanged, this, &TextColorDialog::ShowSample);
    }
    connect(ui_->chooseButton, &QPushButton::clicked, this, &TextColorDialog::ChooseColor);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &TextColorDialog::CancelColor);
    ShowSample();
}

// Defined here because the unique_ptr needs the complete Ui::TextColorDialog to delete it, and the
// header only declares that class.
TextColorDialog::~TextColorDialog() = default;

QScrollBar* TextColorDialog::BlueBar() const { return ui_->blueBar; }
QScrollBar* TextColorDialog::GreenBar() const { return ui_->greenBar; }
QScrollBar* TextColorDialog::RedBar() const { return ui_->redBar; }
QWidget* TextColorDialog::Sample() const { return ui_->sample; }

void TextColorDialog::ChooseColor() {
    state_.blue = static_cast<std::int16_t>(ui_->blueBar->value());
    state_.green = static_cast<std::int16_t>(ui_->greenBar->value());
    state_.red = static_cast<std::int16_t>(ui_->redBar->value());
    // This result is neither Accepted nor Rejected, so QDialog emits finished but not accepted or
    // rejected. Callers compare the result of exec() with the class's constants.
    done(kColorChosen);
}

void TextColorDialog::CancelColor() { done(kColorCancelled); }

void TextColorDialog::ShowSample() {
    QPalette palette = ui_->sample->palette();
    palette.setColor(QPalette::Window,
                     QColor(ui_->redBar->value(), ui_->greenBar->value(), ui_->blueBar->value()));
    ui_->sample->setPalette(palette);
}

}  // namespace pko
