#pragma once

#include <QDialog>

#include <memory>

#include "files/color_dialog_state.h"

class QScrollBar;
namespace Ui {
class TextColorDialog;
}

namespace pko {

// "DIALOG_1", "Выбор цвета": three bars for blue (301), green (302) and red (303), 0..255,
// starting at the positions of the state, and a sample of the colour they give. exec()
// returns kColorChosen after "Выбрать", which stores the positions into the state, and
// kColorCancelled after "Отменить"; Escape and the close box give 0. Only "Выбрать" changes
// the state.
class TextColorDialog : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kColorChosen = 304;
    static constexpr int kColorCancelled = 305;

    explicit TextColorDialog(ColorDialogState& state, QWidget* parent = nullptr);
    ~TextColorDialog() override;

    QScrollBar* BlueBar() const;
    QScrollBar* GreenBar() const;
    QScrollBar* RedBar() const;
    // The sample showing the colour of the bars.
    QWidget* Sample() const;

  public slots:
    void ChooseColor();  // 304 "Выбрать"
    void CancelColor();  // 305 "Отменить"

  private:
    void ShowSample();

    std::unique_ptr<Ui::TextColorDialog> ui_;
    ColorDialogState& state_;
};

}  // namespace pko
