/*
 * Presents the server's payers as a list addressed by position. ReadNames fills keys_ with an id
 * and version for each name, in the order of the names, and the methods that take a position turn
 * it into such a key through Find before running their request over link_. Versions returned by
 * the server are put back into the key, so that the next change is made against the record last
 * seen. An empty result means success; otherwise it holds the message to show.
 */
#include "payers/office_payer_store.h"

#include <type_traits>
#include <utility>

#include "office/office_payers.h"
#include "text/code_pages.h"

namespace pko {
namespace {

// The server keeps a payer's ten fields as the table does: the same texts, one for one.
static_assert(std::is_same_v<OfficePayerFields, decltype(PayerRecord::fields)>);

// The list keeps names as the table holds them; a character CP866 lacks shows as "?".
std::string ListName(const std::string& cp1251) { return AnsiToOemText(cp1251).text; }

std::string Failed(const char* what, const OfficeResult& result) {
    return std::string(what) + " " + OfficeMessage(result);
}

constexpr char kGone[] = "Этого плательщика уже удалили на другой кассе.";

}  // namespace

// On success `key` points into keys_ itself, so callers can update the version in place. The
// pointer holds only until keys_ gains or loses an element. On failure `key` is left as it was.
PayerResult OfficePayerStore::Find(std::int32_t n, const char* failed, Key*& key) {
    if (n < 0 || static_cast<std::size_t>(n) >= keys_.size()) {
        return std::string(failed) + " Такого плательщика в списке нет.";
    }
    key = &keys_[static_cast<std::size_t>(n)];
    return {};
}

PayerResult OfficePayerStore::ReadNames(TextBlock& names) {
    std::vector<OfficePayerName> listed;
    const OfficeResult result =
        link_.Run([&](OfficeConnection& connection) { return ListPayerNames(connection, listed); });
    // Leaving before anything is cleared keeps the previous names and keys, still matching each
    // other, when the server can't be read.
    if (!result.Ok()) return Failed("Не удалось прочитать плательщиков с сервера.", result);
    names.Clear();
    names.Reserve(listed.size());
    keys_.clear();
    keys_.reserve(listed.size());
    for (const OfficePayerName& payer : listed) {
        // Name and key are added in the same turn, which makes position n mean the same payer in
        // both.
        names.Append(ListName(payer.name));
        keys_.push_back({payer.id, payer.version});
    }
    return {};
}

PayerResult OfficePayerStore::Read(std::int32_t n, PayerRecord& payer) {
    constexpr char kFailed[] = "Не удалось прочитать плательщика.";
    Key* key = nullptr;
    if (auto error = Find(n, kFailed, key)) return error;
    OfficePayer read;
    const OfficeResult result = link_.Run(
        [&](OfficeConnection& connection) { return ReadPayer(connection, key->id, read); });
    if (FaultOf(result) == OfficeFault::kNotFound) return std::string(kGone);
    if (!result.Ok()) return Failed(kFailed, result);
    // What the user edits now is the version to change.
    key->version = read.version;
    payer = PayerRecord{read.fields};
    return {};
}

// Reads the whole record through Read, so the key's version is refreshed here as well.
PayerResult OfficePayerStore::ReadName(std::int32_t n, std::string& name) {
    PayerRecord payer;
    if (auto error = Read(n, payer)) return error;
    name = payer.fields[0];
    return {};
}

PayerWrite OfficePayerStore::Write(std::int32_t n, const PayerRecord& payer) {
    constexpr char kFailed[] = "Плательщик не сохранён.";
    Key* key = nullptr;
    if (auto error = Find(n, kFailed, key)) return {error, std::nullopt};
    // The version sent is the one last seen for this payer; it is what lets the server report a
    // conflict if the record has changed since.
    const OfficePayer edited{key->id, key->version, payer.fields};
    OfficePayer stored;
    const OfficeResult result = link_.Run(
        [&](OfficeConnection& connection) { return UpdatePayer(connection, edited, stored); });
    switch (FaultOf(result)) {
        case OfficeFault::kNone:
            key->version = stored.version;
            storedName_ = ListName(stored.fields[0]);
            return {};
        case OfficeFault::kConflict:
            // Nothing was saved, but the key takes the version of the record handed back with the
            // error. A repeated Write is then made against that record instead of meeting the same
            // conflict again.
            key->version = stored.version;
            return {Failed(kFailed, result), PayerRecord{stored.fields}};
        case OfficeFault::kNotFound:
            // The list reads the server again after a failed change.
            return {std::string(kGone) + " Список показан заново.", std::nullopt};
        default:
            // The key stays untouched here, so another attempt sends the same version.
            return {Failed(kFailed, result), std::nullopt};
    }
}

PayerResult OfficePayerStore::Append(const PayerRecord& payer) {
    OfficePayer stored;
    const OfficeResult result = link_.Run([&](OfficeConnection& connection) {
        return InsertPayer(connection, payer.fields, stored);
    });
    if (!result.Ok()) return Failed("Плательщик не добавлен.", result);
    // The new payer takes the last position, whatever place its name would have in the order
    // ReadNames receives.
    keys_.push_back({stored.id, stored.version});
    storedName_ = ListName(stored.fields[0]);
    return {};
}

PayerResult OfficePayerStore::Delete(std::int32_t n) {
    constexpr char kFailed[] = "Плательщик не удалён.";
    Key* key = nullptr;
    if (auto error = Find(n, kFailed, key)) return error;
    OfficePayer current;
    const OfficeResult result = link_.Run([&](OfficeConnection& connection) {
        return DeletePayer(connection, key->id, key->version, current);
    });
    // Deleted by another desk already: what the user asked for holds.
    if (!result.Ok() && FaultOf(result) != OfficeFault::kNotFound) {
        // The payer is still there after a conflict; with the current version in the key, a second
        // Delete applies to the record as it now stands.
        if (FaultOf(result) == OfficeFault::kConflict) key->version = current.version;
        return Failed(kFailed, result);
    }
    // Later payers move down by one: after position 2 is deleted, the former 3 answers to 2. `key`
    // must not be used past this line.
    keys_.erase(keys_.begin() + n);
    return {};
}

}  // namespace pko
