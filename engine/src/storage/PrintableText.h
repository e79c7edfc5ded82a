#pragma once
// Text from outside (file names, addresses, locales) made safe for one log line: control bytes become
// '?', and text longer than the limit is cut there and ends with "...".

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline std::string printableText(std::string_view text, std::size_t limit) {
    std::string out;
    for (char c : text.substr(0, limit)) {
        unsigned char u = static_cast<unsigned char>(c);
        out.push_back(u < 0x20 || u == 0x7F ? '?' : c);
    }
    if (text.size() > limit) out += "...";
    return out;
}

}  // namespace engine
