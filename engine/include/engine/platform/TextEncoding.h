#pragma once
// UTF-8 <-> UTF-16 for the Java bridge. Java strings are UTF-16; JNI's "UTF" calls use a modified
// UTF-8 that differs from real UTF-8 for NUL and for characters beyond U+FFFF, so the bridge always
// goes through UTF-16. Invalid input (a bad UTF-8 sequence, an overlong form, an encoded surrogate,
// an unpaired UTF-16 surrogate) becomes U+FFFD; nothing is dropped silently and nothing fails.

#include <string>
#include <string_view>

namespace engine {

std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

}  // namespace engine
