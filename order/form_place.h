#pragma once

namespace pko {

// The numbered places of the form, each named after the field of the order shown there
// (form/field_map.h says where each one lies). Numbers 20 to 23, 44, 45, 52 to 54 and 60
// have no field.
//
// Unscoped on purpose: the form's map, the open editor and the lists of places to redraw
// pass places around as numbers, and a name stands wherever such a number does. Its type
// is int, so a place streams as its number, never as a character.
enum FormPlace : int {
    kOrgNameLine1 = 1,
    kOrgNameLine2 = 2,
    kReceiptOrgName = 3,
    kSubdivision = 4,
    kOkpoCode = 5,
    kSubdivisionCode = 6,
    kDocNumber = 7,
    kDocDate = 8,
    kDebitLine1 = 9,
    kDebitLine2 = 10,
    kUnitCodeLine1 = 11,
    kUnitCodeLine2 = 12,
    kCorrAccountLine1 = 13,
    kCorrAccountLine2 = 14,
    kAnalyticCodeLine1 = 15,
    kAnalyticCodeLine2 = 16,
    kAmountText = 17,
    kPurposeCodeLine1 = 18,
    kPurposeCodeLine2 = 19,
    kPayerName = 24,
    kReceiptPayerLine1 = 25,
    kReceiptPayerLine2 = 26,
    kBasisLine1 = 27,
    kBasisLine2 = 28,
    kReceiptBasisLine1 = 29,
    kReceiptBasisLine2 = 30,
    kReceiptBasisLine3 = 31,
    kReceiptBasisLine4 = 32,
    kAmountWordsLine1 = 33,
    kAmountWordsLine2 = 34,
    kReceiptWordsLine1 = 35,
    kReceiptWordsLine2 = 36,
    kReceiptWordsLine3 = 37,
    kReceiptRubles = 38,
    kIncluding = 39,
    kReceiptIncluding = 40,
    kAttachment = 41,
    kChiefAccountantName = 42,
    kCashierName = 43,
    kStampDay = 46,
    kStampMonthYear = 47,
    kReceiptChiefLine = 48,
    kReceiptChiefAccountant = 49,
    kReceiptCashier = 50,
    kKopecks = 51,
    kReceiptKopecks = 55,
    kReceiptWordsKopecks = 56,
    kReceiptDocNumber = 57,
    kReceiptDay = 58,
    kReceiptMonthYear = 59,
};

}  // namespace pko
