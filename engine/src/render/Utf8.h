#pragma once
// UTF-8 to code points for text layout. A bad sequence (a stray continuation byte, a truncated or
// overlong form, an encoded surrogate, a value past U+10FFFF) becomes one U+FFFD and decoding goes
// on after it.

#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t replacementCharacter = 0xFFFD;

// Appends the code points of `text` to `out` (cleared first; its capacity is kept).
inline void decodeUtf8(std::string_view text, std::u32string& out) {
    out.clear();
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out.push_back(byte);
            ++i;
            continue;
        }
        int length = 0;
        char32_t value = 0, minimum = 0;
        if ((byte & 0xE0) == 0xC0) {
            length = 2, value = byte & 0x1F, minimum = 0x80;
        } else if ((byte & 0xF0) == 0xE0) {
            length = 3, value = byte & 0x0F, minimum = 0x800;
        } else if ((byte & 0xF8) == 0xF0) {
            length = 4, value = byte & 0x07, minimum = 0x10000;
        } else {
            out.push_back(replacementCharacter);
            ++i;
            continue;
        }
        int taken = 1;
        while (taken < length && i + static_cast<size_t>(taken) < n &&
               (static_cast<unsigned char>(text[i + static_cast<size_t>(taken)]) & 0xC0) == 0x80) {
            value = (value << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(taken)]) & 0x3F);
            ++taken;
        }
        i += static_cast<size_t>(taken);
        bool valid = taken == length && value >= minimum && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
        out.push_back(valid ? value : replacementCharacter);
    }
}

}  // namespace engine
