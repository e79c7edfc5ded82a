// The parts on their own: the eye's looks, lids and blinking; the mouth's frames, crumbs and teeth
// colour; the body's reaction squashes.

#include <array>

#include "MonsterFixture.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "game/monster/MonsterBody.h"
#include "game/monster/MonsterEye.h"
#include "game/monster/MonsterMouth.h"

using namespace engine;
using monstertest::MonsterTest;
using monstertest::shows;

namespace {

std::array<float, 4> uniformOf(const MonsterMouth* mouth) {
    // Reads back what the shader would receive, so tests can compare it with the teeth colour the
    // mouth keeps.
    std::array<float, 4> value{};
    mouth->getProgramState()->getUniform("color", value);
    return value;
}

}  // namespace

class PartsTest : public MonsterTest {
public:
    // Type 4 by default, which is why most eye tests expect frames named eyebulb4_N.
    MonsterEye* addEye(int type = 4) {
        MonsterEye* eye = MonsterEye::create(type, 1, {242, 95, 70}, {126, 181, 70});
        eye->setPosition(500, 500);
        scene_->addChild(eye);
        return eye;
    }
    MonsterMouth* addMouth(int type = 1) {
        MonsterMouth* mouth = MonsterMouth::create(type);
        mouth->setPosition(960, 400);
        scene_->addChild(mouth);
        return mouth;
    }
};

// --- Eyes ---------------------------------------------------------------------------------------

TEST_F(PartsTest, AnEyeIsAStencilClippedBulbWithIrisPupilAndLids) {
    MonsterEye* eye = addEye(3);
    EXPECT_EQ(eye->getContentSize(), (Size{200, 200}));
    EXPECT_FLOAT_EQ(eye->getAlphaThreshold(), 0.05f);
    EXPECT_EQ(eye->getAnchorPoint(), Vec2{});
    ASSERT_NE(eye->getStencil(), nullptr);
    EXPECT_EQ(eye->getStencil()->getParent(), nullptr) << "the stencil is not a child";
    EXPECT_TRUE(shows(static_cast<Sprite*>(eye->getStencil()), "eyebulb3_1.png"));
    // The order matters as well as the members: the lids come last, after the iris and pupil they
    // have to cover.
    EXPECT_EQ(eye->getChildren(), (std::vector<Node*>{eye->bulb, eye->iris, eye->pupil, eye->lowerLid, eye->upperLid}));
    const float h = eye->bulbSize.height;
    EXPECT_EQ(eye->lowerLid->getPosition(), (Vec2{0, -0.5f * h}));
    EXPECT_EQ(eye->upperLid->getPosition(), (Vec2{0, 0.5f * h}));
    // Five frames in 0.25 s make 0.05 s a frame, the figure behind the times in the blink test
    // below.
    EXPECT_EQ(eye->blinkAnimation->getFrames().size(), 5u);
    EXPECT_NEAR(eye->blinkAnimation->getDuration(), 0.25f, 1e-6);
    EXPECT_EQ(eye->getStencil()->getNumberOfRunningActions(), 0u) << "no blink until asked";
}

TEST_F(PartsTest, SpecialFramesAreMirroredOnlyWhenNotRestoring) {
    MonsterEye* eye = addEye();
    // With the second argument false the named frame is shown, and the last argument mirrors it.
    eye->changeFrame(true, false, "eyehappy.png", true);
    EXPECT_TRUE(shows(eye->bulb, "eyehappy.png"));
    EXPECT_TRUE(eye->bulb->isFlippedX());
    // The stencil is mirrored along with the bulb, otherwise the clipping shape would not match
    // the picture it cuts.
    EXPECT_TRUE(static_cast<Sprite*>(eye->getStencil())->isFlippedX());
    for (Node* inner : {static_cast<Node*>(eye->iris), static_cast<Node*>(eye->pupil),
                        static_cast<Node*>(eye->lowerLid), static_cast<Node*>(eye->upperLid)})
        EXPECT_FALSE(inner->isVisible());

    // The second argument now restores the normal look. The first one, true here, holds back the
    // blinking, so no tagged action may be found on the stencil.
    eye->changeFrame(true, true, "eyehappy.png", false);
    EXPECT_TRUE(shows(eye->bulb, "eyebulb4_1.png")) << "restoring ignores the frame";
    EXPECT_FALSE(eye->bulb->isFlippedX()) << "restoring never mirrors";
    EXPECT_TRUE(eye->iris->isVisible());
    EXPECT_EQ(eye->getStencil()->getActionByTag(MonsterEye::blinkActionTag), nullptr);

    // Same restore with the first argument false: this time the blink loop starts.
    eye->changeFrame(false, true, "", true);
    EXPECT_NE(eye->getStencil()->getActionByTag(MonsterEye::blinkActionTag), nullptr);
}

