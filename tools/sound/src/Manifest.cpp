/*
 * Turns the manifest text into rows plus a list of errors, going on after a bad line so that one
 * run reports them all. Lines are split into fields, and the fields are trimmed and checked in
 * turn. A row with the wrong field count, a bad file name or a repeated name is dropped, while one
 * with faulty parameters, no recipe or no users is reported but kept. Callers therefore have to
 * look at errors as well as rows.
 */
#include "Manifest.h"

#include <fstream>
#include <set>
#include <sstream>

namespace soundgen {
namespace {

// Keeps empty parts and returns at least one: n separators give n + 1 parts, so a trailing tab
// still counts as a field.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

std::string trim(std::string_view text, const char* space = " \t\r") {
    const auto begin = text.find_first_not_of(space);
    if (begin == std::string_view::npos) return {};
    const auto end = text.find_last_not_of(space);
    return std::string(text.substr(begin, end - begin + 1));
}

bool validFileName(const std::string& file) {
    // At least one character must precede the extension. The length test also keeps size() - 4
    // from wrapping around on short names.
    if (file.size() < 5 || file.compare(file.size() - 4, 4, ".mp3") != 0) return false;
    for (char c : file) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

// The pointer refers into rows, so it is valid only until that vector is changed or destroyed.
const ManifestRow* Manifest::find(std::string_view file) const {
    for (const ManifestRow& row : rows) {
        if (row.file == file) return &row;
    }
    return nullptr;
}

Manifest parseManifest(std::string_view text) {
    Manifest manifest;
    std::set<std::string> seen;
    int lineNumber = 0;
    for (const std::string& rawLine : split(text, '\n')) {
        // Counted before blank lines and comments are skipped, so the number matches what an
        // editor shows.
        ++lineNumber;
        const std::string line = trim(rawLine, " \r");  // tabs separate fields, even empty last ones
        if (line.empty() || line[0] == '#') continue;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        const std::vector<std::string> fields = split(line, '\t');
        if (fields.size() != 3) {
            manifest.errors.push_back(where + "expected 3 tab-separated fields, found " + std::to_string(fields.size()));
            continue;
        }
        ManifestRow row;
        row.line = lineNumber;
        row.file = trim(fields[0]);
        row.recipeText = trim(fields[1]);
        if (!validFileName(row.file)) {
            manifest.errors.push_back(where + "\"" + row.file + "\" is not a plain .mp3 file name");
            continue;
        }
        // Only names that passed the check are remembered, and the first row with a name wins.
        if (!seen.insert(row.file).second) {
            manifest.errors.push_back(where + row.file + " is listed twice");
            continue;
        }
        const auto space = row.recipeText.find(' ');
        row.recipe = row.recipeText.substr(0, space);
        // The recipe name ends at the first space and the rest goes to Params: "crunch a=1" gives
        // "crunch" and " a=1". Without a space, substr takes the whole text and the parameters are
        // empty.
        row.params = Params::parse(space == std::string::npos ? std::string_view{} : std::string_view(row.recipeText).substr(space));
        for (const std::string& error : row.params.errors()) manifest.errors.push_back(where + error);
        for (const std::string& user : split(fields[2], ',')) {
            const std::string name = trim(user);
            // Empty names are passed over, so "A, B,,C" gives three users.
            if (!name.empty()) row.users.push_back(name);
        }
        if (row.recipe.empty()) manifest.errors.push_back(where + "no recipe");
        if (row.users.empty()) manifest.errors.push_back(where + "no class uses " + row.file);
        manifest.rows.push_back(std::move(row));
    }
    return manifest;
}

std::optional<Manifest> loadManifest(const std::string& path) {
    // Binary mode leaves carriage returns in the text; parseManifest trims them off each line.
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return parseManifest(text.str());
}

}  // namespace soundgen
