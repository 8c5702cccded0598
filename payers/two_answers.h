#pragma once

#include <QMessageBox>
#include <QString>

namespace pko {

// Asks `text` with two buttons named for what they do; true only when `yes` was pressed.
// `no` is the default and what Escape and the close box answer, so nothing happens unless
// the user means it.
bool AskTwoWays(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                const QString& yes, const QString& no);

}  // namespace pko
