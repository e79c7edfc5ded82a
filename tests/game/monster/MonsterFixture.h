#pragma once
// Monster tests: the headless director (the harness) with the generated asset pack's monster atlases
// loaded, the virtual audio backend recording what plays, and a scripted platform random source
// where a test needs exact draws. Canvas 1920 x 1080 at scale factor 1.0 unless a test changes it.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioEvent.h"
#include "engine/base/Geometry.h"
#include "engine/render/Sprite.h"
#include "game/monster/Monster.h"
#include "game/monster/MonsterDefinition.h"
#include "support/CapturedLog.h"
#include "support/Harness.h"

namespace monstertest {

// A definition with the given parts and the colours of table entries 2 (body), 3 (horns), 1 (iris).
MonsterDefinition ordinary(int body, int eyeType, bool fourEyes, int mouth = 1);

// The asset pack's directory (GOBBLETON_ASSETS).
std::string assetDirectory();

// Whether the sprite shows the atlas frame of that name (false for a frame the atlases lack).
bool shows(const engine::Sprite* sprite, const std::string& frame);

class MonsterTest : public testsupport::EngineTest {
public:
    void SetUp() override;
    void TearDown() override;

    // A monster in the running scene at the stage's place (0.5 W, 0.6 H).
    Monster* addMonster(const MonsterDefinition& definition);
    // A plain prop the monster can follow, in the running scene.
    engine::Sprite* prop(engine::Vec2 where, const std::string& name = "");
    // Draws come from this list, in order (then the last value again and again).
    void scriptRandom(std::vector<uint32_t> values);

    // Files played (in order) since the start or the last clearSounds().
    std::vector<std::string> soundsPlayed() const;
    // Whether a file was played, and whether one is still playing now.
    bool played(const std::string& file) const;
    bool playing(const std::string& file) const;
    void clearSounds() { events_.clear(); }
    const std::vector<engine::AudioEvent>& audioEvents() const { return events_; }

    testsupport::CapturedLog log_;
    engine::Scene* scene_ = nullptr;
    std::unique_ptr<engine::AudioEngine> audio_;
    std::vector<engine::AudioEvent> events_;
    int audioObserver_ = 0;
};

}  // namespace monstertest
