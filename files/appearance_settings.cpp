#include "files/appearance_settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <system_error>

namespace pko {
namespace {

using Block = std::array<unsigned char, kAppearanceFileSize>;

std::uint32_t ReadLittleEndian(const Block& block, std::size_t offset, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;) value = (value << 8) | block[offset + i];
    return value;
}

void WriteLittleEndian(Block& block, std::size_t offset, std::size_t size, std::uint32_t value) {
    for (std::size_t i = 0; i < size; ++i) {
        block[offset + i] = static_cast<unsigned char>(value & 0xFFu);
        value >>= 8;
    }
}

Block ToBlock(const AppearanceSettings& settings) {
    Block block{};
    WriteLittleEndian(block, 0, 2, static_cast<std::uint16_t>(settings.BlankWeight));
    WriteLittleEndian(block, 2, 2, static_cast<std::uint16_t>(settings.TextWeight));
    WriteLittleEndian(block, 4, 4, settings.TextColor);
    WriteLittleEndian(block, 8, 4, settings.reserved);
    return block;
}

AppearanceSettings FromBlock(const Block& block) {
    AppearanceSettings settings;
    settings.BlankWeight = static_cast<std::int16_t>(ReadLittleEndian(block, 0, 2));
    settings.TextWeight = static_cast<std::int16_t>(ReadLittleEndian(block, 2, 2));
    settings.TextColor = ReadLittleEndian(block, 4, 4);
    settings.reserved = ReadLittleEndian(block, 8, 4);
    return settings;
}

// Writes all of `block` to `descriptor`, retrying short writes and interruptions.
bool WriteAll(int descriptor, const Block& block) {
    std::size_t done = 0;
    while (done < block.size()) {
        const ssize_t written = ::write(descriptor, block.data() + done, block.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

AppearanceSettings LoadAppearance(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    Block block{};
    if (!stream.read(reinterpret_cast<char*>(block.data()),
                     static_cast<std::streamsize>(block.size()))) {
        return AppearanceSettings{};
    }
    return FromBlock(block);
}

bool SaveAppearance(const AppearanceSettings& settings, const std::filesystem::path& file,
                    std::error_code* reason) {
    const auto fail = [reason](std::error_code why) {
        if (reason != nullptr) *reason = why;
        return false;
    };

    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (error) return fail(error);

    std::filesystem::path temporary = file;
    temporary += ".XXXXXX";
    std::string pattern = temporary.string();
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0) return fail({errno, std::generic_category()});

    const bool written = WriteAll(descriptor, ToBlock(settings)) && ::fsync(descriptor) == 0;
    const int writeError = errno;
    const bool closed = ::close(descriptor) == 0;
    if (!written || !closed || ::rename(pattern.c_str(), file.c_str()) != 0) {
        const int why = !written ? writeError : errno;
        ::unlink(pattern.c_str());
        return fail({why, std::generic_category()});
    }
    return true;
}

}  // namespace pko
