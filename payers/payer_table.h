#pragma once

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "dbf/dbf_table.h"
#include "io/directory_lock.h"
#include "payers/payer_structure.h"
#include "payers/text_block.h"

namespace pko {

// The payer files, relative to the current directory.
inline constexpr char kPayerDirectory[] = "attr";
inline constexpr char kPayerTableName[] = "attr/yb_clt.dbf";
inline constexpr char kPayerBackupName[] = "attr/~yb_clt.dbf";
inline constexpr char kPayerStructureFile[] = "attr/cli.ini";

// Empty on success; else a message for the user in Russian (UTF-8) naming the file and the
// reason.
using PayerResult = std::optional<std::string>;

// "«file»: reason" for an engine error.
std::string TableMessage(const Failure& failure);

// What the user is told when another program holds the payer table.
inline constexpr char kPayerTableBusy[] = "Таблица плательщиков занята другой программой";

// How long a command waits for another program to finish with the payer table.
inline constexpr std::chrono::milliseconds kPayerTablePatience{2000};

// Takes the payer table for a change, into `lock`: every command and dialog that writes the
// table holds this for the whole change, the backup included, so two programs never change
// it at once. Creates "attr" when nothing of that name exists. Fails with kPayerTableBusy
// (and a hint) when another program keeps it beyond `patience`, or with the reason when
// "attr" cannot be made or locked.
[[nodiscard]] PayerResult LockPayerTable(DirectoryLock& lock,
                                         std::chrono::milliseconds patience = kPayerTablePatience);

// Where the payer table really is. "attr/yb_clt.dbf" may be a symbolic link to a table kept
// elsewhere on purpose: the table is then the file it points to, and its backup and rescue
// files lie beside that file, so that every change is made there and the link stays.
struct PayerTableFiles {
    std::filesystem::path table;   // kPayerTableName, or the file its link points to
    std::filesystem::path backup;  // "~" and the table's name, beside it
};
PayerTableFiles ResolvePayerTableFiles();

// Refuses a table that a command cannot use (of another structure, too full for what it
// adds): empty when the table will do, else the message. Called before anything is written.
using PayerTableCheck = std::function<PayerResult(const DbfTable& table)>;

struct PrepareOptions {
    // Receives the payers' names (see PreparePayerTable) when given.
    std::optional<TextBlock>* names = nullptr;
    PayerTableCheck accept;
    // Receives what the user is told although the opening succeeded: that the file held more
    // than its header counts and was copied whole before it was cut. Empty otherwise.
    std::string* notice = nullptr;
    // The local time that names a rescue file; the system clock when empty.
    std::function<std::tm()> now;
};

// Gets the payer table ready and leaves it open in slot 0 of `table`:
//  - creates the directory "attr" when nothing of that name exists;
//  - a missing table is created empty from the payer structure, written to the structure
//    file first;
//  - an existing table is opened and checked, by the engine and then by `accept`; a table
//    either refuses is left exactly as it was, and so is every file beside it;
//  - an existing table is copied to the backup, with its time stamp, and then written back
//    record by record from that fresh copy, so every deletion flag becomes a space and each
//    character field holds NUL bytes after its text. A table with fields other than
//    character fields is not rewritten: the round trip through field texts would change
//    them;
//  - an existing table whose file is longer than its header says (a change that did not
//    finish, or a header whose count is wrong) is first copied whole to a rescue file (see
//    MakeRescueCopy) and then cut back to the records its header counts; one that lacks only
//    its end byte gets it. Such a table is then neither backed up nor rewritten: the backup
//    keeps the table as it was before that change. The notice names the rescue file and how
//    many records lay past the count. Nothing is cut when the rescue copy cannot be made.
// Fails without touching the table when "attr" cannot be made or the backup cannot be
// written; a failure of the rewrite itself leaves the backup intact. Slot 1 is used for the
// backup during the rewrite and closed again; on failure slot 0 is closed too.
// The names, when asked for, are the payers' names as ReadPayerNames would read them from
// the table left ready, gathered as the backup copy reads the records: the table is then read
// once for the backup, the cleaning and the list. They stay empty where no copy was made (a
// table cut back) and on failure.
[[nodiscard]] PayerResult PreparePayerTable(DbfTable& table, const PrepareOptions& options);
[[nodiscard]] PayerResult PreparePayerTable(DbfTable& table,
                                            std::optional<TextBlock>* names = nullptr);

// Field 1 of every record of slot 0 (CP866, as FieldView gives it) into `names`, in record
// order, replacing what it held. On failure it holds the names read before.
Result ReadPayerNames(DbfTable& table, TextBlock& names);

// The ten fields of slot 0's current record as the edit dialog shows them: CP1251, each cut
// to one character less than its field (the dialog's buffers keep a NUL at the end).
// Fields the table lacks are empty.
PayerRecord RecordToPayerBuffers(const DbfTable& table);

// Stores the ten texts (CP1251) into slot 0's current record, each converted to CP866 and
// followed by NUL bytes; the record is not written. A text holding a character CP866 cannot
// hold fails and stores nothing.
[[nodiscard]] PayerResult PayerBuffersToRecord(DbfTable& table, const PayerRecord& payer);

// Field 1 of slot's current record in CP1251: the name the list and the order show.
std::string CurrentPayerName(const DbfTable& table, int slot);

}  // namespace pko
