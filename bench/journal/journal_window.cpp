// journal_window: the window's "Журнал ордеров" as a whole program, for timing it against
// `pko --journal` of the same folder. Run in a folder whose "po" holds the orders: it opens
// the window, waits for its first paint, chooses the command from the menu as a user does,
// and ends once the journal's table has been painted. Prints the milliseconds from the
// command to the painted table.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QTableView>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "app/commands.h"
#include "app/form_view.h"
#include "app/menu_table.h"
#include "app/order_window.h"
#include "first_paint.h"
#include "journal/journal_dialog.h"

namespace {

constexpr int kPaintBoundMs = 10000;

// Closes the journal once its table has been painted: from a zero timer, which fires when
// the paint is done.
class TablePaintWatcher final : public QObject {
  public:
    bool painted = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted) {
            auto* table = qobject_cast<QTableView*>(watched->parent());
            auto* dialog =
                table != nullptr ? dynamic_cast<pko::JournalDialog*>(table->window()) : nullptr;
            if (dialog != nullptr && watched == table->viewport()) {
                painted = true;
                QTimer::singleShot(0, dialog, &QDialog::reject);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);  // no display needed; a caller's choice wins
    QApplication application(argc, argv);
    pko::OrderWindow window(pko::OrderRecord{}, pko::AppearanceSettings{});
    window.show();
    if (!pko::bench::WaitForFirstPaint(*window.View().viewport(), kPaintBoundMs)) return 1;

    TablePaintWatcher watcher;
    application.installEventFilter(&watcher);
    QAction* journal = pko::FindMenuAction(*window.menuBar(), pko::kJournalCommand);
    QElapsedTimer clock;
    clock.start();
    journal->trigger();
    if (!watcher.painted) return 1;
    std::printf("%lld\n", static_cast<long long>(clock.elapsed()));
    return 0;
}
