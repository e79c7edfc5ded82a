#pragma once
// The runner's command line:
//
//   gobbleton [--headless] [--scale 1.0|0.5] [--platform NAME] [--locale NAME] [--assets DIR]
//             [--writable DIR] [--frames N] [--script FILE] [--trace FILE] [--seed N]
//
// "--name value" and "--name=value" are both accepted. --help prints the usage on standard output.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace runner {

struct Options {
    bool headless = false;
    float scale = 1.0f;
    std::optional<std::string> platform;
    std::optional<std::string> locale;
    std::string assets;    // empty: the default asset directory
    std::string writable;  // empty: the default writable directory
    std::optional<int64_t> frames;
    std::string script;
    std::string trace;
    uint32_t seed = 1;
    bool help = false;
};

struct ParseResult {
    Options options;
    // Empty when the arguments are good; otherwise what is wrong with them.
    std::string error;
};

ParseResult parseCommandLine(const std::vector<std::string>& arguments);

// The usage text, one line per element.
std::vector<std::string> usageLines();

}  // namespace runner
