#include "order/order_files.h"

#include <algorithm>
#include <memory>
#include <span>

#include "io/file_error.h"
#include "io/safe_replace.h"

namespace pko {
namespace {

namespace fs = std::filesystem;

// An order file is its image; other programs may add a little after it, which is ignored. A
// file far larger is no order file.
constexpr std::uint64_t kLargestOrderFile = OrderRecord::kImageSize + 64 * 1024;

Result ShortFile(const fs::path& file) {
    return Failure{.what = kShortOrderFile,
                   .code = 0,
                   .file = file,
                   .reason = "файл короче 1248 байт",
                   .record = std::nullopt};
}

// Reads up to a whole image from the start of regular file `file` into `image`; `count` is the
// number of bytes it held.
Result ReadUpToImage(FileLayer& files, const fs::path& file, OrderImage& image,
                     std::size_t& count) {
    std::unique_ptr<File> input;
    if (Result failed = files.Open(file, FileAccess::kRead, input)) return failed;
    std::uint64_t size = 0;
    if (input->Size(size).Ok() && size > kLargestOrderFile) {
        return SystemFailure(kFileTooLarge, file);
    }
    return input->Read(std::span(image), count);
}

}  // namespace

Result ReadOrderFile(const fs::path& file, OrderRecord& record) {
    OrderImage image{};
    std::size_t count = 0;
    if (Result failed = ReadUpToImage(PosixFiles(), file, image, count)) return failed;
    if (count < image.size()) return ShortFile(file);
    record.FromImage(image);
    return {};
}

Result WriteOrderFile(const fs::path& file, const OrderRecord& record) {
    return WriteOrderFile(PosixFiles(), file, record);
}

Result WriteOrderFile(FileLayer& files, const fs::path& file, const OrderRecord& record) {
    const OrderImage image = record.ToImage();
    return ReplaceFile(files, file, [&](File& output) { return output.Write(std::span(image)); });
}

void LoadLastOrder(OrderRecord& record, const fs::path& file) {
    OrderImage read{};
    std::size_t count = 0;
    if (!ReadUpToImage(PosixFiles(), file, read, count).Ok()) return;
    OrderImage image = record.ToImage();
    std::copy_n(read.begin(), count, image.begin());
    record.FromImage(image);
}

void SaveLastOrder(const OrderRecord& record, const fs::path& file) {
    // Nothing is reported at exit: the order on the screen is all the user would lose.
    static_cast<void>(WriteOrderFile(file, record));
}

}  // namespace pko
