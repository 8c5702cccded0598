#include "order/order_labels.h"

#include <array>

#include "text/cp1251_literal.h"

namespace pko {
namespace {

using Caption = Cp1251Literal<OrderLabels::kCapacity>;

constexpr std::array<std::string_view, OrderLabels::kCount> kCaptionsUtf8 = {
    "Унифицированная форма № КО - 1",
    "организация",
    "Утверждена постановлением",
    "Госкомстата России от 18.08.98 № 88",
    "Код",
    "КВИТАНЦИЯ",
    "Форма по ОКУД",
    "0310001",
    "кассовому ордеру №",
    "по ОКПО",
    "от   ",
    "\"     \"",
    "   г.   ",
    "структурное подразделение",
    "Номер документа",
    "Дата составления",
    "Принято от",
    "Основание",
    "Дебет",
    "Кредит",
    "код структ.",
    "подраздел.",
    "корр.счет,",
    "субсчет",
    "код анал.",
    "учета",
    "Сумма, руб. коп.",
    "целевого",
    "назначения",
    "Сумма",
    "руб.",
    "коп.",
    "цифрами",
    "прописью",
    "В том числе",
    "М.П.(штампа)",
    "Приложение",
    "Главный  ",
    "бухгалтер",
    "ПРИХОДНЫЙ КАССОВЫЙ ОРДЕР №",
    "Л и н и я        о т р е з а",
    "подпись",
    "расшифровка подписи",
    "Получил кассир",
    "Кассир   ",
    "к приходному",
};

constexpr std::array<Caption, OrderLabels::kCount> kCaptions = [] {
    std::array<Caption, OrderLabels::kCount> captions{};
    for (std::size_t i = 0; i < captions.size(); ++i) captions[i] = Caption(kCaptionsUtf8[i]);
    return captions;
}();

}  // namespace

std::string_view OrderLabels::Text(int number) {
    if (number < 1 || number > kCount) return {};
    return kCaptions[static_cast<std::size_t>(number - 1)].View();
}

}  // namespace pko
