/*
 * Moves text between an order and an editor that shows one or two of its fields. EditedText joins
 * two fields with the line break, and StoreEditedText cuts at that same break.
 */
#include "words/edited_text.h"

namespace pko {
namespace {

// The text before the first line break, and what follows that break (empty without one).
struct SplitLine {
    std::string_view line;
    std::string_view rest;
};

SplitLine SplitAtLineBreak(std::string_view text) {
    const std::size_t end = text.find(kEditorLineBreak);
    // An empty rest is what later clears the second field.
    if (end == std::string_view::npos) return {text, {}};
    return {text.substr(0, end), text.substr(end + kEditorLineBreak.size())};
}

}  // namespace

std::string EditedText(const OrderRecord& record, const EditedFields& fields) {
    std::string text(record.FieldText(fields.first));
    if (fields.second) {
        text += kEditorLineBreak;
        text += record.FieldText(*fields.second);
    }
    return text;
}

void StoreEditedText(OrderRecord& record, const EditedFields& fields, std::string_view text) {
    if (!fields.second) {
        record.AssignField(fields.first, text);
        return;
    }
    const SplitLine first = SplitAtLineBreak(text);
    record.AssignField(fields.first, first.line);
    // Cutting the rest once more drops a third line: "a\r\nb\r\nc" stores a and b.
    record.AssignField(*fields.second, SplitAtLineBreak(first.rest).line);
}

}  // namespace pko
