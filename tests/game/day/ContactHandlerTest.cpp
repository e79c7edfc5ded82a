// The stage's contact handler: impact sounds (at most one per prop every 0.2 s, their volume from
// the vertical speed, the same in both art profiles, silent in an inactive activity, a basketball
// only against the floor) and the basketball's score (a ball going down through the hoop's sensor,
// in whichever order the physics library reports the pair; never one going up).

#include <cmath>
#include <set>

#include "../activities/StageFixture.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsShape.h"
#include "game/day/activities/ActivityAfterSchoolBasketball.h"
#include "game/objects/Ball.h"
#include "game/objects/PhysicsCategories.h"
#include "game/objects/Radio.h"

using namespace stagetest;
using engine::Vec2;

namespace {

class ContactHandlerTest : public StageTest {
protected:
    // The court, on, with its three balls resting on the floor.
    void startCourt(float scale = 1.0f) {
        startStage(DayType::School, scale);
        court = static_cast<ActivityAfterSchoolBasketball*>(startActivity(Activity::AfterSchoolBasketball, 4.0));
        ASSERT_NE(court, nullptr);
        ASSERT_TRUE(court->isActive());
        for (engine::Node* child : court->getChildren())
            if (child->getName() == "ball") courtBalls.push_back(static_cast<Ball*>(child));
        ASSERT_EQ(courtBalls.size(), 3u);
        // The balls bounce a while (restitution 1.5 against the floor's 0.5) before they rest.
        for (int second = 0; second < 20 && !atRest(); ++second) stepSeconds(1);
        ASSERT_TRUE(atRest());
        clearSounds();
    }
    bool atRest() const {
        for (const Ball* ball : courtBalls)
            if (ball->getPhysicsBody()->getVelocity().length() > 1) return false;
        return true;
    }

    // Drops a ball still from a height (in canvas heights above the floor) and returns the volume
    // of its first impact sound, or -1.
    float firstImpactVolume(Ball* ball, float height) {
        ball->setPosition(0.5f * W, height * H + ball->getContentSize().height / 2);
        ball->getPhysicsBody()->setVelocity({0, 0});
        stepFrames(1);
        clearSounds();
        for (int frame = 0; frame < 240; ++frame) {
            stepFrames(1);
            for (const engine::AudioEvent& e : plays())
                if (e.file.rfind("ball", 0) == 0) return e.volume;
        }
        return -1;
    }

    // The middle of the hoop's sensor, in world points.
    Vec2 sensorMiddle() const {
        const engine::Node* line = court->hoop->getChildByName("line");
        const float w = court->hoop->getContentSize().width;
        return court->hoop->convertToWorldSpace(line->getPosition() + Vec2{0.45f * w, 0});
    }

    // A body named "ball" with the basketball's masks: a circle (Chipmunk reports it before the
    // sensor segment) or a box (reported after it).
    engine::Node* addProbe(bool circle) {
        engine::Node* probe = engine::Node::create();
        probe->setName("ball");
        const float dsf = CustomGlobals::deviceScaleFactor;
        engine::PhysicsBody* body = circle ? engine::PhysicsBody::createCircle(60 * dsf, Ball::material)
                                           : engine::PhysicsBody::createBox({120 * dsf, 120 * dsf}, Ball::material);
        PhysicsCategories::apply(body, PhysicsCategories::basketball);
        probe->setPhysicsBody(body);
        court->addChild(probe);
        return probe;
    }

    // Records, for every contact with the sensor, whether the sensor came first.
    void watchSensorOrder() {
        listener = engine::PhysicsContactListener::create([this](engine::PhysicsContact& contact) {
            const engine::Node* a = contact.getNodeA();
            const engine::Node* b = contact.getNodeB();
            if (a && a->getName() == "line") sensorFirst.push_back(true);
            if (b && b->getName() == "line") sensorFirst.push_back(false);
            return true;
        });
        engine::getRunningPhysicsWorld()->addContactListener(listener.get());
    }

