/*
 * Turns script text into a list of commands, or into one error with its line number. loadScript()
 * reads the file up to a size limit and passes it to parseScript(), which cuts it into lines,
 * removes comments, splits each line into words and has parseLine() check them against a table of
 * commands. Parsing stops at the first bad line and drops the commands gathered before it, so a
 * script runs whole or not at all.
 */
#include "Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>

namespace runner {
namespace {

using Kind = ScriptCommand::Kind;

// One row per command word. The length of "arguments" is also the number of arguments, so "nn"
// means exactly two numbers. A new command needs a row here and, if its values have limits, a case
// in parseLine().
struct Grammar {
    Kind kind;
    // What follows the command word: n = a number, f = a file name, k = a key name.
    const char* arguments;
    // Quoted in error messages to show the right form.
    const char* usage;
};

const std::map<std::string, Grammar, std::less<>>& grammar() {
    static const std::map<std::string, Grammar, std::less<>> table = {
        {"wait", {Kind::Wait, "n", "wait SECONDS"}},
        {"tap", {Kind::Tap, "nn", "tap X Y"}},
        {"press", {Kind::Press, "nn", "press X Y"}},
        {"move", {Kind::Move, "nn", "move X Y"}},
        {"release", {Kind::Release, "nn", "release X Y"}},
        {"drag", {Kind::Drag, "nnnnn", "drag X1 Y1 X2 Y2 SECONDS"}},
        {"key", {Kind::Key, "k", "key NAME"}},
        {"background", {Kind::Background, "", "background"}},
        {"foreground", {Kind::Foreground, "", "foreground"}},
        {"shot", {Kind::Shot, "f", "shot FILE.png"}},
        {"dump", {Kind::Dump, "f", "dump FILE.json"}},
        {"quit", {Kind::Quit, "", "quit"}},
    };
    return table;
}

// Splits at spaces, tabs and carriage returns, so a file with Windows line ends parses the same:
// "tap 10  20\r" gives "tap", "10", "20". There is no quoting, so a file name cannot contain a
// space.
std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Blanks at the end of a line leave nothing after them; the test keeps that from becoming
        // an empty word.
        if (i > start) out.emplace_back(line.substr(start, i - start));
    }
    return out;
}

// Outside these a script line is refused: a point this far off the canvas, or a wait this long,
// is a mistake, and larger values would reach the game as infinite touches or a run that never ends.
constexpr double MaxCoordinate = 1e6;
constexpr double MaxSeconds = 3600;
constexpr size_t MaxScriptBytes = 16 * 1024 * 1024;

