/*
 * Asks a modal yes-or-no question and turns every way of closing it other than the "Да" button
 * into a no.
 */
#include "files/yes_no_question.h"

#include <QPushButton>

namespace pko {

bool AskYesNo(QWidget* parent, QMessageBox::Icon icon, const QString& title,
              const QString& question) {
    QMessageBox box(icon, title, question, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    // The button is compared because exec() returns an opaque value for buttons added with custom
    // text.
    return box.clickedButton() == yes;
}

}  // namespace pko
