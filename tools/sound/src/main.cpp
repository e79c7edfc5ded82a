// gobbleton_sound: synthesizes the game's sound pack from the manifest.
//   gobbleton_sound --manifest tools/sound/manifest.tsv --out build/assets [--jobs N] [--stamp FILE] [FILE.mp3 ...]
// Files whose bytes would not change are left alone. Exit status 0 when every file was made.

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Generator.h"
#include "Manifest.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kTag = "sound";

// Returns 2 so that a caller can tell a bad command line from failed work, which exits with 1.
int usage() {
    engine::logTagged(engine::LogLevel::Error, kTag,
                      "usage: gobbleton_sound --manifest FILE --out DIR [--jobs N] [--stamp FILE] [FILE.mp3 ...]");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string manifestPath;
    std::string outDir;
    std::string stampPath;
    // The standard allows 0 here when the thread count is unknown; the clamp after parsing turns
    // that into one job, as it does for a --jobs value that atoi reads as 0.
    int jobs = static_cast<int>(std::thread::hardware_concurrency());
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last without its value matches none of the branches that need one and,
        // as it starts with '-', ends in usage().
        const bool hasValue = i + 1 < argc;
        if (arg == "--manifest" && hasValue) {
            manifestPath = argv[++i];
        } else if (arg == "--out" && hasValue) {
            outDir = argv[++i];
        } else if (arg == "--stamp" && hasValue) {
            stampPath = argv[++i];
        } else if (arg == "--jobs" && hasValue) {
            jobs = std::atoi(argv[++i]);
        } else if (!arg.empty() && arg[0] != '-') {
            only.push_back(arg);
        } else {
            return usage();
        }
    }
    if (manifestPath.empty() || outDir.empty()) return usage();
    if (jobs < 1) jobs = 1;

    const auto manifest = soundgen::loadManifest(manifestPath);
    if (!manifest) {
        engine::logTagged(engine::LogLevel::Error, kTag, "cannot read the manifest %s", manifestPath.c_str());
        return 1;
    }
    // Every manifest error is logged before giving up, so they can be corrected in one go, and no
    // sound is generated from a manifest that has any.
    for (const std::string& error : manifest->errors) {
        engine::logTagged(engine::LogLevel::Error, kTag, "%s: %s", manifestPath.c_str(), error.c_str());
    }
    if (!manifest->errors.empty()) return 1;

    const soundgen::PackReport report = soundgen::generatePack(*manifest, outDir, jobs, only);
    for (const std::string& error : report.errors) {
        engine::logTagged(engine::LogLevel::Error, kTag, "%s: %s", manifestPath.c_str(), error.c_str());
    }
    engine::logTagged(engine::LogLevel::Info, kTag, "%d written, %d unchanged, %zu failed, in %.2f s on %d threads",
                      report.written, report.unchanged, report.errors.size(), report.seconds, jobs);
    if (!report.errors.empty()) return 1;
    // Reached only when no file failed, so a failed run leaves the previous stamp as it was. A run
    // that changes nothing still rewrites it, with the unchanged files included in the count.
    if (!stampPath.empty()) {
        std::ofstream stamp(stampPath, std::ios::trunc);
        stamp << report.written + report.unchanged << " sounds\n";
    }
    return 0;
}
