#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "payers/payer_export.h"

namespace pko {

// The batch commands on the office server, for when the office setting is there (see
// FindOfficeSetting). Each of the first two answers no value when there is no setting,
// and the caller does the folder's work as ever, never having loaded the server's library;
// else it returns the exit code: 0, or 1 after a Russian message on stderr naming the server
// and its reason (a setting that cannot be read is such a failure, not "no setting").

// The server's payers, in the order they were added, into the CSV file as --payers-export
// writes the table's.
std::optional<int> ExportOfficePayers(const std::filesystem::path& csvFile,
                                      PayerCsvDialect dialect);

// The payers of the CSV file, checked as --payers-import checks them, added to the server's
// in one transaction: all or none.
std::optional<int> ImportOfficePayers(const std::filesystem::path& csvFile, bool force);

// `pko --office-import [FOLDER]`: the payer table and the order files of FOLDER ("po") onto
// the server in one transaction, orders whose number of the year the register holds named
// and skipped; what was done is told on stdout. Without the setting it says how to make one
// and returns 1.
int RunOfficeImport(const std::vector<std::string>& operands);

}  // namespace pko
