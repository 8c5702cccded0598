#pragma once

#include "files/appearance_menu.h"

namespace pko {

// The window's command numbers, as the menu carries them.
inline constexpr int kNewOrderCommand = 110;
inline constexpr int kJournalCommand = 111;
inline constexpr int kPrintCommand = 101;
inline constexpr int kOpenCommand = 102;
inline constexpr int kSaveCommand = 103;
inline constexpr int kPayerCommand = 105;
inline constexpr int kClearAllFieldsCommand = 106;
inline constexpr int kPreviewCommand = 107;
inline constexpr int kExportPdfCommand = 108;
inline constexpr int kExitCommand = 109;
inline constexpr int kPrinterSetupCommand = 201;
inline constexpr int kOnePerSheetCommand = 202;
inline constexpr int kTwoPerSheetCommand = 203;

// "Правка".
inline constexpr int kUndoCommand = 301;
inline constexpr int kRedoCommand = 302;
inline constexpr int kVatCommand = 303;

// "Настройки": the weight of the blank's font and of the entered text, the text colour.
inline constexpr int kBlankBoldCommand = static_cast<int>(AppearanceCommand::kBlankBold);
inline constexpr int kBlankThinCommand = static_cast<int>(AppearanceCommand::kBlankThin);
inline constexpr int kBlankSemiboldCommand = static_cast<int>(AppearanceCommand::kBlankSemibold);
inline constexpr int kTextBoldCommand = static_cast<int>(AppearanceCommand::kTextBold);
inline constexpr int kTextThinCommand = static_cast<int>(AppearanceCommand::kTextThin);
inline constexpr int kTextColorCommand = static_cast<int>(AppearanceCommand::kTextColor);
inline constexpr int kTextSemiboldCommand = static_cast<int>(AppearanceCommand::kTextSemibold);

// The "Поля" commands: each brings one area of the form into view.
inline constexpr int kShowDocNumberCommand = 241;
inline constexpr int kShowAmountCommand = 242;
inline constexpr int kShowOrganizationCommand = 244;
inline constexpr int kShowPayerCommand = 245;
inline constexpr int kShowBasisCommand = 246;
inline constexpr int kShowAttachmentCommand = 247;
inline constexpr int kShowDocDateCommand = 248;

// "?".
inline constexpr int kAboutCommand = 401;
inline constexpr int kHomePageCommand = 402;

}  // namespace pko