TEST_F(PartsTest, TheBlinkLoopAnimatesTheStencil) {
    MonsterEye* eye = addEye();
    eye->blink();
    auto* stencil = static_cast<Sprite*>(eye->getStencil());
    // The loop waits 2 s before its first blink. At 0.05 s a frame, 0.11 s into it is the third
    // frame, which shows from 0.10 to 0.15 s.
    stepSeconds(2.0 + 0.11);
    EXPECT_TRUE(shows(stencil, "eyebulb4_3.png")) << "mid-blink";
    EXPECT_TRUE(shows(eye->bulb, "eyebulb4_1.png")) << "the bulb stays";
    // Now at 2.31 s, past the 0.25 s blink, so the stencil is back on the open frame.
    stepSeconds(0.2);
    EXPECT_TRUE(shows(stencil, "eyebulb4_1.png"));
    // At 5.31 s the loop is inside its second blink. The check asks for no particular frame, just
    // for one that is not the open eye.
    stepSeconds(3.0);
    EXPECT_FALSE(shows(stencil, "eyebulb4_1.png")) << "the second blink of the cycle";
}

TEST_F(PartsTest, ClosingAndOpening) {
    MonsterEye* eye = addEye();
    // Blinking is started first so that close() has a running loop to remove.
    eye->blink();
    eye->close();
    EXPECT_TRUE(shows(eye->bulb, "eyebulb4_3.png"));
    EXPECT_FALSE(eye->iris->isVisible());
    EXPECT_FALSE(eye->pupil->isVisible());
    EXPECT_FALSE(eye->lowerLid->isVisible());
    EXPECT_EQ(eye->getStencil()->getActionByTag(MonsterEye::blinkActionTag), nullptr);
    // Six seconds reach past both blinks timed in the test above, at about 2 s and 5.3 s, so a
    // reopening tied to the loop would show here.
    stepSeconds(6);
    EXPECT_TRUE(shows(eye->bulb, "eyebulb4_3.png")) << "stays closed";

    eye->open();
    EXPECT_TRUE(shows(eye->bulb, "eyebulb4_1.png"));
    EXPECT_TRUE(eye->iris->isVisible());
    EXPECT_EQ(eye->getStencil()->getActionByTag(MonsterEye::blinkActionTag), nullptr) << "open does not blink";
}

TEST_F(PartsTest, TheLidsHalfCloseAndOpenIn0_2Seconds) {
    MonsterEye* eye = addEye();
    // Lid positions are fractions of the bulb's height, so the expected values hold for other eye
    // sizes too.
    const float h = eye->bulbSize.height;
    struct Row {
        bool upper, open;
        float y;
    };
    // The rows share one eye and run in order, each lid closing before it opens. For a bulb 100
    // high the lower lid goes to -10 and then -60, the upper lid to 10 and then 60. Open is thus a
    // tenth of the height beyond the resting place of half the height.
    for (const Row& row : {Row{false, false, -0.1f}, Row{false, true, -0.6f}, Row{true, false, 0.1f}, Row{true, true, 0.6f}}) {
        // Two separate methods move the lids: halfClose() the lower one, halfCloseEyelidTop() the
        // upper one.
        if (row.upper) eye->halfCloseEyelidTop(row.open);
        else eye->halfClose(row.open);
        // Exactly the length of the move, so a slower lid would still be short of its place.
        stepSeconds(0.2);
        Sprite* lid = row.upper ? eye->upperLid : eye->lowerLid;
        EXPECT_NEAR(lid->getPositionY(), row.y * h, 0.01f) << (row.upper ? "upper" : "lower") << " open " << row.open;
        EXPECT_TRUE(lid->isVisible());
    }
}

