/*
 * Measures how long typed amounts and dates take to become words, and how long amount text takes
 * to be applied to an order record, using Google Benchmark. Each benchmark sets up its strings or
 * record, then creates a HeapCounter, then runs the timed loop. When the function ends, the
 * counter adds an "allocs" figure beside the time.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "heap_count.h"
#include "order/order_record.h"
#include "words/amount_entry.h"
#include "words/amount_words.h"
#include "words/date_words.h"

namespace pko {
namespace {

constexpr std::string_view kFifteenNines = "999999999999999";

// Heap allocations per iteration, so a hidden temporary shows up beside the time.
class HeapCounter {
  public:
    // Create it after the set-up and right before the loop: what was allocated earlier is already
    // in start_ and is not counted.
    explicit HeapCounter(benchmark::State& state) : state_(state), start_(HeapAllocations()) {}
    ~HeapCounter() {
        // kAvgIterations divides the total by the iteration count, so 10 allocations in 5
        // iterations show as 2.
        state_.counters["allocs"] = benchmark::Counter(
            static_cast<double>(HeapAllocations() - start_), benchmark::Counter::kAvgIterations);
    }
    HeapCounter(const HeapCounter&) = delete;
    HeapCounter& operator=(const HeapCounter&) = delete;

  private:
    benchmark::State& state_;
    std::uint64_t start_;
};

void BM_AmountWords(benchmark::State& state, std::string_view typed) {
    // The caller's string, reused keystroke after keystroke as the editor's text would be.
    std::string amount;
    // Reserved before the counter starts, so the buffer for the typed text is not charged to
    // AmountWords.
    amount.reserve(256);
    HeapCounter heap(state);
    for (auto _ : state) {
        amount.assign(typed);
        benchmark::DoNotOptimize(AmountWords(amount));
        benchmark::DoNotOptimize(amount.data());
    }
}
BENCHMARK_CAPTURE(BM_AmountWords, typical, std::string_view("1234.56"));
BENCHMARK_CAPTURE(BM_AmountWords, fifteen_nines, kFifteenNines);

void BM_ApplyAmountText(benchmark::State& state, std::string_view typed) {
    OrderRecord record;
    HeapCounter heap(state);
    for (auto _ : state) {
        ApplyAmountText(record, typed);
        benchmark::DoNotOptimize(&record);
        // Makes the compiler treat the record as read here, so its writes are not optimised away.
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(BM_ApplyAmountText, typical, std::string_view("1 234,56"));
BENCHMARK_CAPTURE(BM_ApplyAmountText, fifteen_nines, kFifteenNines);

void BM_DateWords(benchmark::State& state, std::string_view typed) {
    std::string day;
    std::string month;
    std::string year;
    HeapCounter heap(state);
    for (auto _ : state) {
        DateWords(typed, day, month, year);
        benchmark::DoNotOptimize(month.data());
    }
}
BENCHMARK_CAPTURE(BM_DateWords, typical, std::string_view("15.03.2000"));
BENCHMARK_CAPTURE(BM_DateWords, december, std::string_view("31.12.1999"));

}  // namespace
}  // namespace pko

BENCHMARK_MAIN();
