/*
 * Turns the runner's arguments into an Options value or a single error message. parseCommandLine
 * walks the list once from left to right, sets flags on the spot and looks up other names in a
 * table of setters, which check the text and write the matching member. Errors travel as strings,
 * an empty one meaning success, and the first error ends the walk.
 */
#include "CommandLine.h"

#include <charconv>
#include <functional>
#include <map>

#include "engine/base/Random.h"

namespace runner {
namespace {

// Keeps malformed text apart from a number over the limit, because readWhole words the two
// differently.
enum class Whole { Read, NotWhole, TooLarge };

// A whole number of decimal digits only, up to max.
Whole parseUnsigned(const std::string& text, uint64_t max, uint64_t& out) {
    // Signs, spaces, points and empty text stop here, so "-1", "+5" and "1e3" are all NotWhole.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return Whole::NotWhole;
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    // Too large means either past 64 bits, or readable but over max: 4294967296 with a max of
    // 4294967295. In the second case out already holds the number, so use it only after Read.
    if (result.ec == std::errc::result_out_of_range || (result.ec == std::errc() && out > max)) return Whole::TooLarge;
    return result.ec == std::errc() && result.ptr == text.data() + text.size() ? Whole::Read : Whole::NotWhole;
}

// "" when the value was read; else the message for an option that takes a whole number up to max.
std::string readWhole(const std::string& option, const std::string& text, uint64_t max, const char* what,
                      uint64_t& out) {
    switch (parseUnsigned(text, max, out)) {
        case Whole::Read: return {};
        case Whole::TooLarge:
            return option + " " + text + " is too large: at most " + std::to_string(max);
        case Whole::NotWhole: break;
    }
    // `what` brings its own leading space: " of frames" gives "--frames needs a whole number of
    // frames, not "x"".
    return option + " needs a whole number" + what + ", not \"" + text + "\"";
}

using Setter = std::function<std::string(Options&, const std::string&)>;

// An option whose value is any non-empty text, kept in `member`.
template <typename Member>
Setter textOption(Member Options::*member, const char* missing) {
    // The setter outlives this call, so it captures by value; `missing` is still a bare pointer
    // and must stay valid as long as the table, as a string literal does.
    return [member, missing](Options& o, const std::string& v) -> std::string {
        if (v.empty()) return missing;
        o.*member = v;
        return {};
    };
}

const std::map<std::string, Setter>& valueOptions() {
    // Built on the first call and then shared, so the find() and end() of separate calls belong to
    // the same map.
    static const std::map<std::string, Setter> options = {
        {"--scale",
         [](Options& o, const std::string& v) -> std::string {
             // Compared as text, so "1.00" or "0.50" is refused.
             if (v == "1" || v == "1.0") {
                 o.scale = 1.0f;
             } else if (v == "0.5" || v == ".5") {
                 o.scale = 0.5f;
             } else {
                 return "--scale must be 1.0 or 0.5, not \"" + v + "\"";
             }
             return {};
         }},
        {"--platform", textOption(&Options::platform, "--platform needs a name")},
        {"--locale", textOption(&Options::locale, "--locale needs a name such as en or pt_BR")},
        {"--assets", textOption(&Options::assets, "--assets needs a directory")},
        {"--writable", textOption(&Options::writable, "--writable needs a directory")},
        {"--frames",
         [](Options& o, const std::string& v) -> std::string {
             uint64_t n = 0;
             std::string error = readWhole("--frames", v, 1000000000000ull, " of frames", n);
             // Written only on success; the limit fits int64_t, so the cast keeps the value.
             if (error.empty()) o.frames = static_cast<int64_t>(n);
             return error;
         }},
        {"--script", textOption(&Options::script, "--script needs a file")},
        {"--trace", textOption(&Options::trace, "--trace needs a file")},
        {"--seed",
         [](Options& o, const std::string& v) -> std::string {
             uint64_t n = 0;
             std::string error = readWhole("--seed", v, 0xFFFFFFFFull, " from 0 to 4294967295", n);
             if (error.empty()) o.seed = static_cast<uint32_t>(n);
             return error;
         }},
    };
    return options;
}

}  // namespace

ParseResult parseCommandLine(const std::vector<std::string>& arguments) {
    ParseResult result;
    // Set before the walk so that --seed can replace it.
    result.options.seed = engine::DefaultRandomSeed;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> inlineValue;
        // Splits at the first equals sign: "--assets=a=b" gives "a=b". "-h=1" is not split and
        // ends as an unknown argument.
        if (size_t equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        if (name == "--headless" || name == "--help" || name == "-h") {
            // Even "--headless=" is refused, since an empty inline value still counts as present.
            if (inlineValue) {
                result.error = name + " takes no value";
                return result;
            }
            if (name == "--headless") {
                result.options.headless = true;
            } else {
                result.options.help = true;
            }
            continue;
        }
        auto option = valueOptions().find(name);
        if (option == valueOptions().end()) {
            result.error = "unknown argument \"" + arguments[i] + "\" (see --help)";
            return result;
        }
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < arguments.size()) {
            // Advancing i consumes the value, so the loop doesn't read it as an option name.
            value = arguments[++i];
        } else {
            result.error = name + " needs a value";
            return result;
        }
        // A repeated option overwrites the earlier one. After an error, options already read stay
        // set, so check error first.
        result.error = option->second(result.options, value);
        if (!result.error.empty()) return result;
    }
    return result;
}

// Limits and defaults here are plain text: a change to valueOptions() must be repeated by hand.
std::vector<std::string> usageLines() {
    return {
        "usage: gobbleton [options]",
        "  --headless        no window: an offscreen surface, silent audio, the virtual clock",
        "  --scale 1.0|0.5   the art profile: 1.0 = 1920x1080 canvas, 0.5 = 960x540 (default 1.0)",
        "  --platform NAME   the platform kind the host reports",
        "  --locale NAME     the locale the host reports (en, de, pt_BR...)",
        "  --assets DIR      the asset directory",
        "  --writable DIR    where settings and captures are written (default $XDG_DATA_HOME/gobbleton,",
        "                    else ~/.local/share/gobbleton)",
        "  --frames N        stop after N frames (0 to 1000000000000)",
        "  --script FILE     play the commands in FILE (see README)",
        "  --trace FILE      write the run's events to FILE as JSON lines",
        "  --seed N          the random seed of headless runs (default 1)",
    };
}

}  // namespace runner
