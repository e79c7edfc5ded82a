/*
 * Reads the asset list: the .tsv files of a folder become the rows of a Manifest, and lookups then
 * find rows by name or atlas. load passes each data line through splitTabs, parseKind, parseSize
 * and Recipe::parse, checks the row and appends it. The first bad row ends the load with a message
 * naming file and line, so no partial Manifest is returned. Lookups that return assets give
 * pointers into the assets vector, valid only while it is unchanged.
 */
#include "core/Manifest.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace art {
namespace {

// Keeps empty fields, so two tabs in a row or a trailing tab still count as columns, which load's
// check for seven relies on.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    std::string::size_type start = 0;
    while (true) {
        auto tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return out;
}

std::optional<Kind> parseKind(const std::string& s) {
    if (s == "frame") return Kind::Frame;
    if (s == "image") return Kind::Image;
    if (s == "particle") return Kind::Particle;
    if (s == "physics") return Kind::Physics;
    if (s == "font") return Kind::Font;
    if (s == "shader") return Kind::Shader;
    if (s == "text") return Kind::Text;
    return std::nullopt;
}

// Accepts 128x64, or - for no size, given as 0 by 0. A zero, a negative number or trailing text as
// in 128x64px is refused.
bool parseSize(const std::string& s, int& w, int& h) {
    if (s == "-") {
        w = h = 0;
        return true;
    }
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    auto r1 = std::from_chars(s.data(), s.data() + x, w);
    auto r2 = std::from_chars(s.data() + x + 1, s.data() + s.size(), h);
    return r1.ec == std::errc() && r2.ec == std::errc() && r1.ptr == s.data() + x && r2.ptr == s.data() + s.size() && w > 0 &&
           h > 0;
}

}  // namespace

// The first word is the name and the rest are parameters: "puff size=32 spin" stores size as 32
// and spin as 1. Only the first = splits, so a=b=c stores b=c under a. A repeated key keeps its
// last value, and values cannot hold spaces.
Recipe Recipe::parse(const std::string& text) {
    Recipe r;
    std::istringstream in(text);
    std::string word;
    bool first = true;
    while (in >> word) {
        if (first) {
            r.name = word;
            first = false;
            continue;
        }
        auto eq = word.find('=');
        if (eq == std::string::npos)
            r.params[word] = "1";
        else
            r.params[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return r;
}

std::string Recipe::get(const std::string& key, const std::string& fallback) const {
    auto it = params.find(key);
    return it == params.end() ? fallback : it->second;
}

double Recipe::number(const std::string& key, double fallback) const {
    auto it = params.find(key);
    if (it == params.end()) return fallback;
    try {
        std::size_t used = 0;
        double v = std::stod(it->second, &used);
        // stod stops at the first character it cannot use, so 12px would read as 12; comparing
        // lengths turns that into the fallback.
        return used == it->second.size() ? v : fallback;
    } catch (...) {
        return fallback;
    }
}

// Cuts towards zero: 2.9 gives 2.
int Recipe::integer(const std::string& key, int fallback) const { return static_cast<int>(number(key, fallback)); }

std::optional<Manifest> Manifest::load(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().extension() == ".tsv") files.push_back(entry.path());
    // If the folder cannot be opened, the loop above runs zero times, and ec tells that apart from
    // a folder with no .tsv files.
    if (ec) {
        error = "cannot read manifest folder " + dir + ": " + ec.message();
        return std::nullopt;
    }
    // Directory order is unspecified. Sorting keeps the asset order, and with it the atlas order
    // and first matches, the same on each run.
    std::sort(files.begin(), files.end());
    Manifest m;
    std::set<std::pair<std::string, std::string>> seen;
    for (const auto& path : files) {
        std::ifstream in(path);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            if (number == 1 || line.empty() || line[0] == '#') continue;
            std::string where = path.filename().string() + ":" + std::to_string(number);
            auto f = splitTabs(line);
            if (f.size() != 7) {
                error = where + ": expected 7 tab-separated columns, found " + std::to_string(f.size());
                return std::nullopt;
            }
            Asset a;
            a.name = f[0];
            auto kind = parseKind(f[1]);
            if (!kind) {
                error = where + ": unknown kind '" + f[1] + "'";
                return std::nullopt;
            }
            a.kind = *kind;
            a.target = f[2];
            if (!parseSize(f[3], a.width, a.height)) {
                error = where + ": bad size '" + f[3] + "'";
                return std::nullopt;
            }
            bool picture = a.kind == Kind::Frame || a.kind == Kind::Image;
            // parseSize refuses a written zero, so width 0 here means the size was -.
            if (picture && a.width == 0) {
                error = where + ": a picture needs a size";
                return std::nullopt;
            }
            if (a.kind == Kind::Frame && (a.target == "file" || a.target == "file-full")) {
                error = where + ": a frame belongs to an atlas";
                return std::nullopt;
            }
            if (a.kind != Kind::Frame && a.target != "file" && a.target != "file-full") {
                error = where + ": target must be file or file-full";
                return std::nullopt;
            }
            // The set outlives the file loop, so duplicates are caught across files too. The same
            // name may still appear in two different atlases.
            if (!seen.insert({a.target, a.name}).second) {
                error = where + ": " + a.name + " listed twice in " + a.target;
                return std::nullopt;
            }
            a.anchor = f[4];
            a.usedBy = f[5];
            a.recipe = Recipe::parse(f[6]);
            if (a.recipe.name.empty()) {
                error = where + ": empty recipe";
                return std::nullopt;
            }
            a.source = where;
            m.assets.push_back(std::move(a));
        }
    }
    return m;
}

std::vector<const Asset*> Manifest::atlas(const std::string& name) const {
    std::vector<const Asset*> out;
    for (const auto& a : assets)
        if (a.kind == Kind::Frame && a.target == name) out.push_back(&a);
    return out;
}

const Asset* Manifest::file(const std::string& name) const {
    for (const auto& a : assets)
        if (a.kind != Kind::Frame && a.name == name) return &a;
    return nullptr;
}

const Asset* Manifest::frameIn(const std::string& atlasName, const std::string& name) const {
    for (const auto& a : assets)
        if (a.kind == Kind::Frame && a.target == atlasName && a.name == name) return &a;
    return nullptr;
}

// Names come in order of first appearance.
std::vector<std::string> Manifest::atlasNames() const {
    std::vector<std::string> out;
    for (const auto& a : assets)
        if (a.kind == Kind::Frame && std::find(out.begin(), out.end(), a.target) == out.end()) out.push_back(a.target);
    return out;
}

std::string kindName(Kind kind) {
    switch (kind) {
        case Kind::Frame: return "frame";
        case Kind::Image: return "image";
        case Kind::Particle: return "particle";
        case Kind::Physics: return "physics";
        case Kind::Font: return "font";
        case Kind::Shader: return "shader";
        case Kind::Text: return "text";
    }
    return "?";
}

// Frames count whatever their atlas, images only with target file; file-full images and the other
// kinds do not.
bool profiled(const Asset& asset) {
    return asset.kind == Kind::Frame || (asset.kind == Kind::Image && asset.target == "file");
}

// Puts _sd before the last dot: a.b.png becomes a.b_sd.png. A name with no dot gets it at the end.
std::string sdName(const std::string& name) {
    auto dot = name.rfind('.');
    if (dot == std::string::npos) return name + "_sd";
    return name.substr(0, dot) + "_sd" + name.substr(dot);
}

}  // namespace art
