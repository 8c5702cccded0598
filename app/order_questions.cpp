/*
 * Puts up the modal questions that come before an order is replaced or goes out, and turns the
 * button pressed into a SaveAnswer or a bool. The order is only read here, so acting on the answer
 * is left to the caller.
 */
#include "app/order_questions.h"

#include <QMessageBox>
#include <QPushButton>

#include <string>
#include <vector>

#include "files/yes_no_question.h"
#include "form/order_printout.h"
#include "text/qt_text.h"
#include "words/typed_mistakes.h"

namespace pko {

SaveAnswer AskToSaveOrder(QWidget* parent, const OrderRecord& order) {
    // Trimmed so that a number made only of spaces counts as none, and the question then leaves
    // out "№".
    const QString number = QStringFromCp1251(order.docNumber.View()).trimmed();
    const QString question = number.isEmpty() ? QStringLiteral("Сохранить ордер?")
                                              : QStringLiteral("Сохранить ордер № %1?").arg(number);
    QMessageBox box(QMessageBox::Question, QString::fromUtf16(OrderPrintout::kTitle), question,
                    QMessageBox::NoButton, parent);
    box.setInformativeText(QStringLiteral("Его изменения не сохранены ни в одном файле ордера."));
    QPushButton* save = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton* discard = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) return SaveAnswer::kSave;
    if (box.clickedButton() == discard) return SaveAnswer::kDiscard;
    // Whatever is neither of the two buttons above counts as a cancel, Escape included.
    return SaveAnswer::kCancel;
}

bool MayGoOutWithMistakes(QWidget* parent, const OrderRecord& order, const QString& goOn) {
    const std::vector<std::string> mistakes = OrderMistakes(order);
    if (mistakes.empty()) return true;
    QStringList sentences;
    for (const std::string& mistake : mistakes) sentences << QString::fromStdString(mistake);
    sentences << goOn;
    // One mistake shares a line with `goOn`; two mistakes give three lines, `goOn` last.
    return AskYesNo(parent, QMessageBox::Warning, QString::fromUtf16(OrderPrintout::kTitle),
                    sentences.join(QLatin1Char(mistakes.size() > 1 ? '\n' : ' ')));
}

}  // namespace pko
