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

// The "Поля" commands: each brings one area of the form into view.
inline constexpr int kShowDocNumberCommand = 241;
inline constexpr int kShowAmountCommand = 242;
inline constexpr int kShowOrganizationCommand = 244;
inline constexpr int kShowPayerCommand = 245;
inline constexpr int kShowBasisCommand = 246;
inline constexpr int kShowAttachmentCommand = 247;
inline constexpr int kShowDocDateCommand = 248;

}  // namespace pko