TEST_F(PartsTest, LoveEyesPulse) {
    MonsterEye* eye = addEye();
    eye->love(false);
    EXPECT_TRUE(shows(eye->bulb, "eyelove2.png"));
    EXPECT_FALSE(eye->bulb->isFlippedX());
    // The pulse scales the whole eye node: 1.1 at 0.2 s, and 1.0 again at 0.8 s after the next
    // step.
    stepSeconds(0.2);
    EXPECT_NEAR(eye->getScale(), 1.1f, 1e-4);
    stepSeconds(0.6);
    EXPECT_NEAR(eye->getScale(), 1.0f, 1e-4);
    // Passing true ends the look and brings back the normal bulb frame.
    eye->love(true);
    EXPECT_TRUE(shows(eye->bulb, "eyebulb4_1.png"));
}

// --- Mouth --------------------------------------------------------------------------------------

TEST_F(PartsTest, MouthFramesCarryTheTypePrefix) {
    struct Row {
        int type;
        const char* idle;
        const char* idleSmile2Last;
        const char* lickLast;
    };
    // Type 1 uses the bare frame names, types 2 and 3 put their digit in front: lol4.png,
    // 2lol4.png, 3lol4.png.
    for (const Row& row : {Row{1, "idle1.png", "lol4.png", "lick1.png"}, Row{2, "2idle1.png", "2lol4.png", "2lick1.png"},
                           Row{3, "3idle1.png", "3lol4.png", "3lick1.png"}}) {
        MonsterMouth* mouth = addMouth(row.type);
        EXPECT_EQ(mouth->idleFrameName, row.idle);
        EXPECT_TRUE(shows(mouth, row.idle));
        // Frames are compared by pointer, which works because the animation and the lookup below
        // get their frames from the same shared cache.
        auto lastFrame = [](Animation* a) { return a->getFrames().back().frame.get(); };
        EXPECT_EQ(lastFrame(mouth->idleSmile2Animation.get()), SpriteFrameCache::shared().getSpriteFrameByName(row.idleSmile2Last));
        EXPECT_EQ(lastFrame(mouth->lickAnimation.get()), SpriteFrameCache::shared().getSpriteFrameByName(row.lickLast));
        EXPECT_EQ(mouth->chompParticles.size(), 3u);
        // Taken out before the next type is added, so one mouth at a time is in the scene.
        mouth->removeFromParent();
    }
    EXPECT_FALSE(log_.contains("placeholder")) << "every mouth frame is in the pack";
}

TEST_F(PartsTest, AnimationLengths) {
    // A prefixed type is used here, so the frame counts are checked on a mouth other than the
    // default one.
    MonsterMouth* mouth = addMouth(2);
    struct Row {
        Animation* animation;
        size_t frames;
        float perFrame;
    };
    // Frames times delay give the play time: the chew lasts 5 x 0.1 = 0.5 s, the burp 9 x 0.05 =
    // 0.45 s and the disappointment 4 x 0.07 = 0.28 s. Those products are what the waits in the
    // mouth tests are built on.
    const Row rows[] = {
        {mouth->openAnimation.get(), 3, 0.05f},        {mouth->chewAnimation.get(), 5, 0.1f},
        {mouth->brushAnimation.get(), 5, 0.05f},       {mouth->shineAnimation.get(), 2, 0.05f},
        {mouth->shineEndAnimation.get(), 2, 0.05f},    {mouth->lolAnimation.get(), 6, 0.05f},
        {mouth->yawnAnimation.get(), 7, 0.05f},        {mouth->yawnEndAnimation.get(), 5, 0.05f},
        {mouth->burpAnimation.get(), 9, 0.05f},        {mouth->wowAnimation.get(), 5, 0.05f},
        {mouth->ohhAnimation.get(), 8, 0.05f},         {mouth->drinkAnimation.get(), 6, 0.05f},
        {mouth->disgustAnimation.get(), 5, 0.05f},     {mouth->disappointmentAnimation.get(), 4, 0.07f},
        {mouth->idleSmileAnimation.get(), 3, 0.05f},   {mouth->idleSmile2Animation.get(), 3, 0.05f},
        {mouth->lickAnimation.get(), 10, 0.05f},       {mouth->surpriseAnimation.get(), 6, 0.05f},
        {mouth->sleepyAnimation.get(), 4, 0.05f},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.animation->getFrames().size(), row.frames);
        EXPECT_FLOAT_EQ(row.animation->getDelayPerUnit(), row.perFrame);
    }
}

