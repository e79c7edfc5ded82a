#pragma once
// A temporary sound folder with generated MP3s, a resolver over it, and a catcher of the log's audio lines.

#include <memory>
#include <string>
#include <vector>

#include "Mp3Maker.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"

namespace audiotest {

class SoundFolder {
public:
    // short.mp3: 0.5 s one-shot tone; loop.mp3: 0.3 s tone; broken.mp3: text under an MP3 name.
    SoundFolder();
    engine::AudioEngine::PathResolver resolver() const;
    std::string path(const std::string& name) const;
    std::string add(const std::string& name, const Mp3Spec& spec) const;

private:
    TempDir dir_;
};

// Collects the lines logged with the tag "audio" while it lives, and keeps them off stderr.
class AudioLogCatcher {
public:
    AudioLogCatcher();
    ~AudioLogCatcher();
    AudioLogCatcher(const AudioLogCatcher&) = delete;
    AudioLogCatcher& operator=(const AudioLogCatcher&) = delete;

    const std::vector<std::string>& lines() const { return *lines_; }
    std::size_t count() const { return lines_->size(); }

private:
    std::shared_ptr<std::vector<std::string>> lines_ = std::make_shared<std::vector<std::string>>();
    int sink_ = 0;
};

}  // namespace audiotest
