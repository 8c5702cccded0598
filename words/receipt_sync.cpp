/*
 * Derives the receipt's copies of a field from the text being typed into it. SyncReceipt chooses
 * the case by place, fills the copies itself or through a helper, and returns a constant list of
 * places to redraw. Texts that run over several lines go through TakeLine, which gives out the
 * head and leaves the tail for the next line.
 */
#include "words/receipt_sync.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "order/form_place.h"
#include "words/amount_entry.h"
#include "words/break_line.h"
#include "words/date_words.h"

namespace pko {
namespace {

// The longest texts the receipt copies: its organisation line and number box are narrower
// than their fields.
constexpr std::size_t kReceiptOrgNameLength = 32;
constexpr std::size_t kReceiptDocNumberLength = 13;

// The first line is broken by BreakPoint at this width; the second is a plain cut by length.
constexpr std::uint8_t kReceiptPayerWidth = 20;
constexpr std::size_t kReceiptPayerLine2Length = 30;
constexpr std::uint8_t kReceiptBasisFirstWidth = 20;
constexpr std::uint8_t kReceiptBasisWidth = 28;

// The places each copy is shown at, to be redrawn.
constexpr int kOrgNameCopy[] = {FormPlace::kReceiptOrgName};
constexpr int kDocNumberCopy[] = {FormPlace::kReceiptDocNumber};
constexpr int kDateCopies[] = {FormPlace::kReceiptDay, FormPlace::kReceiptMonthYear,
                               FormPlace::kStampDay, FormPlace::kStampMonthYear};
// The amount also feeds derived fields of the main part, its words and kopecks, so those places
// are redrawn along with the receipt's.
constexpr int kAmountCopies[] = {
    FormPlace::kAmountWordsLine1,  FormPlace::kAmountWordsLine2,    FormPlace::kReceiptWordsLine1,
    FormPlace::kReceiptWordsLine2, FormPlace::kReceiptWordsLine3,   FormPlace::kReceiptRubles,
    FormPlace::kReceiptKopecks,    FormPlace::kReceiptWordsKopecks, FormPlace::kKopecks};
constexpr int kPayerCopies[] = {FormPlace::kReceiptPayerLine1, FormPlace::kReceiptPayerLine2};
constexpr int kBasisCopies[] = {FormPlace::kReceiptBasisLine1, FormPlace::kReceiptBasisLine2,
                                FormPlace::kReceiptBasisLine3, FormPlace::kReceiptBasisLine4};
constexpr int kIncludingCopy[] = {FormPlace::kReceiptIncluding};
constexpr int kChiefAccountantCopy[] = {FormPlace::kReceiptChiefAccountant};
constexpr int kCashierCopy[] = {FormPlace::kReceiptCashier};

// Splits `text` at its BreakPoint for `width`: returns the head, leaves the tail in `text`.
std::string_view TakeLine(std::string_view& text, std::uint8_t width) {
    const std::size_t head = BreakPoint(text, width);
    const std::string_view line = text.substr(0, head);
    // `line` stays valid: this only moves the start of `text` and leaves the characters where they
    // are.
    text.remove_prefix(head);
    return line;
}

// "15.03.2000" gives the day "15" and the joined text "марта 2000", both written twice, for the
// receipt and for the stamp line. Without a point in the text, month and year are empty and the
// joined text is a single space.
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
    // Must come before the second line, which takes what this call leaves in `text`.
    record.receiptPayerLine1 = TakeLine(text, kReceiptPayerWidth);
    record.receiptPayerLine2 = text.substr(0, kReceiptPayerLine2Length);
}

// The space goes in even when one of the lines is empty, so the joined text is never empty.
void JoinBasis(OrderRecord& record, std::string_view first, std::string_view second) {
    std::string basis;
    basis.reserve(first.size() + 1 + second.size());
    basis.append(first).append(" ").append(second);
    WrapReceiptBasis(record, basis);
}

}  // namespace

// The returned span views one of the constant arrays above, so it stays valid after the call.
// Storing the typed text in its own field is left to the caller.
std::span<const int> SyncReceipt(OrderRecord& record, int place, std::string_view text) {
    switch (place) {
        case FormPlace::kOrgNameLine2:
            // A longer text leaves the copy as it was, so the receipt goes on showing the last
            // name that was short enough.
            if (text.size() <= kReceiptOrgNameLength) record.receiptOrgName = text;
            return kOrgNameCopy;
        case FormPlace::kDocNumber:
            if (text.size() <= kReceiptDocNumberLength) record.receiptDocNumber = text;
            return kDocNumberCopy;
        case FormPlace::kDocDate:
            CopyDate(record, text);
            return kDateCopies;
        case FormPlace::kAmountText:
            ApplyAmountText(record, text);
            return kAmountCopies;
        case FormPlace::kPayerName:
            CopyPayer(record, text);
            return kPayerCopies;
        case FormPlace::kBasisLine1:
            // The typed line comes from `text`, as the record may still hold its earlier state;
            // the other line is read from the record and must be up to date there.
            JoinBasis(record, text, record.basisLine2.View());
            return kBasisCopies;
        case FormPlace::kBasisLine2:
            JoinBasis(record, record.basisLine1.View(), text);
            return kBasisCopies;
        case FormPlace::kIncluding:
            record.receiptIncluding = text;
            return kIncludingCopy;
        case FormPlace::kChiefAccountantName:
            record.receiptChiefAccountant = text;
            return kChiefAccountantCopy;
        case FormPlace::kCashierName:
            record.receiptCashier = text;
            return kCashierCopy;
        default:
            return {};
    }
}

// Each TakeLine shortens `basis`, so the lines have to be filled from first to last. The fourth is
// cut at 28 characters without looking for a break, and what lies beyond it is dropped.
void WrapReceiptBasis(OrderRecord& record, std::string_view basis) {
    record.receiptBasisLine1 = TakeLine(basis, kReceiptBasisFirstWidth);
    record.receiptBasisLine2 = TakeLine(basis, kReceiptBasisWidth);
    record.receiptBasisLine3 = TakeLine(basis, kReceiptBasisWidth);
    record.receiptBasisLine4 = basis.substr(0, kReceiptBasisWidth);
}

}  // namespace pko