TEST_F(PartsTest, ChewingFiresTheCrumbsInRotation) {
    MonsterMouth* mouth = addMouth();
    // Before any bite the three emitters are idle and sit at the centre of the mouth.
    for (ParticleSystem* chomp : mouth->chompParticles) {
        EXPECT_EQ(chomp->getParent(), mouth);
        EXPECT_EQ(chomp->getPositionType(), ParticleSystem::PositionType::Relative);
        EXPECT_FLOAT_EQ(chomp->getGlobalZOrder(), 5);
        EXPECT_FALSE(chomp->isActive());
        EXPECT_EQ(chomp->getPosition(), (Vec2{0.5f * mouth->getContentSize().width, 0.5f * mouth->getContentSize().height}));
    }
    std::vector<int> order;
    for (int bite = 0; bite < 4; ++bite) {
        mouth->eat();
        for (int burst = 0; burst < 3; ++burst) {
            // Read before stepping, because chompIndex names the emitter to fire next and moves on
            // once it has fired.
            const int before = mouth->chompIndex;
            // The first burst comes in the frame right after eat(), the later two within 12 frames
            // of the one before.
            stepFrames(burst == 0 ? 1 : 12);
            order.push_back(before);
            EXPECT_TRUE(mouth->chompParticles[static_cast<size_t>(before)]->isActive());
        }
        // Lets the rest of the chew run out, so that the next bite begins from the idle frame.
        stepSeconds(1.6);
        EXPECT_TRUE(shows(mouth, "idle1.png")) << "the chewing ends on the idle frame";
    }
    // Three bursts a bite on three emitters: the index wraps from 2 to 0 just as a new bite
    // begins, so each bite starts on emitter 0.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2}));
}

TEST_F(PartsTest, OpeningAndClosingTheMouth) {
    MonsterMouth* mouth = addMouth();
    // The argument means closing: false opens the mouth, true plays it back.
    mouth->open(false);
    // Three frames of 0.05 s need 0.15 s, so the opening is over by now.
    stepSeconds(0.2);
    EXPECT_TRUE(shows(mouth, "eat2.png")) << "stays open";
    mouth->open(true);
    stepSeconds(0.2);
    EXPECT_TRUE(shows(mouth, "idle1.png"));

    // Closed again while still opening: back from where it got to, never through the wide frame.
    mouth->open(false);
    // Stops in the middle of the opening, on the second of its frames. The assertion below makes
    // sure of that, since the rest of the test means nothing from another starting point.
    stepFrames(4);
    ASSERT_TRUE(shows(mouth, "eat1.png"));
    mouth->open(true);
    // Stepped one frame at a time, so that even a single frame of the wide mouth would be caught.
    for (int i = 0; i < 12; ++i) {
        stepFrames(1);
        EXPECT_FALSE(shows(mouth, "eat2.png"));
    }
    EXPECT_TRUE(shows(mouth, "idle1.png"));
}

