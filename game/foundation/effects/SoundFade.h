#pragma once
// Moves the volume of one playing sound from the volume it has when the action starts to a target
// over the duration, and can stop the sound when the action stops (at its end or when it is
// removed early). The node the action runs on only carries it. An unknown or finished audio id
// changes nothing: the audio engine ignores it.

#include "engine/actions/Action.h"

class SoundFade : public engine::ActionInterval {
public:
    static SoundFade* create(int audioId, float duration, float toVolume, bool stopWhenDone);
    bool initWithDuration(int audioId, float duration, float toVolume, bool stopWhenDone);

    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    void stop() override;

    int audioId = -1;
    float toVolume = 0;
    float fromVolume = 0;
    bool stopWhenDone = false;

protected:
    SoundFade() = default;
};
