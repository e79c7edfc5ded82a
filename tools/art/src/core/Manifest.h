// The asset manifest: tools/art/manifest/*.tsv, one row per asset and place it lives in.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace art {

// A recipe call: its name and key=value parameters, e.g. "button icon=arrow color=sun".
struct Recipe {
    std::string name;
    std::map<std::string, std::string> params;

    static Recipe parse(const std::string& text);
    std::string get(const std::string& key, const std::string& fallback = "") const;
    double number(const std::string& key, double fallback = 0) const;
    int integer(const std::string& key, int fallback = 0) const;
    bool has(const std::string& key) const { return params.count(key) != 0; }
};

enum class Kind { Frame, Image, Particle, Physics, Font, Shader, Text };

struct Asset {
    std::string name;     // file or frame name, e.g. "body1.png", "fonts/Helvetica-Bold.ttf"
    Kind kind = Kind::Frame;
    std::string target;   // atlas name for frames; "file" (both profiles) or "file-full" (no "_sd") otherwise
    int width = 0;        // full-resolution size; 0 when the asset is not a picture
    int height = 0;
    std::string anchor;   // notes on anchor and placement
    std::string usedBy;   // the game classes that use it
    Recipe recipe;
    std::string source;   // manifest file and line, for messages
};

struct Manifest {
    std::vector<Asset> assets;

    // Reads every *.tsv in the directory, in file-name order. Returns nullopt and fills `error` on a bad row.
    static std::optional<Manifest> load(const std::string& dir, std::string& error);

    std::vector<const Asset*> atlas(const std::string& name) const;
    const Asset* file(const std::string& name) const;
    const Asset* frameIn(const std::string& atlas, const std::string& name) const;
    std::vector<std::string> atlasNames() const;
};

std::string kindName(Kind kind);
bool profiled(const Asset& asset);  // written in both art profiles
// "bg_home.png" -> "bg_home_sd.png"; "CarterOne.ttf" unchanged unless it is a picture.
std::string sdName(const std::string& name);

}  // namespace art
