/*
 * Builds a modal question with two buttons of its own and waits until it is answered.
 */
#include "payers/two_answers.h"

#include <QPushButton>

namespace pko {

bool AskTwoWays(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                const QString& yes, const QString& no) {
    QMessageBox question(icon, title, text, QMessageBox::NoButton, parent);
    QPushButton* yesButton = question.addButton(yes, QMessageBox::AcceptRole);
    QPushButton* noButton = question.addButton(no, QMessageBox::RejectRole);
    question.setDefaultButton(noButton);
    question.setEscapeButton(noButton);
    question.exec();
    // The button itself is compared, because exec() returns no standard button value for added
    // buttons.
    return question.clickedButton() == yesButton;
}

}  // namespace pko
