#include "words/receipt_sync.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "words/amount_entry.h"
#include "words/break_line.h"
#include "words/date_words.h"

namespace pko {
namespace {

// The places typed into that have copies on the receipt.
constexpr int kOrgNameLine2Place = 2;
constexpr int kDocNumberPlace = 7;
constexpr int kDocDatePlace = 8;
constexpr int kAmountPlace = 17;
constexpr int kPayerNamePlace = 24;
constexpr int kBasisLine1Place = 27;
constexpr int kBasisLine2Place = 28;
constexpr int kIncludingPlace = 39;
constexpr int kChiefAccountantPlace = 42;
constexpr int kCashierPlace = 43;

// The longest texts the receipt copies: its organisation line and number box are narrower
// than their fields.
constexpr std::size_t kReceiptOrgNameLength = 32;
constexpr std::size_t kReceiptDocNumberLength = 13;

constexpr std::uint8_t kReceiptPayerWidth = 20;
constexpr std::size_t kReceiptPayerLine2Length = 30;
constexpr std::uint8_t kReceiptBasisFirstWidth = 20;
constexpr std::uint8_t kReceiptBasisWidth = 28;

// The places each copy is shown at, to be redrawn.
constexpr int kOrgNameCopy[] = {3};
constexpr int kDocNumberCopy[] = {57};
constexpr int kDateCopies[] = {58, 59, 46, 47};
constexpr int kAmountCopies[] = {33, 34, 35, 36, 37, 38, 55, 56, 51};
constexpr int kPayerCopies[] = {25, 26};
constexpr int kBasisCopies[] = {29, 30, 31, 32};
constexpr int kIncludingCopy[] = {40};
constexpr int kChiefAccountantCopy[] = {49};
constexpr int kCashierCopy[] = {50};

// Splits `text` at its BreakPoint for `width`: returns the head, leaves the tail in `text`.
std::string_view TakeLine(std::string_view& text, std::uint8_t width) {
    const std::size_t head = BreakPoint(text, width);
    const std::string_view line = text.substr(0, head);
    text.remove_prefix(head);
    return line;
}

void CopyDate(OrderRecord& record, std::string_view text) {
    std::string day, month, year;
    DateWords(text, day, month, year);
    const std::string monthYear = month + " " + year;
    record.receiptDay = day;
    record.receiptMonthYear = monthYear;
    record.stampDay = day;
    record.stampMonthYear = monthYear;
}

void CopyPayer(OrderRecord& record, std::string_view text) {
    record.receiptPayerLine1 = TakeLine(text, kReceiptPayerWidth);
    record.receiptPayerLine2 = text.substr(0, kReceiptPayerLine2Length);
}

void JoinBasis(OrderRecord& record, std::string_view first, std::string_view second) {
    std::string basis;
    basis.reserve(first.size() + 1 + second.size());
    basis.append(first).append(" ").append(second);
    WrapReceiptBasis(record, basis);
}

}  // namespace

std::span<const int> SyncReceipt(OrderRecord& record, int place, std::string_view text) {
    switch (place) {
        case kOrgNameLine2Place:
            if (text.size() <= kReceiptOrgNameLength) record.receiptOrgName = text;
            return kOrgNameCopy;
        case kDocNumberPlace:
            if (text.size() <= kReceiptDocNumberLength) record.receiptDocNumber = text;
            return kDocNumberCopy;
        case kDocDatePlace:
            CopyDate(record, text);
            return kDateCopies;
        case kAmountPlace:
            ApplyAmountText(record, text);
            return kAmountCopies;
        case kPayerNamePlace:
            CopyPayer(record, text);
            return kPayerCopies;
        case kBasisLine1Place:
            JoinBasis(record, text, record.basisLine2.View());
            return kBasisCopies;
        case kBasisLine2Place:
            JoinBasis(record, record.basisLine1.View(), text);
            return kBasisCopies;
        case kIncludingPlace:
            record.receiptIncluding = text;
            return kIncludingCopy;
        case kChiefAccountantPlace:
            record.receiptChiefAccountant = text;
            return kChiefAccountantCopy;
        case kCashierPlace:
            record.receiptCashier = text;
            return kCashierCopy;
        default:
            return {};
    }
}

void WrapReceiptBasis(OrderRecord& record, std::string_view basis) {
    record.receiptBasisLine1 = TakeLine(basis, kReceiptBasisFirstWidth);
    record.receiptBasisLine2 = TakeLine(basis, kReceiptBasisWidth);
    record.receiptBasisLine3 = TakeLine(basis, kReceiptBasisWidth);
    record.receiptBasisLine4 = basis.substr(0, kReceiptBasisWidth);
}

}  // namespace pko
