#include "engine/render/FontResolver.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <memory>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative char values, so the lambda takes each byte as unsigned
    // char.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    // The length test comes first, as the subtraction would wrap for a text shorter than the
    // suffix.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Matches inside a longer word too, so "Arial-BoldMT" counts as bold.
bool saysBold(std::string_view name) { return lower(name).find("bold") != std::string::npos; }

// Families the game's fonts are known by, and the Liberation family metric-compatible with each.
struct Alias {
    // Must be lower case, because wantedFamily compares it with a lowered name.
    const char* family;
    const char* liberation;
};
constexpr std::array<Alias, 9> aliases{{
    {"arial", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"helvetica neue", "Liberation Sans"},
    {"sans-serif", "Liberation Sans"},
    {"times", "Liberation Serif"},
    {"times new roman", "Liberation Serif"},
    {"serif", "Liberation Serif"},
    {"courier", "Liberation Mono"},
    {"courier new", "Liberation Mono"},
}};

// The family without its style words: "Arial-BoldMT" -> "Arial"; "Helvetica Bold" -> "Helvetica".
std::string baseFamily(std::string_view family) {
    std::string name(family);
    std::string lowered = lower(family);
    // Each marker cuts everything from where it starts. The list has "-roman" but not " roman", so
    // "Times-Roman" becomes "Times" while "Times New Roman" stays whole for the alias table.
    for (std::string_view marker : {"-bold", " bold", "-regular", " regular", "-roman", "mt"}) {
        size_t at = lowered.find(marker);
        // A marker at the very start is left alone, so the name is not cut to nothing.
        if (at != std::string::npos && at > 0) {
            name.erase(at);
            // Cut alike, so that positions found in the lowered copy stay right for name.
            lowered.erase(at);
        }
    }
    while (!name.empty() && (name.back() == ' ' || name.back() == '-')) name.pop_back();
    return name;
}

// The family to ask fontconfig for.
std::string wantedFamily(std::string_view family) {
    std::string base = baseFamily(family);
    std::string lowered = lower(base);
    for (const Alias& alias : aliases) {
        // "ArialMT" arrives here as "arial" and gives "Liberation Sans". The weight is lost at
        // this point; findSystemFont works it out from the full name.
        if (lowered == alias.family) return alias.liberation;
    }
    return base;
}

// Fontconfig's configuration, loaded once for the process.
class FontConfig {
public:
    static FontConfig& instance() {
        // Built on the first call, so a program that asks for no system font does not load the
        // configuration.
        static FontConfig config;
        return config;
    }
    ~FontConfig() {
        if (config_) FcConfigDestroy(config_);
    }
    FontConfig(const FontConfig&) = delete;
    FontConfig& operator=(const FontConfig&) = delete;

    // The file and family fontconfig matches for a family, or empty.
    std::pair<std::string, std::string> match(const std::string& family, bool bold) {
        // Matches run one at a time, as they share config_.
        std::lock_guard lock(mutex_);
        if (!config_) return {};
        std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), FcPatternDestroy);
        if (!pattern) return {};
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
        FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
        // Both substitutions must run before FcFontMatch: the first applies the configuration's
        // rules, the second fills in properties still unset.
        FcConfigSubstitute(config_, pattern.get(), FcMatchPattern);
        FcDefaultSubstitute(pattern.get());
        FcResult result = FcResultNoMatch;
        std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> found(FcFontMatch(config_, pattern.get(), &result),
                                                                       FcPatternDestroy);
        if (!found || result != FcResultMatch) return {};
        FcChar8* file = nullptr;
        FcChar8* matchedFamily = nullptr;
        // file and matchedFamily point into found; the returned strings copy them before found is
        // destroyed.
        if (FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return {};
        FcPatternGetString(found.get(), FC_FAMILY, 0, &matchedFamily);
        return {reinterpret_cast<const char*>(file), matchedFamily ? reinterpret_cast<const char*>(matchedFamily) : ""};
    }

private:
    FontConfig() : config_(FcInitLoadConfigAndFonts()) {
        if (!config_) logTagged(LogLevel::Warning, "font", "fontconfig could not load its configuration");
    }
    std::mutex mutex_;
    FcConfig* config_ = nullptr;
};

bool isRegularFile(const std::string& path) {
    std::error_code error;
    // The error_code overload reports a failure as false instead of throwing.
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

bool FontResolver::isFontFileName(std::string_view name) {
    std::string lowered = lower(name);
    return endsWith(lowered, ".ttf") || endsWith(lowered, ".otf") || endsWith(lowered, ".ttc");
}

std::string FontResolver::findSystemFont(const std::string& family, bool bold) {
    std::string wanted = wantedFamily(family);
    if (wanted.empty()) return {};
    // Boldness is read from the original name, since wantedFamily has cut the word off.
    auto [path, matched] = FontConfig::instance().match(wanted, bold || saysBold(family));
    if (!isRegularFile(path)) return {};
    // Fontconfig answers its default font for a family it does not know: that is not a match.
    if (lower(matched) != lower(wanted)) return {};
    return path;
}

// Tries Liberation Sans by family, then at a fixed path that needs no fontconfig, then whatever
// fontconfig offers for sans-serif. That last answer is taken whatever its family, because match
// is called without the name check in findSystemFont. Empty when all three fail.
std::string FontResolver::fallbackFontPath(bool bold) {
    std::string path = findSystemFont("Liberation Sans", bold);
    if (!path.empty()) return path;
    const char* known = bold ? "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"
                             : "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
    if (isRegularFile(known)) return known;
    // Any scalable font at all.
    auto [any, family] = FontConfig::instance().match("sans-serif", bold);
    return isRegularFile(any) ? any : std::string();
}

FontSource FontResolver::resolveFile(const std::string& fileName) {
    std::string path = FileUtils::shared().fullPathForFilename(fileName);
    if (!path.empty()) return FontSource{path, true, false};
    FontSource source{fallbackFontPath(saysBold(fileName)), false, true};
    if (source.isValid()) {
        logTagged(LogLevel::Warning, "font", "font file \"%s\" not found; using %s", fileName.c_str(),
                  std::filesystem::path(source.path).filename().c_str());
    } else {
        logTagged(LogLevel::Error, "font", "font file \"%s\" not found and no system font to stand in",
                  fileName.c_str());
    }
    return source;
}

FontSource FontResolver::resolveSystem(const std::string& family) {
    if (isFontFileName(family)) return resolveFile(family);
    // Passing false does not rule out bold, as findSystemFont also looks for it in the name.
    std::string path = findSystemFont(family, false);
    if (!path.empty()) return FontSource{path, false, false};
    FontSource source{fallbackFontPath(saysBold(family)), false, true};
    if (source.isValid()) {
        logTagged(LogLevel::Info, "font", "system font \"%s\" not found; using %s", family.c_str(),
                  std::filesystem::path(source.path).filename().c_str());
    } else {
        logTagged(LogLevel::Error, "font", "no system font for \"%s\"", family.c_str());
    }
    return source;
}

FontSource FontResolver::resolve(const std::string& name) {
    return isFontFileName(name) ? resolveFile(name) : resolveSystem(name);
}

}  // namespace engine
