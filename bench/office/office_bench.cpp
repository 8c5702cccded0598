// The office server against the folder, each question beside the folder's own figure: the
// payer list opened over 65,535 payers and a search in it, a save of an order, and the journal
// of 100,000 orders. The server is a private PostgreSQL started for the program (as the tests
// start theirs) on a Unix socket of this machine, so the figures are the server's work and
// libpq's, not a network's.
//
// Writing 100,000 order files takes a quarter of an hour on a busy disk (each is flushed), so
// the folder can be made once with `make_order_folder 100000 DIR/po` and named in
// PKO_BENCH_ORDER_FOLDER; without it the program makes one of its own.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "dbf/table_info.h"
#include "journal/order_journal.h"
#include "journal/register_journal.h"
#include "large_payer_table.h"
#include "office/office_connection.h"
#include "office/office_import.h"
#include "office/office_payers.h"
#include "office/office_register.h"
#include "office_test_server.h"
#include "order/order_files.h"
#include "order_folder.h"
#include "payers/payer_operations.h"
#include "payers/payer_search.h"
#include "payers/payer_table.h"
#include "payers/text_block.h"
#include "text/code_pages.h"
#include "work_directory.h"

namespace pko {
namespace {

namespace fs = std::filesystem;

constexpr int kJournalOrders = 100000;
// What a cashier types into the search line: a part of a name many payers share.
const std::string kSearch = Utf8ToCp1251("дом №40").text;

// The private server, its database, the folder and the same payers and orders on both, made
// once for the program; the server is stopped at exit.
struct Office {
    fs::path state;
    fs::path folder;  // of the orders
    std::unique_ptr<test::OfficeTestDatabase> database;
    std::unique_ptr<OfficeConnection> connection;

