// Basketball: the balls drop one by one and come to rest; a ball dropped through the hoop scores
// once (net, board, monster); the score stops at 999; leaving the court stops the radio's beat and
// gives the day's music back; reset puts balls and radio back.

#include <vector>

#include "StageFixture.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/render/Label.h"
#include "game/day/activities/ActivityAfterSchoolBasketball.h"
#include "game/objects/Ball.h"
#include "game/objects/Radio.h"

using namespace stagetest;
using engine::Vec2;

namespace {

class BasketballTest : public StageTest {
protected:
    // Call it once per test: `balls` is only appended to, so a second call would leave the earlier
    // pointers in front. The balls are picked by their node name, and the cast is unchecked, so
    // the name "ball" must stay reserved for `Ball` objects. Their order is the order of the
    // court's children, which the tests rely on when they index 0 to 2.
    ActivityAfterSchoolBasketball* startCourt(bool withView = false, double settle = 0.0) {
        startStage(DayType::School, 1.0f, withView);
        court = static_cast<ActivityAfterSchoolBasketball*>(startActivity(Activity::AfterSchoolBasketball, settle));
        for (engine::Node* child : court->getChildren())
            if (child->getName() == "ball") balls.push_back(static_cast<Ball*>(child));
        return court;
    }
    // The line's position is in the hoop's own space, so the shift of 0.45 of the hoop's width is
    // added there, before the conversion to world space.
    Vec2 sensorMiddle() const {
        const engine::Node* line = court->hoop->getChildByName("line");
        const float w = court->hoop->getContentSize().width;
        return court->hoop->convertToWorldSpace(line->getPosition() + Vec2{0.45f * w, 0});
    }
    // Drops the ball still from above the hoop.
    void dropThroughHoop(Ball* ball) {
        ball->getPhysicsBody()->setEnabled(true);
        ball->setPosition(sensorMiddle() + Vec2{0, 300});
        stepFrames(1);
        // The speeds are cleared after the frame, not before it, so that whatever the ball carried
        // or gained during that frame is wiped as well and the fall starts from rest, 300 points
        // above the sensor.
        ball->getPhysicsBody()->setVelocity({0, 0});
        ball->getPhysicsBody()->setAngularVelocity(0);
    }
    ActivityAfterSchoolBasketball* court = nullptr;
    std::vector<Ball*> balls;
};

TEST_F(BasketballTest, TheBallsDropOneByOneAndTheCourtComesOnAfterASecond) {
    ASSERT_NE(startCourt(), nullptr);
    ASSERT_EQ(balls.size(), 3u);
    EXPECT_FALSE(court->isActive());
    stepSeconds(1.02);
    EXPECT_TRUE(court->isActive());
    // -1 marks a ball not yet seen enabled, so only the first sighting is kept. The check comes
    // before the step, which makes frame 0 stand for 1.02 s: a ball enabled at 1.2 s is noticed at
    // frame 11, as 1.02 + 11 / 60 = 1.203. The tolerance of 0.05 s is three frames.
    std::vector<double> enabledAt(3, -1);
    for (int frame = 0; frame < 120; ++frame) {
        for (size_t k = 0; k < 3; ++k)
            if (enabledAt[k] < 0 && balls[k]->getPhysicsBody()->isEnabled()) enabledAt[k] = 1.02 + frame / 60.0;
        stepFrames(1);
    }
    EXPECT_NEAR(enabledAt[0], 1.2, 0.05);
    EXPECT_NEAR(enabledAt[1], 1.4, 0.05);
    EXPECT_NEAR(enabledAt[2], 1.6, 0.05);
    EXPECT_NEAR(court->radio->getPositionY(), -10, 3) << "the radio stands on the floor, its body raised 10 points";

    // Restitution 1.5 against the floor's 0.5: the balls bounce a while and come to rest.
    stepSeconds(12);
    for (const Ball* ball : balls) {
        EXPECT_LT(ball->getPhysicsBody()->getVelocity().length(), 1);
        // A resting ball's centre is expected at half its picture's width, less `radiusInset`,
        // above a floor at height 0.
        EXPECT_NEAR(ball->getPositionY(), ball->getContentSize().width / 2 - Ball::radiusInset, 2) << "on the floor";
    }
}

TEST_F(BasketballTest, ABallThroughTheHoopScoresOnce) {
    startCourt(false, 2.0);
    dropThroughHoop(balls[0]);
    // Stops on the very frame the score changes, because the shaking is checked while its action
    // still runs. The limit of 90 frames, 1.5 s, keeps a miss from looping forever.
    for (int frame = 0; frame < 90 && court->scoreCount == 0; ++frame) stepFrames(1);
    EXPECT_EQ(court->net->getNumberOfRunningActions(), 1u) << "the net shakes";
    // More time for the ball to fall clear of the hoop, so a second count on the way out would
    // show up as a score of 2.
    stepSeconds(1.5);
    EXPECT_EQ(court->scoreCount, 1);
    EXPECT_EQ(court->scoreLabel->getString(), "1");
    EXPECT_EQ(playCount("net.mp3"), 1);
    EXPECT_EQ(playCountStartingWith("laugh") + playCount("surprise02.mp3") + playCountStartingWith("uh"), 1)
        << "the monster cheers: a laugh, a wow or an ohh";
}

TEST_F(BasketballTest, TheScoreStopsAt999) {
    startCourt(false, 2.0);
    court->scoreCount = 998;
    // The first call goes from 998 to 999, the second must leave it there.
    court->score();
    court->score();
    EXPECT_EQ(court->scoreCount, 999);
    EXPECT_EQ(court->scoreLabel->getString(), "999");
}

TEST_F(BasketballTest, ABallLeavingTheCourtAtASideComesBackFromAbove) {
    startCourt(false, 2.0);
    Ball* ball = balls[0];
    // At -0.6 of its width the ball's right edge is 0.1 of a width beyond the left side (0.5 -
    // 0.6), so it is wholly out of the court.
    ball->setPosition(-0.6f * ball->getContentSize().width, 0.3f * H);
    stepFrames(2);
    EXPECT_EQ(ball->getNumberOfRunningActions(), 1u);
    stepSeconds(1.0);
    EXPECT_NEAR(ball->getPositionX(), 0.5f * W, 2) << "above the middle";
    EXPECT_GT(ball->getPositionY(), H);
    stepSeconds(2.0);
    EXPECT_LT(ball->getPositionY(), H) << "falling back in";
}

TEST_F(BasketballTest, LeavingTheCourtStopsTheBeatAndGivesTheMusicBack) {
    CustomGlobals::isMusicOn = true;
    startCourt(false, 2.0);
    CustomGlobals::isMusicOn = true;
    // A real track has to be playing under `musicId`, since the test reads its volume: 0 while the
    // radio plays, `musicVolume` again once the court is left.
    CustomGlobals::musicId = app->getAudio().play("school.mp3", true, CustomGlobals::musicVolume);
    Radio* radio = court->radio;
    tap(worldOf(radio) + Vec2{0, 40});
    ASSERT_TRUE(radio->isPlaying);
    EXPECT_FLOAT_EQ(app->getAudio().getVolume(CustomGlobals::musicId), 0);

    court->deactivate();
    court->turnOff();
    EXPECT_FALSE(radio->isPlaying);
    EXPECT_EQ(radio->beatAudioId, engine::AudioEngine::InvalidId);
    EXPECT_NEAR(app->getAudio().getVolume(CustomGlobals::musicId), CustomGlobals::musicVolume, 1e-4);

    court->reset();
    EXPECT_FALSE(radio->getPhysicsBody()->isEnabled());
    EXPECT_FLOAT_EQ(radio->getPositionY(), -0.6f * H);
    for (int c = 0; c < 3; ++c) {
        EXPECT_FALSE(balls[static_cast<size_t>(c)]->getPhysicsBody()->isEnabled());
        // The balls wait side by side at 0.5, 0.7 and 0.9 of the width, half a screen height above
        // the top edge.
        EXPECT_FLOAT_EQ(balls[static_cast<size_t>(c)]->getPositionX(), 0.5f * W + 0.2f * W * static_cast<float>(c));
        EXPECT_FLOAT_EQ(balls[static_cast<size_t>(c)]->getPositionY(), 1.5f * H);
    }
    EXPECT_EQ(court->scoreCount, 0);

    // Back on the court, one tap starts the beat again.
    court->prepare();
    court->turnOn();
    // Waits past the second the court needs to come on before the radio is tapped.
    stepSeconds(1.2);
    tap(worldOf(radio) + Vec2{0, 40});
    EXPECT_TRUE(radio->isPlaying);
}

TEST_F(BasketballTest, TheRimFollowsTheArtProfileLikeTheHoop) {
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        startStage(DayType::School, scale);
        auto* basket = static_cast<ActivityAfterSchoolBasketball*>(stage->activityOfType(Activity::AfterSchoolBasketball));
        // The activity is only loaded, not started: that is enough to build the hoop and its body.
        basket->load();
        const engine::PhysicsShape* rim = basket->hoop->getPhysicsBody()->getFirstShape();
        ASSERT_NE(rim, nullptr);
        // The radius is 30 at full scale and 15 at half scale, while its ratio to the hoop's width
        // stays at 30 / 768, about 0.039.
        EXPECT_FLOAT_EQ(rim->getRadius(), 30 * scale);
        EXPECT_NEAR(rim->getRadius() / basket->hoop->getContentSize().width, 30.0f / 768, 1e-3)
            << "the same size against the hoop's picture";
        // Ends this pass's stage by hand so the next scale starts from a new one. The test
        // framework calls `TearDown` once more after the body, so it has to bear being called on a
        // stage already taken down.
        TearDown();
    }
}

TEST_F(BasketballTest, ShotOfABallInTheHoop) {
    startCourt(true, 2.0);
    dropThroughHoop(balls[1]);
    // Runs until the ball is 20 points below the sensor's middle, so the picture catches it inside
    // the net and the score has already been counted.
    for (int frame = 0; frame < 90 && balls[1]->getPositionY() > sensorMiddle().y - 20; ++frame) stepFrames(1);
    shoot("basketball_in_hoop", court);
    EXPECT_EQ(court->scoreCount, 1);
}

}  // namespace
