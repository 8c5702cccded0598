#pragma once

#include <filesystem>

#include "io/file_layer.h"
#include "io/result.h"
#include "order/order_record.h"

namespace pko {

// `Failure::what` of an order file shorter than an order (its code is 0); every other
// failure of the order files is the system's, with the reason from FileErrorText.
inline constexpr int kShortOrderFile = 1;

// The folder of the order files the user keeps, in the current directory.
inline constexpr char kOrderFolderName[] = "po";
inline constexpr char kOrderFileExtension[] = ".zet";

// The last-order file: in the current directory, written at exit and read at start.
inline constexpr char kLastOrderFileName[] = "zet_p.dat";

// Reads the first OrderRecord::kImageSize bytes of `file` into `record`, replacing every
// field; any bytes after them are ignored. On failure (cannot open or read, not a regular
// file, shorter than an image, or so much longer that it is no order file: kFileTooLarge,
// refused without reading it) returns the failure, on `file`, and leaves `record` untouched.
Result ReadOrderFile(const std::filesystem::path& file, OrderRecord& record);

// Writes the image of `record` as the whole content of `file`, creating it or replacing it,
// through ReplaceFile: on failure `file` keeps its old content and no temporary file is left.
// A replaced file keeps its permission bits. A failure names `file`.
Result WriteOrderFile(const std::filesystem::path& file, const OrderRecord& record);
// The same through `files`.
Result WriteOrderFile(FileLayer& files, const std::filesystem::path& file,
                      const OrderRecord& record);

// Reads `file` into `record` if it can be opened: the bytes it holds (up to a whole image)
// replace the first bytes of the record's image, so a short file fills the first fields and
// leaves the rest as they were. A missing or unreadable file, or one that is not a regular
// file (a FIFO would block the start), changes nothing. Never reports.
void LoadLastOrder(OrderRecord& record, const std::filesystem::path& file = kLastOrderFileName);

// Writes `record` to `file` as WriteOrderFile does; a failure is ignored.
void SaveLastOrder(const OrderRecord& record,
                   const std::filesystem::path& file = kLastOrderFileName);

}  // namespace pko
