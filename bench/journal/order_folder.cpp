/*
 * Makes numbered order files from nothing but the counter n, so a rerun with the same count
 * repeats them. Dates, payers, amounts and bases come from divisions and remainders of n, and
 * texts pass through Cp1251 before they enter the record. The first failed write ends the program,
 * leaving the earlier files in place.
 */
#include "order_folder.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "order/order_files.h"
#include "text/code_pages.h"

namespace pko::bench {
namespace {

std::string Cp1251(const std::string& utf8) { return Utf8ToCp1251(utf8).text; }

const char* const kPayers[] = {
    "Иванов Иван Иванович",
    "ООО \"Ромашка\"",
    "Индивидуальный предприниматель Петрова Анна Сергеевна",
    "АО Вектор, Москва",
    "Сидоров П. П.",
};
const char* const kBases[] = {
    "Возврат подотчётных сумм",
    "Оплата по договору № 15 от 01.02.2026 за поставку канцелярских товаров",
    "Выручка",
    "Взнос наличными на расчётный счёт",
};
const char* const kAmountForms[] = {"%d,%02d", "%d.%02d", "%d", "%d р %02d"};

}  // namespace

void MakeOrderFolder(const std::filesystem::path& folder, int count) {
    std::filesystem::create_directories(folder);
    for (int n = 1; n <= count; ++n) {
        const int dayOfRun = (n - 1) / 40;  // forty orders a day
        // Days stop at 28, so the date exists in every month: n = 1234 gives dayOfRun 30, hence
        // 03.02.2020.
        const int day = 1 + dayOfRun % 28;
        const int month = 1 + dayOfRun / 28 % 12;
        const int year = 2020 + dayOfRun / (28 * 12);
        char date[16];
        std::snprintf(date, sizeof date, "%02d.%02d.%04d", day, month, year);
        char amount[32];
        std::snprintf(amount, sizeof amount, kAmountForms[n % 4], n % 100000, n % 100);

        OrderRecord order;
        order.docNumber = std::to_string(n);
        order.docDate = date;
        order.payerName = Cp1251(kPayers[n % 5]);
        order.amountText = Cp1251(amount);
        const std::string basis = Cp1251(kBases[n % 4]);
        // The text is already one byte per character here, so cutting at 45 cannot split a letter.
        order.basisLine1 = basis.substr(0, 45);
        if (basis.size() > 45) order.basisLine2 = basis.substr(45);
        if (WriteOrderFile(folder / (std::to_string(n) + ".zet"), order)) {
            std::fprintf(stderr, "cannot write the order files into %s\n", folder.c_str());
            std::exit(1);
        }
    }
}

}  // namespace pko::bench
