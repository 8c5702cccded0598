#include "files/order_register.h"

#include "journal/order_journal.h"
#include "journal/order_numbers.h"

namespace pko {

HighestNumber FolderOrderRegister::HighestNumberOfYear(const OrderRecord&, int year) {
    std::string folderProblem;
    // A folder that cannot be read gives no numbers: the order on the screen gives one.
    const OrderJournal journal = ReadOrderJournal(folder_, folderProblem);
    return {pko::HighestNumberOfYear(journal, year), std::nullopt};
}

std::optional<std::string> FolderOrderRegister::OtherWithNumber(const OrderRecord&,
                                                                const OrderNumber& number, int year,
                                                                const std::filesystem::path& file) {
    std::string folderProblem;
    // A folder that cannot be read holds no order to compare with.
    const OrderJournal journal = ReadOrderJournal(folder_, folderProblem);
    const auto other = FileWithNumber(journal, number, year, file);
    if (!other) return std::nullopt;
    return other->filename().string();
}

RecordAnswer FolderOrderRegister::Record(const OrderRecord&, const std::filesystem::path&) {
    return {};
}

}  // namespace pko
