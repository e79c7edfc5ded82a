// Sheep shearing: the props sliding in from below, shaving moves counted over the wool, the
// wool's looks, the sound started and stopped only by the razor, the bleat after a full shave and
// the next sheep.

#include "StageFixture.h"

#include "engine/audio/AudioEngine.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteFrame.h"
#include "game/day/activities/ActivityFarmSheep.h"
#include "game/objects/Razor.h"
#include "game/objects/Sheep.h"

using namespace stagetest;
using engine::Vec2;

namespace {

class SheepTest : public StageTest {
protected:
    void SetUp() override { start(1.0f); }
    void start(float scale, bool withView = false) {
        startFarm(Activity::FarmSheep, scale, withView);
        shearing = static_cast<ActivityFarmSheep*>(activity);
        stepSeconds(1.5);  // the slide, and the razor settles on the table
        app->getAudio().setObserver([this](const engine::AudioEvent& event) {
            audio.push_back(event);
            if (event.kind == engine::AudioEventKind::Stop) stopped.push_back(event.id);
        });
    }
    std::string frameOf(const engine::Sprite* sprite) const { return sprite->getSpriteFrame()->getName(); }
    Vec2 woolCentre() const { return worldOf(shearing->sheep->hair); }

    // Grabs the razor and rubs it over the wool with `moves` moves, then (optionally) lets go.
    void shave(int moves, bool release = true) {
        const Vec2 grip = worldOf(shearing->razor);
        touchBegan(grip);
        stepFrames(1);
        const Vec2 wool = woolCentre();
        for (int k = 0; k < moves; ++k) {
            touchMoved(wool + Vec2{static_cast<float>(k % 2 ? 40 : -40), 0});
            stepFrames(1);
        }
        if (release) {
            touchEnded(wool);
            stepFrames(1);
        }
    }
    ActivityFarmSheep* shearing = nullptr;
    std::vector<int> stopped;
};

TEST_F(SheepTest, ThePropsSlideInFromBelowAndTheRazorFallsAfterItsSlide) {
    EXPECT_NEAR(shearing->table->getPositionY(), 0, 0.5f);
    EXPECT_NEAR(shearing->sheep->getPositionY(), 0.1f * H, 0.5f);
    EXPECT_TRUE(shearing->razor->getPhysicsBody()->isEnabled());
    EXPECT_LT(shearing->razor->getPositionY(), 0.5f * H);
    EXPECT_GT(shearing->razor->getPositionY(), 0);
    EXPECT_EQ(shearing->sheep->state, 0);
    EXPECT_TRUE(shearing->isActive());
}

TEST_F(SheepTest, MovesOverTheWoolShaveItInTwoSteps) {
    Sheep* sheep = shearing->sheep;
    Razor* razor = shearing->razor;
    shave(9, false);
    EXPECT_EQ(razor->strokeCount, 9);
    EXPECT_EQ(sheep->state, 1);
    EXPECT_EQ(frameOf(sheep), "sheepshaving_sheep2.png");
    EXPECT_NE(frameOf(sheep->hair), "sheepshaving_hair3_2.png");
    EXPECT_TRUE(razor->hairParticles->isActive());
    EXPECT_EQ(playCount("Shaving_sheep.mp3"), 1);  // not restarted while it plays

    touchMoved(woolCentre());
    stepFrames(1);
    EXPECT_EQ(frameOf(sheep->hair), "sheepshaving_hair3_2.png");  // the tenth move

    // Let go before the shave is done: particles and sound stop, the look stays.
    const int shaveId = razor->shaveAudioId;
    touchEnded(woolCentre());
    stepFrames(1);
    EXPECT_FALSE(razor->hairParticles->isActive());
    EXPECT_NE(std::find(stopped.begin(), stopped.end(), shaveId), stopped.end());
    EXPECT_EQ(sheep->state, 1);
    EXPECT_FALSE(razor->isShaved);
}

TEST_F(SheepTest, AFullShaveThenTheReleaseBleatsShinesAndBringsANewSheep) {
    Sheep* sheep = shearing->sheep;
    Razor* razor = shearing->razor;
    shave(30);
    EXPECT_FALSE(razor->isShaved);  // 30 moves are not enough
    EXPECT_EQ(playCount("Sheep_bleat_01.mp3") + playCount("Sheep_bleat_02.mp3"), 0);
    shave(1);
    EXPECT_TRUE(razor->isShaved);
    EXPECT_EQ(playCount("Sheep_bleat_01.mp3") + playCount("Sheep_bleat_02.mp3"), 1);
    EXPECT_EQ(sheep->state, 2);
    EXPECT_EQ(frameOf(sheep), "sheepshaving_sheep3.png");
    EXPECT_TRUE(sheep->shine->isActive());
    EXPECT_EQ(razor->strokeCount, 0);

    // While the shaved sheep waits, the razor shaves nothing and a release brings no second bleat.
    shave(5);
    EXPECT_EQ(razor->strokeCount, 0);
    EXPECT_EQ(playCount("Sheep_bleat_01.mp3") + playCount("Sheep_bleat_02.mp3"), 1);

    stepSeconds(3.0);
    EXPECT_LT(sheep->getPositionY(), 0.1f * H);  // sinking
    stepSeconds(1.0);
    EXPECT_EQ(sheep->state, 0);
    EXPECT_EQ(frameOf(sheep), "sheepshaving_sheep1.png");
    EXPECT_EQ(sheep->hair->getOpacity(), 255);
    EXPECT_FALSE(razor->isShaved);
    EXPECT_NEAR(sheep->getPositionY(), 0.1f * H, 1.0f);
}

TEST_F(SheepTest, TheRazorStopsOnlyTheSoundItStarted) {
    // Let go without ever shaving: no sound of the razor's exists, and nothing is stopped.
    auto& audio = app->getAudio();
    const int other = audio.play("button.mp3");
    ASSERT_GE(other, 0);
    const Vec2 grip = worldOf(shearing->razor);
    touchBegan(grip);
    stepFrames(1);
    touchEnded(grip);
    stepFrames(1);
    EXPECT_TRUE(stopped.empty());
    EXPECT_EQ(shearing->razor->shaveAudioId, engine::AudioEngine::InvalidId);
    shearing->reset();
    EXPECT_TRUE(stopped.empty());
}

TEST_F(SheepTest, LeavingDuringTheReplacementStillBringsBackAWoollySheep) {
    shave(31);
    stepSeconds(1.0);
    stage->direction = 1;
    shearing->turnOff();
    shearing->reset();
    EXPECT_EQ(shearing->sheep->state, 0);
    EXPECT_EQ(shearing->razor->strokeCount, 0);
    EXPECT_FALSE(shearing->razor->isShaved);
    EXPECT_FALSE(shearing->razor->getPhysicsBody()->isEnabled());
    EXPECT_NEAR(shearing->razor->getPositionY(), -0.5f * H, 0.5f);
    stepSeconds(4.0);
    EXPECT_EQ(shearing->sheep->state, 0);  // no replacement left running
    EXPECT_NEAR(shearing->sheep->getPositionY(), -0.5f * H, 0.5f);
}

TEST_F(SheepTest, AHalfShavedSheepInBothProfiles) {
    for (float scale : {1.0f, 0.5f}) {
        TearDown();
        start(scale, true);
        addSky();
        shave(15, false);
        touchMoved(woolCentre() + Vec2{0, -0.05f * H});
        stepFrames(40);  // the razor reaches the finger on the wool
        EXPECT_TRUE(shoot(scale == 1.0f ? "sheep_half_shaved" : "sheep_half_shaved_sd")) << lastShot;
        touchEnded(woolCentre());
        EXPECT_FALSE(log.contains("placeholder"));
    }
}

}  // namespace
