#include "Script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace runner {
namespace {

using Kind = ScriptCommand::Kind;

struct Grammar {
    Kind kind;
    // What follows the command word: n = a number, f = a file name, k = a key name.
    const char* arguments;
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

std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) out.emplace_back(line.substr(start, i - start));
    }
    return out;
}

bool parseNumber(const std::string& word, double& out) {
    const char* begin = word.data();
    const char* end = begin + word.size();
    if (begin != end && *begin == '+') ++begin;
    auto result = std::from_chars(begin, end, out);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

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
    auto entry = grammar().find(w[0]);
    if (entry == grammar().end()) return "unknown command \"" + w[0] + "\"";
    const Grammar& g = entry->second;
    std::string_view expected = g.arguments;
    if (w.size() - 1 != expected.size()) {
        return "\"" + w[0] + "\" takes " + std::to_string(expected.size()) + " argument" +
               (expected.size() == 1 ? "" : "s") + " (" + g.usage + "), not " + std::to_string(w.size() - 1);
    }
    command.kind = g.kind;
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
    switch (command.kind) {
        case Kind::Wait:
            command.seconds = numbers[0];
            if (command.seconds < 0) return "wait needs a time of 0 seconds or more";
            break;
        case Kind::Tap:
        case Kind::Press:
        case Kind::Move:
        case Kind::Release:
            command.point = {static_cast<float>(numbers[0]), static_cast<float>(numbers[1])};
            break;
        case Kind::Drag:
            command.point = {static_cast<float>(numbers[0]), static_cast<float>(numbers[1])};
            command.point2 = {static_cast<float>(numbers[2]), static_cast<float>(numbers[3])};
            command.seconds = numbers[4];
            if (command.seconds < 0) return "drag needs a time of 0 seconds or more";
            break;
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
    int number = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        ++number;
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::vector<std::string> w = words(line);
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
    std::ostringstream text;
    text << in.rdbuf();
    return parseScript(text.str());
}

}  // namespace runner