TEST_F(PartsTest, ResetStopsTheCrumbsAndShowsTheIdleFrame) {
    MonsterMouth* mouth = addMouth();
    mouth->eat();
    // Half a second in, the mouth is still chewing, so reset() has actions and crumbs to stop.
    stepSeconds(0.5);
    mouth->reset(Vec2{10, 20});
    EXPECT_EQ(mouth->getPosition(), (Vec2{10, 20}));
    EXPECT_EQ(mouth->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(shows(mouth, "idle1.png"));
    // One more frame is run before the emitters are checked, so a burst still due from the chewing
    // would be seen.
    stepFrames(1);
    for (ParticleSystem* chomp : mouth->chompParticles) {
        EXPECT_FALSE(chomp->isActive());
        EXPECT_EQ(chomp->getParticleCount(), 0u);
    }
}

TEST_F(PartsTest, SleepyWithAndWithoutAHold) {
    MonsterMouth* mouth = addMouth();
    mouth->sleepy(false);
    // Four frames of 0.05 s forwards and the same back take 0.4 s, so 0.41 s is just past the end.
    stepSeconds(0.41);
    EXPECT_TRUE(shows(mouth, "idle1.png")) << "forwards and straight back";
    mouth->sleepy(true);
    // The same moment with a hold: the forward run ended at 0.2 s, which leaves the mouth 0.21 s
    // into its 1 s on the last frame.
    stepSeconds(0.41);
    EXPECT_TRUE(shows(mouth, "sleepy3.png")) << "held for 1 s";
}

TEST_F(PartsTest, TeethDarkenPerBiteAndWhitenPerStrokeWithinTheirBounds) {
    MonsterMouth* mouth = addMouth();
    EXPECT_EQ(mouth->teethColor, (Color3B{255, 255, 255}));
    EXPECT_EQ(uniformOf(mouth), (std::array<float, 4>{1, 1, 1, 1}));
    EXPECT_NE(mouth->getProgramState()->getProgram()->getFragmentSource().find("uniform vec4 color"), std::string::npos)
        << "the teeth shader comes from teethColor.fsh";

    // Each holds the number of the bite at which its channel first reached its floor, with 0 for
    // not yet.
    int blueFloorAt = 0, greenFloorAt = 0, redFloorAt = 0;
    // 25 bites go past the slowest channel's 19, so the floors are also shown to hold under
    // further bites.
    for (int bite = 1; bite <= 25; ++bite) {
        mouth->darkenTeeth();
        if (!blueFloorAt && mouth->teethColor.b == 108) blueFloorAt = bite;
        if (!greenFloorAt && mouth->teethColor.g == 155) greenFloorAt = bite;
        if (!redFloorAt && mouth->teethColor.r == 162) redFloorAt = bite;
        // One bite takes 5 from red, 10 from green and 20 from blue.
        if (bite == 1) {
            EXPECT_EQ(mouth->teethColor, (Color3B{250, 245, 235}));
        }
    }
    // Blue has 147 to lose at 20 a bite. Seven bites leave 115, and the eighth would give 95 but
    // stops at 108. Green loses its 100 in exactly 10 bites, and red its 93 at 5 a bite in 19.
    EXPECT_EQ(blueFloorAt, 8);
    EXPECT_EQ(greenFloorAt, 10);
    EXPECT_EQ(redFloorAt, 19);
    EXPECT_EQ(mouth->teethColor, (Color3B{162, 155, 108}));
    // The shader gets each channel divided by 255 and an alpha of 1, so the uniform has to follow
    // the stored colour.
    const std::array<float, 4> dark = uniformOf(mouth);
    EXPECT_FLOAT_EQ(dark[0], 162 / 255.0f);
    EXPECT_FLOAT_EQ(dark[1], 155 / 255.0f);
    EXPECT_FLOAT_EQ(dark[2], 108 / 255.0f);
    EXPECT_FLOAT_EQ(dark[3], 1);

    int strokes = 0;
    // The limit of 200 ends the loop even if a channel never got back to 255.
    while (mouth->teethColor != Color3B{255, 255, 255} && strokes < 200) {
        mouth->brightenTeeth();
        ++strokes;
    }
    // Blue has the longest way back, 147. At 2 a stroke that is 73.5, so the 74th stroke finishes
    // it and has to stop at 255.
    EXPECT_EQ(strokes, 74) << "from the darkest teeth 74 strokes bring every channel to 255";
    // One stroke more on white teeth: a channel must stay at 255 and not wrap round to a small
    // value.
    mouth->brightenTeeth();
    EXPECT_EQ(mouth->teethColor, (Color3B{255, 255, 255}));
    EXPECT_EQ(uniformOf(mouth), (std::array<float, 4>{1, 1, 1, 1}));
}

TEST_F(PartsTest, EveryMouthHasItsOwnTeethColourOnOneShaderProgram) {
    MonsterMouth* a = addMouth(1);
    MonsterMouth* b = addMouth(2);
    // Darkening one mouth must leave the other's uniform white. That needs a program state for
    // each mouth, while the program itself is shared.
    a->darkenTeeth();
    EXPECT_EQ(uniformOf(b), (std::array<float, 4>{1, 1, 1, 1}));
    EXPECT_NE(a->getProgramState(), b->getProgramState());
    EXPECT_EQ(a->getProgramState()->getProgram(), b->getProgramState()->getProgram());
}

// --- Body ---------------------------------------------------------------------------------------

TEST_F(PartsTest, BodySquashesOfTheReactions) {
    MonsterBody* body = MonsterBody::create(1, {126, 181, 70});
    scene_->addChild(body);
    struct Row {
        const char* reaction;
        void (MonsterBody::*run)();
        double peakAt;
        Vec2 peak;
        double length;
    };
    // Four reactions stretch the body, narrower and taller, while squeezeEyes flattens it. The
    // peak is the scale at peakAt, and the length is when the last action ends; both count in
    // seconds from the start.
    const Row rows[] = {
        {"eat", &MonsterBody::eat, 0.3, {0.95f, 1.05f}, 1.8},
        {"yawn", &MonsterBody::yawn, 0.3, {0.95f, 1.05f}, 1.6},
        {"lol", &MonsterBody::lol, 0.3, {0.95f, 1.05f}, 1.2},
        {"wow", &MonsterBody::wow, 0.3, {0.9f, 1.1f}, 1.6},
        {"squeezeEyes", &MonsterBody::squeezeEyes, 0.25, {1.05f, 0.95f}, 0.5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reaction);
        // Puts the body back at rest, so that one row's scale does not carry over into the next.
        body->reset();
        (body->*row.run)();
        stepSeconds(row.peakAt);
        EXPECT_NEAR(body->getScaleX(), row.peak.x, 1e-4);
        EXPECT_NEAR(body->getScaleY(), row.peak.y, 1e-4);
        // Stops 0.05 s before the end, where an action must still run, and the next step goes 0.01
        // s past it. For eat that is 1.75 s and 1.81 s around a length of 1.8 s.
        stepSeconds(row.length - row.peakAt - 0.05);
        EXPECT_GT(body->getNumberOfRunningActions(), 0u);
        stepSeconds(0.06);
        EXPECT_EQ(body->getNumberOfRunningActions(), 0u);
        EXPECT_NEAR(body->getScaleY(), 1, 1e-4);
    }
}

TEST_F(PartsTest, ALaughCancelsTheReturnToRest) {
    MonsterBody* body = MonsterBody::create(1, {126, 181, 70});
    scene_->addChild(body);
    // A scale away from 1 gives resetPosition() a way to go. Its action and the laugh both drive
    // the scale, so the laugh has to remove it or the two would fight.
    body->setScale(0.9f, 1.1f);
    body->resetPosition();
    body->lol();
    EXPECT_EQ(body->getActionByTag(MonsterBody::resetActionTag), nullptr);
    body->drink(false);
    // Passing true stops the drinking, which must take the tagged reaction off the body.
    body->drink(true);
    EXPECT_EQ(body->getActionByTag(MonsterBody::reactionActionTag), nullptr);
}
