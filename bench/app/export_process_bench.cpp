// Whole-process timings: `pko --export-pdf` of a filled-in order from start to exit, and, as
// the yardsticks, an office suite turning a one-page document into PDF and a one-line
// QPdfWriter program; `pko --version`, alone and beside a five-line C++ program.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "child_process.h"
#include "order/order_files.h"
#include "paired_report.h"
#include "sample_order.h"
#include "work_directory.h"

namespace {

namespace fs = std::filesystem;

using pko::bench::WorkDirectory;

void BM_ExportPdfProcess(benchmark::State& state) {
    const fs::path order = WorkDirectory() / "sample.zet";
    if (pko::WriteOrderFile(order, pko::test::SampleOrder())) {
        state.SkipWithError("cannot write the sample order");
        return;
    }
    const fs::path pdf = WorkDirectory() / "out.pdf";
    const std::vector<std::string> command = {PKO_BINARY, "--export-pdf", pdf.string(),
                                              order.string()};
    if (pko::bench::RunToExit(command) != 0 || !fs::exists(pdf)) {
        state.SkipWithError("pko --export-pdf wrote no PDF");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(pko::bench::RunToExit(command));
    }
}
BENCHMARK(BM_ExportPdfProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// `pko --export-pdf` and the one-line QPdfWriter program of bench/app/one_line_pdf.cpp in
// pairs: the export's cost beside what Qt itself takes to write a PDF.
void BM_ExportPdfPairedWithOneLinePdf(benchmark::State& state) {
    const fs::path order = WorkDirectory() / "sample.zet";
    if (pko::WriteOrderFile(order, pko::test::SampleOrder())) {
        state.SkipWithError("cannot write the sample order");
        return;
    }
    const fs::path pdf = WorkDirectory() / "out.pdf";
    const fs::path line = WorkDirectory() / "line.pdf";
    const std::vector<std::string> pko = {PKO_BINARY, "--export-pdf", pdf.string(), order.string()};
    const std::vector<std::string> oneLine = {PKO_ONE_LINE_PDF, line.string()};
    for (auto _ : state) {
        if (!pko::bench::ReportPaired(state,
                                      pko::bench::RunPaired(pko, {}, oneLine, {}, 21, pdf, line),
                                      "pko or the one-line program failed or wrote no PDF",
                                      "one_line_ms", "times_one_line")) {
            break;
        }
    }
}
BENCHMARK(BM_ExportPdfPairedWithOneLinePdf)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// A program that loads nothing it does not use starts and ends in about a millisecond.
void BM_VersionProcess(benchmark::State& state) {
    const std::vector<std::string> command = {PKO_BINARY, "--version"};
    for (auto _ : state) {
        benchmark::DoNotOptimize(pko::bench::RunToExit(command));
    }
}
BENCHMARK(BM_VersionProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// `pko --version` and the five-line C++ program of bench/app/five_line_version.cpp in pairs.
void BM_VersionPairedWithFiveLines(benchmark::State& state) {
    const std::vector<std::string> pko = {PKO_BINARY, "--version"};
    const std::vector<std::string> fiveLines = {PKO_FIVE_LINE_VERSION};
    for (auto _ : state) {
        if (!pko::bench::ReportPaired(state, pko::bench::RunPaired(pko, {}, fiveLines, {}, 101),
                                      "pko --version or the five-line program failed",
                                      "five_lines_ms", "times_five_lines")) {
            break;
        }
    }
}
BENCHMARK(BM_VersionPairedWithFiveLines)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// The PDF the office suite's conversion writes.
fs::path OfficePdf() { return WorkDirectory() / "letter.pdf"; }

// The office suite's conversion of a one-page document into OfficePdf(), ready to run; empty
// when the suite is missing or fails (the reason in `why`).
std::vector<std::string> OfficeConversion(std::string& why) {
    if (!pko::bench::ProgramExists("libreoffice")) {
        why = "libreoffice is not installed (the yardstick only)";
        return {};
    }
    const fs::path document = WorkDirectory() / "letter.txt";
    std::ofstream(document) << "Приходный кассовый ордер № 17 от 05.03.2024\n"
                               "Принято от Иванов Иван Иванович\n"
                               "Основание: оплата по договору № 5 от 01.03.2024\n"
                               "Сумма: одна тысяча двести пятьдесят рублей 50 копеек\n";
    const std::vector<std::string> command = {
        "libreoffice",
        "-env:UserInstallation=file://" + (WorkDirectory() / "office-profile").string(),
        "--headless",
        "--convert-to",
        "pdf",
        "--outdir",
        WorkDirectory().string(),
        document.string()};
    // The first run builds the office profile; it is not what a conversion costs.
    if (pko::bench::TimedRunMaking(command, {}, OfficePdf()) < 0) {
        why = "libreoffice --convert-to pdf wrote no PDF";
        return {};
    }
    return command;
}

void BM_OfficeConvertToPdf(benchmark::State& state) {
    std::string why;
    const std::vector<std::string> command = OfficeConversion(why);
    if (command.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state) {
        const double seconds = pko::bench::TimedRunMaking(command, {}, OfficePdf());
        if (seconds < 0) {
            state.SkipWithError("libreoffice --convert-to pdf wrote no PDF");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_OfficeConvertToPdf)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// `pko --export-pdf` and the office conversion run in pairs, one right after the other; the
// time is pko's median, "times_faster" the median over the pairs of office / pko.
void BM_ExportPdfPairedWithOffice(benchmark::State& state) {
    std::string why;
    const std::vector<std::string> office = OfficeConversion(why);
    const fs::path order = WorkDirectory() / "sample.zet";
    if (office.empty() || pko::WriteOrderFile(order, pko::test::SampleOrder())) {
        state.SkipWithError(office.empty() ? why.c_str() : "cannot write the sample order");
        return;
    }
    const fs::path pdf = WorkDirectory() / "out.pdf";
    const std::vector<std::string> pko = {PKO_BINARY, "--export-pdf", pdf.string(), order.string()};
    for (auto _ : state) {
        const pko::bench::PairedRuns runs =
            pko::bench::RunPaired(pko, {}, office, {}, 7, pdf, OfficePdf());
        if (!pko::bench::ReportPaired(state, runs, "pko or libreoffice failed or wrote no PDF",
                                      "office_ms", nullptr)) {
            break;
        }
        state.counters["times_faster"] = 1 / runs.ratioMedian;
    }
}
BENCHMARK(BM_ExportPdfPairedWithOffice)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
