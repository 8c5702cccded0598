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

std::optional<FileError> Fail(int errorNumber) {
    return FileError{errorNumber, FileErrorText(errorNumber)};
}

std::optional<FileError> FailShortFile() { return FileError{0, "файл короче 1248 байт"}; }

// Reads up to a whole image from the start of regular file `file` into `image`; `count` is the
// number of bytes it held. 0 or the errno.
int ReadUpToImage(FileLayer& files, const fs::path& file, OrderImage& image, std::size_t& count) {
    std::unique_ptr<File> input;
    if (const int error = files.Open(file, FileAccess::kRead, input)) return error;
    std::uint64_t size = 0;
    if (input->Size(size) == 0 && size > kLargestOrderFile) return kFileTooLarge;
    return input->Read(std::span(image), count);
}

}  // namespace

std::optional<FileError> ReadOrderFile(const fs::path& file, OrderRecord& record) {
    OrderImage image{};
    std::size_t count = 0;
    if (const int error = ReadUpToImage(PosixFiles(), file, image, count)) return Fail(error);
    if (count < image.size()) return FailShortFile();
    record.FromImage(image);
    return std::nullopt;
}

std::optional<FileError> WriteOrderFile(const fs::path& file, const OrderRecord& record) {
    return WriteOrderFile(PosixFiles(), file, record);
}

std::optional<FileError> WriteOrderFile(FileLayer& files, const fs::path& file,
                                        const OrderRecord& record) {
    const OrderImage image = record.ToImage();
    if (const int error = ReplaceFile(
            files, file, [&](File& output) { return output.Write(std::span(image)); })) {
        return Fail(error);
    }
    return std::nullopt;
}

void LoadLastOrder(OrderRecord& record, const fs::path& file) {
    OrderImage read{};
    std::size_t count = 0;
    if (ReadUpToImage(PosixFiles(), file, read, count) != 0) return;
    OrderImage image = record.ToImage();
    std::copy_n(read.begin(), count, image.begin());
    record.FromImage(image);
}

void SaveLastOrder(const OrderRecord& record, const fs::path& file) {
    // Nothing is reported at exit: the order on the screen is all the user would lose.
    static_cast<void>(WriteOrderFile(file, record));
}

}  // namespace pko
