#pragma once

#include <QString>

#include "order/order_record.h"

class QWidget;

namespace pko {

// The questions asked before an order is thrown away or goes out with a mistake.

enum class SaveAnswer { kSave, kDiscard, kCancel };

// "Сохранить ордер № 18?" with "Да" (the default), "Нет" and "Отмена" (also Escape).
SaveAnswer AskToSaveOrder(QWidget* parent, const OrderRecord& order);

// When `order` has marked mistakes (OrderMistakes), names each and asks whether to go on:
// "Дата «31.02.2026»: такого дня нет. Печатать всё равно?" with `goOn` the last sentence;
// "Нет" is the default. True when there is none or the user answered "Да".
bool MayGoOutWithMistakes(QWidget* parent, const OrderRecord& order, const QString& goOn);

}  // namespace pko
