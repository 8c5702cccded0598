// Arbitrary bytes as an order image, through FromImage and through the file readers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "order/order_files.h"
#include "order/order_record.h"
#include "scratch_directory.h"

namespace {

// The file the readers are given; removed when the fuzzer exits.
const std::filesystem::path& ScratchFile() {
    static const pko::test::ScratchDirectory scratch("fuzz_order_image");
    static const std::filesystem::path file = scratch.Path() / "order.zet";
    return file;
}

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// Whatever was read, every field stays within its capacity and the image is stable.
void CheckRecord(const pko::OrderRecord& record) {
    for (std::size_t i = 0; i < pko::kOrderFieldCount; ++i) {
        Check(record.FieldText(i).size() <= pko::kOrderFieldLayout[i].capacity);
    }
    const pko::OrderImage image = record.ToImage();
    pko::OrderRecord again{};
    again.FromImage(image);
    Check(again.ToImage() == image);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pko::OrderImage image{};
    std::copy_n(reinterpret_cast<const char*>(data), std::min(size, image.size()), image.begin());
    pko::OrderRecord record{};
    record.FromImage(image);
    CheckRecord(record);

    {
        std::ofstream out(ScratchFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    pko::OrderRecord opened{};
    const bool failed = static_cast<bool>(pko::ReadOrderFile(ScratchFile(), opened));
    Check(failed == (size < pko::OrderRecord::kImageSize));
    CheckRecord(opened);
    if (!failed) Check(opened.ToImage() == record.ToImage());

    pko::OrderRecord started{};
    pko::LoadLastOrder(started, ScratchFile());
    CheckRecord(started);
    // An empty record overlaid with the file's bytes is the zero-padded image read above.
    Check(started.ToImage() == record.ToImage());
    return 0;
}