    Office() {
        const fs::path& work = bench::WorkDirectory();
        state = work / "server.state";
        // exec: the server's watcher must see this process as the one that started it.
        // A server that flushes every commit to the disk, as an office's does.
        const std::string start = "PKO_OFFICE_SERVER_DURABLE=1 exec " +
                                  std::string(PKO_OFFICE_SERVER) + " start " + state.string() +
                                  " >/dev/null";
        if (std::system(start.c_str()) != 0) throw std::runtime_error("no PostgreSQL server");
        setenv("PKO_OFFICE_SERVER_STATE", state.c_str(), 1);
        database = std::make_unique<test::OfficeTestDatabase>();
        if (OfficeConnection::Open({database->Connection(), "bench"}, connection)) {
            throw std::runtime_error("cannot connect");
        }
        bench::WriteLargePayerTable(kMaxRecords);
        if (const char* made = std::getenv("PKO_BENCH_ORDER_FOLDER")) {
            folder = made;
        } else {
            folder = work / "po";
            bench::MakeOrderFolder(folder, kJournalOrders);
        }

        std::vector<OfficePayerFields> payers;
        DbfTable table;
        if (PreparePayerTable(table)) throw std::runtime_error("no payer table");
        PayerRecord payer;
        for (std::int32_t n = 0; n < static_cast<std::int32_t>(kMaxRecords); ++n) {
            if (ReadPayer(table, n, payer)) throw std::runtime_error("payer unread");
            payers.push_back(payer.fields);
        }
        std::vector<FolderOrder> orders;
        for (const auto& entry : fs::directory_iterator(folder)) {
            FolderOrder order{entry.path().string(), {}};
            if (ReadOrderFile(entry.path(), order.order)) throw std::runtime_error("order unread");
            orders.push_back(std::move(order));
        }
        OfficeImportReport report;
        if (const OfficeResult moved = ImportFolder(*connection, payers, orders, report)) {
            throw std::runtime_error(OfficeMessage(moved));
        }
    }
    ~Office() {
        connection.reset();
        database.reset();
        const std::string stop = std::string(PKO_OFFICE_SERVER) + " stop " + state.string();
        if (std::system(stop.c_str()) != 0) std::fputs("the server did not stop\n", stderr);
    }
};

Office& TheOffice() {
    static Office office;
    return office;
}

void BM_PayerListOpen_Server(benchmark::State& state) {
    Office& office = TheOffice();
    std::vector<OfficePayerName> names;
    for (auto _ : state) {
        if (ListPayerNames(*office.connection, names)) state.SkipWithError("not listed");
        benchmark::DoNotOptimize(names.data());
    }
    state.counters["payers"] = static_cast<double>(names.size());
}
BENCHMARK(BM_PayerListOpen_Server)->Unit(benchmark::kMillisecond)->UseRealTime();

// As the list opens the table: the backup copy, the records cleaned, the names gathered.
void BM_PayerListOpen_Folder(benchmark::State& state) {
    TheOffice();
    for (auto _ : state) {
        DbfTable table;
        std::optional<TextBlock> names;
        if (PreparePayerTable(table, &names)) state.SkipWithError("not opened");
        benchmark::DoNotOptimize(names);
    }
}
BENCHMARK(BM_PayerListOpen_Folder)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PayerSearch_Server(benchmark::State& state) {
    Office& office = TheOffice();
    std::vector<std::int64_t> found;
    for (auto _ : state) {
        if (SearchPayers(*office.connection, kSearch, found)) state.SkipWithError("not searched");
    }
    state.counters["found"] = static_cast<double>(found.size());
}
BENCHMARK(BM_PayerSearch_Server)->Unit(benchmark::kMillisecond)->UseRealTime();

// The list's own search over the names it holds, as each keystroke runs it.
void BM_PayerSearch_Folder(benchmark::State& state) {
    TheOffice();
    DbfTable table;
    std::optional<TextBlock> names;
    if (PreparePayerTable(table, &names) || !names) {
        state.SkipWithError("not opened");
        return;
    }
    PayerSearch search;
    search.Reserve(names->Size());
    for (std::size_t n = 0; n < names->Size(); ++n) search.Append((*names)[n]);
    std::vector<std::int32_t> found;
    for (auto _ : state) {
        found = search.Find(kSearch);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = static_cast<double>(found.size());
}
BENCHMARK(BM_PayerSearch_Folder)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Journal_Server(benchmark::State& state) {
    Office& office = TheOffice();
    std::vector<OfficeJournalRow> rows;
    // Read and made into the journal the window shows, as the folder's figure is.
    for (auto _ : state) {
        if (ReadOfficeJournal(*office.connection, rows)) state.SkipWithError("not read");
        benchmark::DoNotOptimize(JournalTotal(RegisterJournal(rows)));
    }
    state.counters["orders"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_Journal_Server)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Journal_Folder(benchmark::State& state) {
    TheOffice();
    std::size_t orders = 0;
    for (auto _ : state) {
        std::string problem;
        const OrderJournal journal = ReadOrderJournal(TheOffice().folder, problem);
        orders = journal.size();
        benchmark::DoNotOptimize(JournalTotal(journal));
    }
    state.counters["orders"] = static_cast<double>(orders);
}
BENCHMARK(BM_Journal_Folder)->Unit(benchmark::kMillisecond)->UseRealTime();

OrderRecord OrderToSave(std::int64_t n) {
    OrderRecord order;
    order.orgNameLine1 = "Bench";
    order.docNumber = std::to_string(n);
    order.docDate = "24.12.2026";
    order.payerName = Utf8ToCp1251("ООО Ромашка").text;
    order.amountText = "1250,50";
    return order;
}

// "Сохранить" on the server: the order recorded, numbered by the unique constraint.
void BM_Save_Server(benchmark::State& state) {
    Office& office = TheOffice();
    std::int64_t n = 0;
    for (auto _ : state) {
        RecordedOrder recorded;
        ++n;
        if (RecordOrder(*office.connection, OrderToSave(n), "save/" + std::to_string(n) + ".zet",
                        recorded)) {
            state.SkipWithError("not recorded");
        }
    }
}
BENCHMARK(BM_Save_Server)->Unit(benchmark::kMillisecond)->UseRealTime();

// The folder's save: the order file written whole and on the disk.
void BM_Save_Folder(benchmark::State& state) {
    TheOffice();
    fs::create_directories("save");
    std::int64_t n = 0;
    for (auto _ : state) {
        ++n;
        if (WriteOrderFile("save/" + std::to_string(n) + ".zet", OrderToSave(n)))
            state.SkipWithError("not written");
    }
}
BENCHMARK(BM_Save_Folder)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pko

BENCHMARK_MAIN();
