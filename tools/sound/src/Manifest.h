#pragma once
// The sound manifest (tools/sound/manifest.tsv): one row per file of the pack, three tab-separated
// fields: the file name, the recipe with its parameters, and the game classes that play the file.
// Lines starting with '#' and blank lines are skipped.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Params.h"

namespace soundgen {

struct ManifestRow {
    std::string file;                // "crunch.mp3"
    std::string recipe;              // "crunch"
    std::string recipeText;          // the whole second field, as written
    Params params;
    std::vector<std::string> users;  // class names
    int line = 0;
};

struct Manifest {
    std::vector<ManifestRow> rows;
    std::vector<std::string> errors;  // "line 12: ..." for every malformed row

    const ManifestRow* find(std::string_view file) const;
};

Manifest parseManifest(std::string_view text);
// Nothing when the file cannot be read.
std::optional<Manifest> loadManifest(const std::string& path);

}  // namespace soundgen
