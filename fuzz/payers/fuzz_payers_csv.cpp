// Arbitrary bytes as a CSV file of payers: the import reads files the user picks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "payers/payer_csv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view csv(reinterpret_cast<const char*>(data), size);
    const pko::ParsedPayers parsed = pko::ParsePayersCsv(csv);
    // A refused file yields no payers; an accepted one only payers that fit their fields.
    if (parsed.error && !parsed.payers.empty()) std::abort();
    for (const pko::PayerRecord& payer : parsed.payers) {
        for (std::size_t k = 0; k < payer.fields.size(); ++k) {
            if (payer.fields[k].size() >= pko::kPayerFields[k].length) std::abort();
        }
    }
    return 0;
}
