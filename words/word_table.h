#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pko {

inline constexpr std::size_t kMaxWordLength = 15;

// A fixed table of short CP1251 words, built at compile time from UTF-8 literals so that the
// sources stay readable while the program holds only CP1251 bytes.
template <std::size_t Count>
class WordTable {
  public:
    consteval explicit WordTable(const char* const (&utf8)[Count]) {
        for (std::size_t i = 0; i < Count; ++i) {
            std::size_t length = 0;
            for (const char* c = utf8[i]; *c != '\0'; ++length) {
                // A throw in a consteval constructor stops the build, not the program.
                if (length == kMaxWordLength) throw "a word longer than the table holds";
                words_[i][length] = NextCp1251(c);
            }
            lengths_[i] = static_cast<std::uint8_t>(length);
        }
    }

    // The word at index; an index past the table gives an empty word.
    constexpr std::string_view operator[](std::size_t index) const {
        if (index >= Count) return {};
        return {words_[index].data(), lengths_[index]};
    }

  private:
    // Decodes one character of ASCII or Russian letters from UTF-8 and advances past it.
    static consteval char NextCp1251(const char*& c) {
        const auto lead = static_cast<unsigned char>(*c++);
        if (lead < 0x80) return static_cast<char>(lead);
        const auto trail = static_cast<unsigned char>(*c);
        if ((lead & 0xE0) != 0xC0 || (trail & 0xC0) != 0x80) throw "not a Russian letter";
        ++c;
        const unsigned code = ((lead & 0x1Fu) << 6) | (trail & 0x3Fu);
        if (code >= 0x410 && code <= 0x44F) return static_cast<char>(0xC0 + (code - 0x410));
        if (code == 0x401) return static_cast<char>(0xA8);  // Ё
        if (code == 0x451) return static_cast<char>(0xB8);  // ё
        throw "a letter CP1251 lacks";
    }

    std::array<std::array<char, kMaxWordLength>, Count> words_{};
    std::array<std::uint8_t, Count> lengths_{};
};

}  // namespace pko