// std::from_chars ignores the locale, so the decimal point is the same everywhere, but it refuses
// a leading plus, which is therefore skipped. The whole word must be used up, so "12px" fails, and
// the last test refuses "inf" and "nan".
bool parseNumber(const std::string& word, double& out) {
    const char* begin = word.data();
    const char* end = begin + word.size();
    if (begin != end && *begin == '+') ++begin;
    auto result = std::from_chars(begin, end, out);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

// Only the text is lowered, and only its ASCII letters, so the suffix must be given in lower case:
// "A.PNG" ends with ".png".
bool endsWithNoCase(const std::string& text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i) {
        char c = text[text.size() - suffix.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

// Fills the command from the line's words; returns what is wrong, or an empty string.
std::string parseLine(const std::vector<std::string>& w, ScriptCommand& command) {
    // The line must have at least one word; parseScript() skips lines that have none.
    auto entry = grammar().find(w[0]);
    if (entry == grammar().end()) return "unknown command \"" + w[0] + "\"";
    const Grammar& g = entry->second;
    std::string_view expected = g.arguments;
    // "tap 10" has one argument where "nn" asks for two, so it is refused. The code below indexes
    // the words and numbers without further checks and relies on this.
    if (w.size() - 1 != expected.size()) {
        return "\"" + w[0] + "\" takes " + std::to_string(expected.size()) + " argument" +
               (expected.size() == 1 ? "" : "s") + " (" + g.usage + "), not " + std::to_string(w.size() - 1);
    }
    command.kind = g.kind;
    // Commands that take numbers take nothing else, so numbers[i] always comes from word i + 1.
    // The messages in point() depend on that.
    std::vector<double> numbers;
    for (size_t i = 0; i < expected.size(); ++i) {
        const std::string& word = w[i + 1];
        if (expected[i] == 'n') {
            double number = 0;
            if (!parseNumber(word, number)) return "\"" + word + "\" is not a number (" + g.usage + ")";
            numbers.push_back(number);
        } else if (expected[i] == 'k') {
            command.key = engine::keyCodeFromName(word.c_str());
            if (command.key == engine::KeyCode::Unknown) return "unknown key \"" + word + "\"";
        } else {
            command.file = word;
        }
    }
    // Reads two numbers from "first" on. The range is tested while they are still doubles, before
    // they are narrowed to float.
    auto point = [&](size_t first, engine::Vec2& out) -> std::string {
        for (size_t i = first; i < first + 2; ++i) {
            if (std::fabs(numbers[i]) > MaxCoordinate) {
                return "\"" + w[i + 1] + "\" is too far off the canvas (coordinates lie within -1e6..1e6)";
            }
        }
        out = {static_cast<float>(numbers[first]), static_cast<float>(numbers[first + 1])};
        return {};
    };
    auto seconds = [&](double value) -> std::string {
        if (value < 0 || value > MaxSeconds) return w[0] + " needs a time of 0 seconds or more, up to 3600";
        command.seconds = value;
        return {};
    };
    switch (command.kind) {
        case Kind::Wait: return seconds(numbers[0]);
        case Kind::Tap:
        case Kind::Press:
        case Kind::Move:
        case Kind::Release: return point(0, command.point);
        // "drag 0 0 100 50 0.5" puts numbers 0 and 1 in point, 2 and 3 in point2, and 4 in
        // seconds. The first error found is the one reported.
        case Kind::Drag: {
            std::string error = point(0, command.point);
            if (error.empty()) error = point(2, command.point2);
            if (error.empty()) error = seconds(numbers[4]);
            return error;
        }
        case Kind::Shot:
            if (!endsWithNoCase(command.file, ".png")) {
                return "a shot is written as a .png file, not \"" + command.file + "\"";
            }
            break;
        case Kind::Dump:
            if (!endsWithNoCase(command.file, ".json")) {
                return "a dump is written as a .json file, not \"" + command.file + "\"";
            }
            break;
        default: break;
    }
    return {};
}

}  // namespace

Script parseScript(std::string_view text) {
    Script script;
    // Editors that save "UTF-8 with BOM" start the file with EF BB BF: not part of the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int number = 0;
    size_t start = 0;
    // With <=, a text that ends in a newline gets one more pass over an empty last line, which
    // adds no command; the break below then ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        ++number;
        // A # starts a comment anywhere, even inside a file name. The cut comes before the control
        // check, so a comment may hold any bytes.
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        // A NUL or another control byte would cut or bend a file or key name on its way to the system.
        auto control = std::find_if(line.begin(), line.end(), [](char c) {
            // char may be signed, and a UTF-8 byte such as 0xC3 would then be negative and fall
            // under 0x20. As unsigned it passes, so file names may use UTF-8.
            auto u = static_cast<unsigned char>(c);
            return (u < 0x20 && c != '\t' && c != '\r') || u == 0x7F;
        });
        if (control != line.end()) {
            static constexpr char hex[] = "0123456789abcdef";
            auto u = static_cast<unsigned char>(*control);
            // The high and low four bits pick one digit each: byte 0x1B gives 1 and 11, printed as
            // "1b".
            script.error = std::string("a control character (byte 0x") + hex[u >> 4] + hex[u & 15] + ") in the line";
            script.errorLine = number;
            script.commands.clear();
            return script;
        }
        std::vector<std::string> w = words(line);
        // Blank and comment lines give no command but have been counted, so reported line numbers
        // match the file.
        if (!w.empty()) {
            ScriptCommand command;
            command.line = number;
            std::string error = parseLine(w, command);
            if (!error.empty()) {
                script.error = error;
                script.errorLine = number;
                script.commands.clear();
                return script;
            }
            script.commands.push_back(std::move(command));
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    return script;
}

Script loadScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Script script;
        script.error = "cannot read the script " + path;
        return script;
    }
    // Read at most one chunk past the limit: a device that never ends (/dev/zero) must not hang the run.
    std::string text;
    char chunk[65536];
    // The last read usually fills only part of the chunk and marks the stream as failed. Testing
    // the byte count instead of the stream keeps that part.
    while (text.size() <= MaxScriptBytes && in.read(chunk, sizeof chunk).gcount() > 0) {
        text.append(chunk, static_cast<size_t>(in.gcount()));
    }
    // Reaching the end of the file is not an error here, only bad() is. A file of exactly 16 MiB
    // is still accepted.
    if (in.bad() || text.size() > MaxScriptBytes) {
        Script script;
        script.error = "cannot read the script " + path + (in.bad() ? "" : " (larger than 16 MiB)");
        return script;
    }
    return parseScript(text);
}

}  // namespace runner
