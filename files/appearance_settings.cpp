/*
 * Stores the appearance settings as a fixed block of 12 bytes and reads them back. Saving goes
 * from settings to block to chars and then through ReplaceFile; loading runs the other way and
 * falls back to a default AppearanceSettings on failure. ToBlock and FromBlock must keep the same
 * offsets and sizes, or files already saved would be misread.
 */
#include "files/appearance_settings.h"

#include <algorithm>
#include <array>
#include <memory>
#include <system_error>

#include "io/safe_replace.h"

namespace pko {
namespace {

using Block = std::array<unsigned char, kAppearanceFileSize>;

std::uint32_t ReadLittleEndian(const Block& block, std::size_t offset, std::size_t size) {
    std::uint32_t value = 0;
    // Goes from the highest byte down. The test comes before the decrement, so the unsigned index
    // stops after 0 without wrapping. Bytes BC 02 give 0x02, then 0x02BC, which is 700.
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
    // The weight travels as its 16-bit pattern: -1 is stored as FF FF and FromBlock casts it back
    // to -1.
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

}  // namespace

AppearanceSettings LoadAppearance(const std::filesystem::path& file) {
    std::unique_ptr<File> input;
    if (PosixFiles().Open(file, FileAccess::kRead, input)) return AppearanceSettings{};
    std::array<char, kAppearanceFileSize> bytes{};
    std::size_t got = 0;
    // A short read is treated like an error: 11 bytes give the defaults for all members, not a mix
    // of stored and default values.
    if (input->Read(bytes, got) || got < bytes.size()) return AppearanceSettings{};
    Block block{};
    std::transform(bytes.begin(), bytes.end(), block.begin(),
                   [](char c) { return static_cast<unsigned char>(c); });
    return FromBlock(block);
}

Result SaveAppearance(const AppearanceSettings& settings, const std::filesystem::path& file) {
    return SaveAppearance(PosixFiles(), settings, file);
}

Result SaveAppearance(FileLayer& files, const AppearanceSettings& settings,
                      const std::filesystem::path& file) {
    std::error_code error;
    // A bare file name has no folder to create. A folder that already exists is not an error, so
    // later saves pass here too.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (error) return SystemFailure(error.value(), file.parent_path());
    const Block block = ToBlock(settings);
    std::array<char, kAppearanceFileSize> bytes{};
    std::transform(block.begin(), block.end(), bytes.begin(),
                   [](unsigned char c) { return static_cast<char>(c); });
    // The lambda only fills the output it is given; its Result tells ReplaceFile whether the write
    // succeeded.
    return ReplaceFile(files, file, [&](File& output) { return output.Write(bytes); });
}

}  // namespace pko
