/*
 * Converts text between UTF-8 and UTF-16 one code point at a time. Malformed input never fails a
 * conversion: U+FFFD takes the place of the bad part and decoding carries on after it.
 */
#include "engine/platform/TextEncoding.h"

#include <cstdint>

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[i], advancing i. An invalid sequence gives U+FFFD and advances past
// the bytes read so far (at least one); a byte that broke the sequence starts the next one.
char32_t decodeUtf8(std::string_view text, std::size_t& i) {
    // char may be signed, so bytes are made unsigned before the range checks.
    auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(text[at]); };
    std::uint8_t lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int length = 0;
    char32_t minimum = 0;
    char32_t cp = 0;
    // C0 and C1 are left out because they could only start overlong forms of ASCII; leads above F4
    // would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, minimum = 0x80, cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, cp = lead & 0x07;
    } else {
        ++i;
        return kReplacement;
    }
    ++i;
    for (int k = 1; k < length; ++k) {
        // i stays on the offending byte. E2 82 41 gives one U+FFFD, and 41 is then read as "A".
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (byte(i) & 0x3F);
        ++i;
    }
    // Refuses overlong forms, values out of range and surrogates. E0 80 80 decodes to 0, below the
    // three-byte minimum of 0x800, so all three bytes become one U+FFFD.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

// Expects a valid code point and doesn't check it. U+20AC takes the three-byte branch and gives E2
// 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input, since a code point never needs more UTF-16 units than it has UTF-8
    // bytes.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = decodeUtf8(utf8, i);
        if (cp >= 0x10000) {
            // Splits the 20 bits left after the subtraction: U+1F600 becomes 0xF600, giving D83D
            // and DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    // Only a starting size: a single unit can need three bytes, so the string may still grow.
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t unit = utf16[i];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
                // Reverses the split above: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                // The extra increment then steps over the low half.
                char32_t cp = 0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
                appendUtf8(out, cp);
                ++i;
            } else {
                // Only the lone high half is consumed; the unit after it is decoded on its own.
                appendUtf8(out, kReplacement);
            }
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

}  // namespace engine