    ActivityAfterSchoolBasketball* court = nullptr;
    std::vector<Ball*> courtBalls;
    engine::RefPtr<engine::PhysicsContactListener> listener;
    std::vector<bool> sensorFirst;
};

TEST_F(ContactHandlerTest, APropSoundsAtMostOnceEveryFifthOfASecond) {
    startCourt();
    Radio* radio = court->radio;
    ASSERT_TRUE(stage->playSound(radio, "radio", 0.8f));
    stepSeconds(0.1);
    stage->playSound(radio, "radio", 0.8f);
    EXPECT_EQ(playCount("radio.mp3"), 1) << "0.1 s after the first sound";
    stage->playSound(courtBalls[0], "ball", 0.8f);
    EXPECT_EQ(playCountStartingWith("ball"), 1) << "another prop has its own guard";
    stepSeconds(0.2);
    stage->playSound(radio, "radio", 0.8f);
    EXPECT_EQ(playCount("radio.mp3"), 2) << "0.3 s after the first sound";
    EXPECT_NEAR(plays().front().volume, 0.8f, 1e-4);
}

TEST_F(ContactHandlerTest, ABasketballPlaysOneOfItsThreeBounces) {
    startCourt();
    std::set<std::string> files;
    for (int drop = 0; drop < 12; ++drop) {
        firstImpactVolume(courtBalls[0], 0.5f);
        for (const engine::AudioEvent& e : plays()) files.insert(e.file);
    }
    for (const std::string& file : files)
        EXPECT_TRUE(file == "ball1.mp3" || file == "ball2.mp3" || file == "ball3.mp3") << file;
    EXPECT_GE(files.size(), 2u) << "the bounce sound varies";
}

TEST_F(ContactHandlerTest, TheSameFallSoundsTheSameInBothArtProfiles) {
    std::vector<float> volumes;
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        startCourt(scale);
        const float volume = firstImpactVolume(courtBalls[0], 0.4f);
        EXPECT_GT(volume, 0.2f);
        EXPECT_LT(volume, 1.0f) << "the fall is not loud enough to be clipped";
        volumes.push_back(volume);
        TearDown();
        courtBalls.clear();
    }
    EXPECT_NEAR(volumes[0], volumes[1], 0.03f);
}

TEST_F(ContactHandlerTest, ASoftOrInactiveContactIsSilent) {
    startCourt();
    EXPECT_EQ(firstImpactVolume(courtBalls[0], 0.002f), -1) << "a ball set down gently";
    court->deactivate();
    EXPECT_EQ(firstImpactVolume(courtBalls[0], 0.5f), -1) << "an inactive court";
}

struct BasketCase {
    const char* name;
    bool circle;  // a circle comes before the sensor in Chipmunk's pair, a box after it
    bool fromAbove;
};

class BasketTest : public ContactHandlerTest, public ::testing::WithParamInterface<BasketCase> {};

TEST_P(BasketTest, OnlyABallGoingDownThroughTheSensorScores) {
    const BasketCase& c = GetParam();
    startCourt();
    watchSensorOrder();
    engine::Node* probe = addProbe(c.circle);
    const Vec2 middle = sensorMiddle();
    const float dsf = CustomGlobals::deviceScaleFactor;
    if (c.fromAbove) {
        probe->setPosition(middle + Vec2{0, 250 * dsf});
        stepFrames(1);
        probe->getPhysicsBody()->setVelocity({0, 0});
        stepSeconds(0.8);
        EXPECT_LT(probe->getPositionY(), middle.y) << "the probe fell through";
        EXPECT_EQ(court->scoreCount, 1);
        EXPECT_TRUE(playedSound("net.mp3"));
    } else {
        probe->setPosition(middle - Vec2{0, 150 * dsf});
        stepFrames(1);
        probe->getPhysicsBody()->setVelocity({0, 1400 * dsf});
        // Up to the top of its flight, through the sensor from below.
        for (int frame = 0; frame < 120 && probe->getPhysicsBody()->getVelocity().y > 0; ++frame) stepFrames(1);
        EXPECT_GT(probe->getPositionY(), middle.y + 100 * dsf) << "the probe went up through the sensor";
        EXPECT_EQ(court->scoreCount, 0);
        EXPECT_FALSE(playedSound("net.mp3"));
    }
    ASSERT_FALSE(sensorFirst.empty()) << "the sensor reported the probe";
    EXPECT_EQ(sensorFirst.front(), !c.circle) << "the pair order this case stands for";
}

INSTANTIATE_TEST_SUITE_P(PairOrders, BasketTest,
                         ::testing::Values(BasketCase{"BallFirstFromAbove", true, true},
                                           BasketCase{"SensorFirstFromAbove", false, true},
                                           BasketCase{"BallFirstFromBelow", true, false},
                                           BasketCase{"SensorFirstFromBelow", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactHandlerTest, NoScoreWhileTheCourtIsInactive) {
    startCourt();
    court->deactivate();
    engine::Node* probe = addProbe(true);
    probe->setPosition(sensorMiddle() + Vec2{0, 250});
    stepSeconds(0.8);
    EXPECT_EQ(court->scoreCount, 0);
}

}  // namespace
