#pragma once
// Which font file a font name means.
//
// A name ending in ".ttf" or ".otf" (any case) is a file of the assets ("CarterOne.ttf",
// "fonts/Helvetica-Bold.ttf"), found through FileUtils, even where a system font name is expected.
// Any other name is a system font family ("Arial"), found through fontconfig. The common
// proprietary families map to their metric-compatible Liberation fonts (fonts-liberation2):
// Arial, Helvetica and sans-serif -> Liberation Sans, Times -> Liberation Serif, Courier ->
// Liberation Mono. A family name containing "Bold" asks for the bold face ("Arial-BoldMT").
// An unknown family falls back to Liberation Sans.
//
// A font file missing from the assets gives one log line and the system fallback (Liberation Sans,
// bold when the file's name says "Bold"), so the text still shows. Only when no font can be found
// at all is the answer empty (a label then draws nothing).

#include <string>
#include <string_view>

namespace engine {

struct FontSource {
    // Full path of the font file; empty when there is no font at all.
    std::string path;
    // Whether the file is one of the assets (read through FileUtils) or a system file.
    bool fromAssets = false;
    // Whether this is a stand-in for the font that was asked for.
    bool fallback = false;

    bool isValid() const { return !path.empty(); }
};

class FontResolver {
public:
    // Whether the name is a font file name (".ttf" / ".otf") rather than a family name.
    static bool isFontFileName(std::string_view name);

    // A font file of the assets, or (with one log line) the system fallback.
    static FontSource resolveFile(const std::string& fileName);
    // A system family through fontconfig (with the aliases above), or the fallback. A font file
    // name passed here is resolved as a file.
    static FontSource resolveSystem(const std::string& family);
    // Either of the two, by the form of the name.
    static FontSource resolve(const std::string& name);

    // The full path fontconfig gives for a family (after aliasing), or empty. No fallback.
    static std::string findSystemFont(const std::string& family, bool bold);
    // Liberation Sans (regular or bold), or any scalable font fontconfig knows; empty if none.
    static std::string fallbackFontPath(bool bold);
};

}  // namespace engine
