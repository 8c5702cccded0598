// A keystroke in the payer list's search line at 65,535 payers: from the key to the narrowed
// list laid out and painted. The typing runs through "торговый дом №4096" one key at a time
// and clears it with Escape, so the figure is the mean over the widest narrowing (the first
// letter matches every payer), the narrowest and the way back to the whole list.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

#include "dbf/table_info.h"
#include "large_payer_table.h"
#include "payers/payer_choice.h"
#include "payers/payer_list_dialog.h"
#include "payers/payer_table.h"
#include "work_directory.h"

namespace {

void Press(QWidget* widget, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

struct OpenList {
    pko::DbfTable table;
    std::unique_ptr<pko::PayerListDialog> dialog;
};

// The list over the largest table, shown, made once for the program.
OpenList& LargeList() {
    static OpenList list = [] {
        pko::bench::WorkDirectory();
        pko::bench::WriteLargePayerTable(pko::kMaxRecords);
        return OpenList{};
    }();
    if (!list.dialog) {
        if (pko::PreparePayerTable(list.table)) return list;
        list.dialog = std::make_unique<pko::PayerListDialog>(list.table, pko::SelectedPayerIndex());
        list.dialog->show();
        QApplication::processEvents();
    }
    return list;
}

// One keystroke per iteration, sent by `press`, timed until the list is laid out and
// painted; the slowest one is reported beside the mean.
void RunKeystrokes(benchmark::State& state, const std::function<void(QLineEdit*)>& press) {
    OpenList& list = LargeList();
    if (!list.dialog) {
        state.SkipWithError("the payer table cannot be opened");
        return;
    }
    QLineEdit* search = list.dialog->SearchLine();
    QListView* view = list.dialog->List();
    search->clear();
    search->setFocus();
    std::chrono::steady_clock::duration slowest{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        press(search);
        // The delayed layout runs from the event loop; the paint is forced at once.
        QApplication::processEvents();
        view->viewport()->repaint();
        slowest = std::max(slowest, std::chrono::steady_clock::now() - start);
    }
    state.counters["payers"] = pko::kMaxRecords;
    state.counters["slowest_ms"] = std::chrono::duration<double, std::milli>(slowest).count();
}

void BM_PayerSearchKeystroke(benchmark::State& state) {
    const QString typed = QString::fromUtf8("торговый дом №4096");
    qsizetype next = 0;
    RunKeystrokes(state, [&](QLineEdit* search) {
        if (next == typed.size()) {
            Press(search, Qt::Key_Escape, {});
            next = 0;
        } else {
            Press(search, Qt::Key_unknown, typed.mid(next++, 1));
        }
    });
}
BENCHMARK(BM_PayerSearchKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The slowest keystroke: the first letter, which every name holds, against the whole list.
void BM_PayerSearchFirstLetter(benchmark::State& state) {
    bool typed = false;
    RunKeystrokes(state, [&](QLineEdit* search) {
        if (typed) {
            Press(search, Qt::Key_Backspace, {});
        } else {
            Press(search, Qt::Key_unknown, QString::fromUtf8("т"));
        }
        typed = !typed;
    });
}
BENCHMARK(BM_PayerSearchFirstLetter)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
