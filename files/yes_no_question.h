#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace pko {

// A modal question with Russian "Да" and "Нет" buttons, "Нет" the default and Escape's
// answer: a careless Enter never goes ahead. True when "Да" was clicked.
bool AskYesNo(QWidget* parent, QMessageBox::Icon icon, const QString& title,
              const QString& question);

}  // namespace pko
