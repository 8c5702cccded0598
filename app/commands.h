#pragma once

namespace pko {

// The window's command numbers, as the menu carries them.
inline constexpr int kPrintCommand = 101;
inline constexpr int kPayerCommand = 105;
inline constexpr int kClearAllFieldsCommand = 106;
inline constexpr int kPreviewCommand = 107;
inline constexpr int kExportPdfCommand = 108;
inline constexpr int kExitCommand = 109;
inline constexpr int kPrinterSetupCommand = 201;

}  // namespace pko
