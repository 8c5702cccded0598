/*
 * Turns one flat constant table into the menu bar and finds actions in it again by command number.
 * BuildMenu goes through the rows in order and creates menus and submenus on first mention, so the
 * order of the rows decides the order of the menus as well as of the items. The command number
 * stored as each action's data is the link between a row, its action and FindMenuAction.
 */
#include "app/menu_table.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "app/commands.h"

namespace pko {
namespace {

// These titles are also the keys by which rows are grouped: two rows share a menu only if their
// titles match exactly, "&" included.
constexpr std::string_view kFile = "&Файл";
constexpr std::string_view kEdit = "Пр&авка";
constexpr std::string_view kSettings = "&Настройки";
constexpr std::string_view kFields = "&Поля";
constexpr std::string_view kHelp = "&?";
constexpr std::string_view kBlankFont = "Шрифт &бланка";
constexpr std::string_view kTextFont = "Шрифт &документа";

// Each text marks its mnemonic with "&" (Alt+Ф opens "Файл"), one letter of its own within
// its menu.
constexpr MenuItem kMenuItems[] = {
    {kNewOrderCommand, kFile, {}, "&Новый ордер", "Ctrl+N"},
    {kOpenCommand, kFile, {}, "&Открыть", "Ctrl+O"},
    {kSaveCommand, kFile, {}, "&Сохранить", "Ctrl+S"},
    {kJournalCommand, kFile, {}, "&Журнал ордеров"},
    {kPrintCommand, kFile, {}, "&Печатать", "Ctrl+P"},
    {kPreviewCommand, kFile, {}, "Предварительный п&росмотр"},
    {kExportPdfCommand, kFile, {}, "&Экспорт в PDF...", "Ctrl+E"},
    {kClearAllFieldsCommand, kFile, {}, "О&чистить все поля"},
    {kPayerCommand, kFile, {}, "П&лательщик"},
    {0, kFile, {}, {}},
    {kExitCommand, kFile, {}, "&Выход", "Ctrl+Q"},
    {kUndoCommand, kEdit, {}, "&Отменить", "Ctrl+Z"},
    {kRedoCommand, kEdit, {}, "Повто&рить", "Ctrl+Y"},
    {0, kEdit, {}, {}},
    {kVatCommand, kEdit, {}, "&НДС..."},
    {kPrinterSetupCommand, kSettings, {}, "Настроить &принтер"},
    {kOnePerSheetCommand, kSettings, {}, "&Один ордер на листе"},
    {kTwoPerSheetCommand, kSettings, {}, "Д&ва ордера на листе A4"},
    {0, kSettings, {}, {}},
    {kBlankBoldCommand, kSettings, kBlankFont, "&Жирный"},
    {kBlankSemiboldCommand, kSettings, kBlankFont, "&Полужирный"},
    {kBlankThinCommand, kSettings, kBlankFont, "&Тонкий"},
    {kTextBoldCommand, kSettings, kTextFont, "&Жирный"},
    {kTextSemiboldCommand, kSettings, kTextFont, "&Полужирный"},
    {kTextThinCommand, kSettings, kTextFont, "&Тонкий"},
    {kTextColorCommand, kSettings, kTextFont, "&Цвет"},
    {kShowDocNumberCommand, kFields, {}, "№ &документа"},
    {kShowAmountCommand, kFields, {}, "&Сумма"},
    {kShowOrganizationCommand, kFields, {}, "&Предприятие"},
    {kShowPayerCommand, kFields, {}, "П&ринято от.."},
    {kShowBasisCommand, kFields, {}, "&Основание"},
    {kShowAttachmentCommand, kFields, {}, "Прило&жение"},
    {kShowDocDateCommand, kFields, {}, "Д&ата"},
    {kAboutCommand, kHelp, {}, "&О программе"},
    {kHomePageCommand, kHelp, {}, "П&рограммные продукты"},
};

// The length is passed explicitly because a string_view need not end in a null character.
QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The menu called `title` directly under `parent`, made at its end when missing.
template <typename Parent>
QMenu* MenuNamed(Parent& parent, const QString& title) {
    // Only the direct children of the parent are compared, so a submenu title needs to be unique
    // only within its own menu. Actions without a menu are ordinary items or separators and are
    // passed over.
    for (QAction* action : parent.actions()) {
        if (action->menu() && action->menu()->title() == title) return action->menu();
    }
    return parent.addMenu(title);
}

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const MenuItem> MenuItems() { return kMenuItems; }

void BuildMenu(QMenuBar& bar, std::span<const MenuItem> items) {
    for (const MenuItem& item : items) {
        QMenu* menu = MenuNamed(bar, Text(item.menu));
        // For example, the kBlankBoldCommand row finds "&Настройки", already made by the
        // kPrinterSetupCommand row, and creates "Шрифт &бланка" at its end, after the separator.
        // The next two rows find that submenu and add to it.
        if (!item.submenu.empty()) menu = MenuNamed(*menu, Text(item.submenu));
        // Tested after the submenu is resolved, so a separator row that names a submenu would land
        // inside it.
        if (item.command == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(Text(item.text));
        action->setData(item.command);
        if (!item.shortcut.empty()) action->setShortcut(QKeySequence(Text(item.shortcut)));
    }
}

QAction* FindMenuAction(QMenuBar& bar, int command) {
    // findChildren searches recursively, so submenus are covered without a recursion here.
    for (QMenu* menu : bar.findChildren<QMenu*>()) {
        for (QAction* action : menu->actions()) {
            // Separators and the actions that open submenus carry no data, which toInt reads as 0.
            // Leaving them out keeps a search for command 0 from returning one of them.
            if (!action->menu() && !action->isSeparator() && action->data().toInt() == command) {
                return action;
            }
        }
    }
    return nullptr;
}

}  // namespace pko
