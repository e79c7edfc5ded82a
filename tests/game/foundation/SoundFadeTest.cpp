// The sound fade: the volume moves from where it was to the target; with stopWhenDone the sound
// is stopped at the end, or where it got to when the fade is removed early.

#include "FoundationFixture.h"

#include "engine/audio/AudioState.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/foundation/effects/SoundFade.h"

using namespace foundationtest;
using engine::AudioState;

namespace {

// A fade is an action, so it needs a node in the running scene to carry it; the carrier has no
// other part in the sound. Each test starts from a loop playing at 0.7, steps frames, and reads
// the result from the audio engine or from the events it recorded.
class SoundFadeTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        startApp(std::make_unique<engine::NullHost>());
        auto* scene = engine::Scene::create();
        carrier = engine::Node::create();
        scene->addChild(carrier);
        app->getDirector().runWithScene(scene);
        music = app->getAudio().play("bg.mp3", true, 0.7f);
        ASSERT_NE(music, engine::AudioEngine::InvalidId);
    }
    void frames(int count) {
        // The fades count 60 of these frames as one second, so 30 frames are half of a fade of
        // 1.0.
        for (int i = 0; i < count; ++i) app->stepFrame();
    }
    engine::AudioEngine& audio() { return app->getAudio(); }

    engine::Node* carrier = nullptr;
    int music = -1;
};

TEST_F(SoundFadeTest, FadeToSilenceEndsWithTheSoundStopped) {
    carrier->runAction(SoundFade::create(music, 1.0f, 0.0f, true));
    frames(30);
    // Halfway from 0.7 to 0 is 0.35. One frame moves the volume by about 0.012, so the tolerance
    // allows for being a frame off.
    EXPECT_NEAR(audio().getVolume(music), 0.35f, 0.02f);
    EXPECT_EQ(audio().getState(music), AudioState::Playing);
    frames(30);
    // A stopped sound's id is no longer known to the engine, which then reports Error for it.
    EXPECT_EQ(audio().getState(music), AudioState::Error) << "stopped at the end";
    EXPECT_EQ(eventsOf(engine::AudioEventKind::Stop).size(), 1u);
}

TEST_F(SoundFadeTest, RemovedHalfwayItStopsTheSoundAtTheVolumeReached) {
    carrier->runAction(SoundFade::create(music, 1.0f, 0.0f, true));
    frames(30);
    carrier->stopAllActions();
    EXPECT_EQ(audio().getState(music), AudioState::Error);
    // The stopped sound can no longer be asked for its volume, so the last recorded Volume event
    // tells where the fade had got to.
    auto volumes = eventsOf(engine::AudioEventKind::Volume);
    ASSERT_FALSE(volumes.empty());
    EXPECT_NEAR(volumes.back().volume, 0.35f, 0.02f);
}

TEST_F(SoundFadeTest, FadeWithoutStopKeepsTheSoundAtItsTarget) {
    carrier->runAction(SoundFade::create(music, 1.0f, 0.2f, false));
    // Half a second longer than the fade, to show that the target also holds after the end.
    frames(90);
    EXPECT_EQ(audio().getState(music), AudioState::Playing);
    EXPECT_FLOAT_EQ(audio().getVolume(music), 0.2f);
}

TEST_F(SoundFadeTest, FadeToTheVolumeItHasKeepsItConstant) {
    carrier->runAction(SoundFade::create(music, 1.0f, 0.7f, false));
    frames(70);
    // This loop passes when no event was recorded, so the final volume is checked separately
    // below.
    for (const auto& event : eventsOf(engine::AudioEventKind::Volume)) EXPECT_FLOAT_EQ(event.volume, 0.7f);
    EXPECT_FLOAT_EQ(audio().getVolume(music), 0.7f);
}

TEST_F(SoundFadeTest, FadeOfAnUnknownIdChangesNothing) {
    carrier->runAction(SoundFade::create(engine::AudioEngine::InvalidId, 0.5f, 0.0f, true));
    carrier->runAction(SoundFade::create(12345, 0.5f, 0.0f, true));
    // Runs past the 30 frames of both fades, so the stop asked for at their end is covered too; it
    // must not hit the real music.
    frames(40);
    EXPECT_EQ(audio().getState(music), AudioState::Playing);
    EXPECT_FLOAT_EQ(audio().getVolume(music), 0.7f);
}

}  // namespace
