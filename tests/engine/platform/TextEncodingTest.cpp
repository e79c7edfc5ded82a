/*
 * Checks the conversion between UTF-8 and UTF-16 in both directions, with invalid input becoming
 * U+FFFD and never stopping the conversion.
 */
#include <gtest/gtest.h>

#include "engine/platform/TextEncoding.h"

namespace {

struct Utf8Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

class Utf8ToUtf16 : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToUtf16, ConvertsAndReplacesInvalidSequences) {
    EXPECT_EQ(engine::utf8ToUtf16(GetParam().utf8), GetParam().utf16);
}

// The number of replacements matters. E0 80 AF has the shape of a three-byte sequence and gives
// one U+FFFD, while C0 AF gives two, one per byte. In "broken_by_ascii" the X after the cut
// sequence is kept. The "nul" row passes its length of 3, as the literal would otherwise end at
// the zero.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8ToUtf16,
    testing::Values(Utf8Case{"ascii", "Settings", u"Settings"}, Utf8Case{"empty", "", u""},
                    Utf8Case{"nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
                    Utf8Case{"two_bytes", "M\xC3\xBAsica", u"M\u00FAsica"},
                    Utf8Case{"three_bytes", "\xE2\x98\xBA", u"\u263A"},
                    Utf8Case{"four_bytes", "\xF0\x9F\x98\x80", u"\U0001F600"},
                    Utf8Case{"lone_continuation", "a\x80z", u"a\uFFFDz"},
                    Utf8Case{"cut_sequence", "a\xE2\x98", u"a\uFFFD"},
                    Utf8Case{"broken_by_ascii", "\xE2X", u"\uFFFDX"},
                    Utf8Case{"overlong_slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
                    Utf8Case{"overlong_three", "\xE0\x80\xAF", u"\uFFFD"},
                    Utf8Case{"encoded_surrogate", "\xED\xA0\x80", u"\uFFFD"},
                    Utf8Case{"beyond_unicode", "\xF4\x90\x80\x80", u"\uFFFD"},
                    Utf8Case{"invalid_lead", "\xFF\xFE", u"\uFFFD\uFFFD"}),
    [](const testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

TEST(Utf16ToUtf8, RoundTripsValidTextAndReplacesUnpairedSurrogates) {
    std::string text = "caf\xC3\xA9 \xE2\x98\xBA \xF0\x9F\x98\x80 ";
    // Added separately, because building the string from a literal stops at the first zero.
    text.push_back('\0');
    EXPECT_EQ(engine::utf16ToUtf8(engine::utf8ToUtf16(text)), text);
    // A high surrogate alone, then a low one with no high before it, then a high one followed by a
    // letter, which must survive.
    EXPECT_EQ(engine::utf16ToUtf8(std::u16string(1, char16_t(0xD83D))), "\xEF\xBF\xBD");
    EXPECT_EQ(engine::utf16ToUtf8(std::u16string{char16_t(0xDE00), u'a'}), "\xEF\xBF\xBD" "a");
    EXPECT_EQ(engine::utf16ToUtf8(std::u16string{char16_t(0xD83D), u'a'}), "\xEF\xBF\xBD" "a");
}

}  // namespace
