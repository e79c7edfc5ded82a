/*
 * Writes the generated sounds to a temporary folder, turns names into paths there, and gathers the
 * engine's audio log lines while a test runs.
 */
#include "AudioFixture.h"

#include <filesystem>

namespace audiotest {

SoundFolder::SoundFolder() {
    add("short.mp3", {44100, 2, 128, 0.5, true});
    add("loop.mp3", {44100, 1, 64, 0.3, true});
    dir_.write("broken.mp3", std::string("ID3 but nothing after it, and no frames at all\n"));
}

std::string SoundFolder::add(const std::string& name, const Mp3Spec& spec) const {
    return dir_.write(name, makeMp3(spec));
}

std::string SoundFolder::path(const std::string& name) const { return (dir_.path() / name).string(); }

engine::AudioEngine::PathResolver SoundFolder::resolver() const {
    // Copied into the lambda, so the resolver does not refer back to the SoundFolder. A missing
    // file resolves to an empty path.
    const std::filesystem::path root = dir_.path();
    return [root](const std::string& name) {
        const std::filesystem::path file = root / name;
        return std::filesystem::exists(file) ? file.string() : std::string();
    };
}

AudioLogCatcher::AudioLogCatcher() {
    engine::setLogToStderr(false);
    // The sink shares ownership of the list instead of pointing at the catcher.
    sink_ = engine::addLogSink([lines = lines_](engine::LogLevel, std::string_view tag, std::string_view text) {
        if (tag == "audio") lines->emplace_back(text);
    });
}

AudioLogCatcher::~AudioLogCatcher() {
    engine::removeLogSink(sink_);
    engine::setLogToStderr(true);
}

}  // namespace audiotest
