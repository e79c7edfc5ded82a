#include "game/foundation/effects/SoundFade.h"

#include "engine/audio/AudioEngine.h"

SoundFade* SoundFade::create(int audioId, float duration, float toVolume, bool stopWhenDone) {
    auto* fade = new SoundFade();
    fade->initWithDuration(audioId, duration, toVolume, stopWhenDone);
    fade->autorelease();
    return fade;
}

bool SoundFade::initWithDuration(int id, float duration, float volume, bool stop) {
    // The values are kept whatever the duration check says, so the action never runs half set up.
    bool ok = engine::ActionInterval::initWithDuration(duration);
    audioId = id;
    toVolume = volume;
    stopWhenDone = stop;
    return ok;
}

void SoundFade::startWithTarget(engine::Node* target) {
    engine::ActionInterval::startWithTarget(target);
    engine::AudioEngine* audio = engine::AudioEngine::current();
    fromVolume = audio ? audio->getVolume(audioId) : 0.0f;
}

void SoundFade::update(float t) {
    if (engine::AudioEngine* audio = engine::AudioEngine::current())
        audio->setVolume(audioId, fromVolume + (toVolume - fromVolume) * t);
}

void SoundFade::stop() {
    // target_ is set only while the action runs: a fade that never started stops nothing.
    if (stopWhenDone && target_) {
        if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->stop(audioId);
    }
    engine::ActionInterval::stop();
}
