#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "form/page_layout.h"
#include "io/file_layer.h"

namespace pko {

// What "Настроить принтер" and the print dialog choose that later prints keep, in later
// runs too: the printer, the paper (its page-size key, "A4", "A5", "Letter") and the
// orientation; and how the journal's selections go on paper. The number of copies is chosen
// for each print and not kept.
struct PrinterSetup {
    std::string printer;  // UTF-8
    std::string paper;
    bool landscape = false;
    PageLayout layout = PageLayout::kOnePerSheet;
    friend bool operator==(const PrinterSetup&, const PrinterSetup&) = default;
};

// "printer_setup.txt" in the configuration folder, beside "appearance.dat": the lines
// "printer=NAME", "paper=KEY" and "orientation=portrait" or "orientation=landscape", and
// "layout=two-per-a4" when two orders go on a sheet.
inline constexpr char kPrinterSetupFileName[] = "printer_setup.txt";

// The kept set-up; no value for a missing or unreadable file, one that is not a regular
// file or one larger than any set-up. Lines it does not know are skipped.
std::optional<PrinterSetup> LoadPrinterSetup(const std::filesystem::path& file,
                                             FileLayer& files = PosixFiles());

// Writes `setup` as the whole content of `file` (its folder created when missing), replaced
// only once written whole. A failure names the file or its folder.
Result SavePrinterSetup(const PrinterSetup& setup, const std::filesystem::path& file,
                        FileLayer& files = PosixFiles());

}  // namespace pko
