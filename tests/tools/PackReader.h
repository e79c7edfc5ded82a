/*
 * Turns files on disk into plain structs and strings that tests can compare: tab-separated
 * manifest lines become rows, and plist dictionaries become atlases with their frames. The plist
 * lookups return null nodes for absent keys, and readAtlas() builds on that to reject a broken
 * file through one flag at its end. Problems are reported in the results, as an empty string,
 * nullopt or a false flag, so callers must check these before they trust the other values. Nothing
 * is cached here; each call reads its file again.
 */
#pragma once
// Reading the generated asset pack in tests: the manifest rows, atlas plists, PNG headers and plist
// dictionaries. Written independently of the generator so that the tests check the files themselves.

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace packtest {

// For a frame the target is the name of its atlas. The size stays 0x0 when the size column cannot
// be read.
struct Row {
    std::string name, kind, target, recipe;
    int width = 0, height = 0;
};

// An unset variable becomes an empty string, because a std::string must not be built from a null
// pointer.
inline std::string assetsDir() {
    const char* dir = std::getenv("GOBBLETON_ASSETS");
    return dir ? dir : "";
}

// "bg_home.png" becomes "bg_home_sd.png". The name must contain a dot; without one the second
// substr throws.
inline std::string sdName(const std::string& name) {
    auto dot = name.rfind('.');
    return name.substr(0, dot) + "_sd" + name.substr(dot);
}

inline std::vector<Row> manifestRows() {
    namespace fs = std::filesystem;
    // The directory is listed in no set order, so callers must not rely on the order of rows from
    // different files.
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(GOBBLETON_ART_MANIFEST_DIR))
        if (e.path().extension() == ".tsv") files.push_back(e.path());
    std::vector<Row> rows;
    for (const auto& f : files) {
        std::ifstream in(f);
        std::string line;
        // Declared per file, because each .tsv starts with its own header line.
        bool header = true;
        while (std::getline(in, line)) {
            if (header) {
                header = false;
                continue;
            }
            std::vector<std::string> cols;
            std::string::size_type start = 0, tab;
            // Splits at each tab and keeps empty columns, so later columns hold their positions.
            while ((tab = line.find('\t', start)) != std::string::npos) {
                cols.push_back(line.substr(start, tab - start));
                start = tab + 1;
            }
            cols.push_back(line.substr(start));
            // A blank line splits into one empty column and is skipped here, as is any line
            // without exactly seven columns.
            if (cols.size() != 7) continue;
            Row r{cols[0], cols[1], cols[2], cols[6]};
            std::sscanf(cols[3].c_str(), "%dx%d", &r.width, &r.height);
            rows.push_back(r);
        }
    }
    return rows;
}

// The value node that follows <key>name</key> in a plist dict.
inline pugi::xml_node dictValue(const pugi::xml_node& dict, const std::string& name) {
    // A plist dict is a flat run of siblings in which a key is followed by its value.
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (name == k.text().get()) return k.next_sibling();
    return {};
}

// Keeps the order of the document, and duplicates too, which a map would hide.
inline std::vector<std::string> dictKeys(const pugi::xml_node& dict) {
    std::vector<std::string> keys;
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) keys.push_back(k.text().get());
    return keys;
}

// x and y are the corner on the page; w and h are the upright size, even when rotated is set.
struct Frame {
    int x = -1, y = -1, w = -1, h = -1;
    bool rotated = false;
    std::string offset, sourceColorRect, sourceSize;
};

// The fields are complete only when ok is true; a failed read may leave some of them filled.
struct Atlas {
    bool ok = false;
    int format = 0, width = 0, height = 0;
    std::string texture, realTexture;
    std::map<std::string, Frame> frames;
};

// Each early return leaves ok false, because it is set after the last frame has been read.
inline Atlas readAtlas(const std::string& path) {
    Atlas a;
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) return a;
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node frames = dictValue(root, "frames"), meta = dictValue(root, "metadata");
    // A missing entry is a null node with an empty name, so it fails this check as well.
    if (std::string(frames.name()) != "dict" || std::string(meta.name()) != "dict") return a;
    a.format = dictValue(meta, "format").text().as_int();
    a.texture = dictValue(meta, "textureFileName").text().get();
    a.realTexture = dictValue(meta, "realTextureFileName").text().get();
    std::sscanf(dictValue(meta, "size").text().get(), "{%d,%d}", &a.width, &a.height);
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        pugi::xml_node d = k.next_sibling("dict");
        Frame f;
        if (std::sscanf(dictValue(d, "frame").text().get(), "{{%d,%d},{%d,%d}}", &f.x, &f.y, &f.w, &f.h) != 4) return a;
        pugi::xml_node rotated = dictValue(d, "rotated");
        f.rotated = std::string(rotated.name()) == "true";
        // Plist booleans are elements named true or false. An absent "rotated" entry has an empty
        // name and rejects the atlas.
        if (std::string(rotated.name()) != "true" && std::string(rotated.name()) != "false") return a;
        f.offset = dictValue(d, "offset").text().get();
        f.sourceColorRect = dictValue(d, "sourceColorRect").text().get();
        f.sourceSize = dictValue(d, "sourceSize").text().get();
        a.frames[k.text().get()] = f;
    }
    a.ok = true;
    return a;
}

// Width and height from a PNG's header; nullopt when the file is not a PNG.
inline std::optional<std::pair<int, int>> pngSize(const std::string& path) {
    // These 24 bytes are the signature (8), the length and type of the IHDR chunk (4 + 4), then
    // width and height (4 + 4).
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24];
    if (!in.read(reinterpret_cast<char*>(h), 24)) return std::nullopt;
    const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    for (int i = 0; i < 8; ++i)
        if (h[i] != sig[i]) return std::nullopt;
    // PNG integers are big-endian: 00 00 02 80 is 640.
    auto be = [&](int o) { return (h[o] << 24) | (h[o + 1] << 16) | (h[o + 2] << 8) | h[o + 3]; };
    return std::make_pair(be(16), be(20));
}

// A file that cannot be opened reads as an empty string, just like an empty file.
inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace packtest
