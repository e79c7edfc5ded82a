// Brushing teeth on the real stage: its life cycle, the teeth brushed back to white with foam and
// the brushing sound, the strokes that do not count, the ducks that disgust the monster, the
// dispenser's bubbles and the clock, and the same activity in the evening.

#include "StageFixture.h"

#include <functional>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/render/ParticleSystem.h"
#include "game/day/activities/ActivityBrushTeeth.h"
#include "game/objects/Blanket.h"
#include "game/objects/Clock.h"
#include "game/objects/Curtain.h"
#include "game/objects/Dispenser.h"
#include "game/objects/DispenserBubble.h"
#include "game/objects/PhysicsCategories.h"
#include "game/objects/RubberDuck.h"
#include "game/objects/ToothBrush.h"

using namespace stagetest;
using engine::Vec2;

namespace {

// The lowest value of each channel that eating can reach, so brushing from here is the longest way
// back to white.
constexpr engine::Color3B darkest{162, 155, 108};
constexpr engine::Color3B white{255, 255, 255};

// The fixture loads one brushing activity, in the morning by default or at any index through
// enter(), and keeps pointers to it and its brush. Tests call play(), carry the brush with
// takeBrushTo(), then make strokes with rub(). The last two share `finger`, so that a test can
// release the touch where it really is.
class ActivityBrushTeethTest : public StageTest {
protected:
    void SetUp() override { enter(2, DayType::School); }

    void enter(int index, DayType day, float scale = 1.0f) {
        startMorning(index, day, scale, false);
        bathroom = activityOf<ActivityBrushTeeth>(Kind::BrushTeeth);
        ASSERT_EQ(current(), bathroom);
        brush = bathroom->toothBrush;
    }

    // Waits until the slide up is over and the activity active, then half a second more for the
    // props to settle on the counter.
    void play() {
        turnOnCurrent();
        stepSeconds(0.6);
        ASSERT_TRUE(bathroom->isActive());
        stepSeconds(0.5);
    }

    // Where the finger takes hold of the brush: its body's centre (the box lies 50 x dsf below the
    // picture's centre).
    Vec2 brushGrip() const { return centreOf(brush) - Vec2{0, 25 * dsf}; }
    // Fractions of the stroke area, where 0 to 1 is inside. The area is read on each call and so
    // follows an activity that has been moved. For example, fy = 2.5 lies one and a half area
    // heights above its top.
    Vec2 areaPoint(float fx, float fy) const {
        const engine::Rect a = brush->strokeArea();
        return Vec2{a.origin.x + fx * a.size.width, a.origin.y + fy * a.size.height};
    }

    // Takes the brush and carries it to a point, frame by frame so that it follows the finger:
    // quickly to 150 points below the point (clear of the mouth), then up in moves too short to be
    // strokes.
    void takeBrushTo(Vec2 to) {
        const Vec2 from = brushGrip();
        const Vec2 below = to - Vec2{0, 150};
        // Taking hold needs a frame of its own before the moves begin.
        touchBegan(from);
        stepFrames(1);
        for (int i = 1; i <= 30; ++i) {
            touchMoved(Vec2::lerp(from, below, static_cast<float>(i) / 30.0f));
            stepFrames(1);
        }
        // Moves of 8 points stay under the length of a stroke. From 150 points below, eighteen of
        // them cover 144, and the move after the loop covers the last 6.
        for (float y = below.y + 8; y < to.y; y += 8) {
            touchMoved(Vec2{to.x, y});
            stepFrames(1);
        }
        touchMoved(to);
        // The brush trails behind the finger, and these frames let it catch up. Strokes made while
        // it is far behind do not count.
        stepFrames(20);
        finger = to;
    }
    // Rubs back and forth about the point: `strokes` moves of `step` points, one frame each.
    void rub(Vec2 about, int strokes, float step = 40) {
        for (int i = 0; i < strokes; ++i) {
            // `rubs` keeps counting between calls, so the sides go on alternating. The first move
            // goes left by half a step from the point, the following ones cross it by a full step;
            // a second call right after the first starts with a full crossing.
            finger = about + Vec2{(++rubs % 2 == 0 ? 0.5f : -0.5f) * step, 0};
            touchMoved(finger);
            stepFrames(1);
        }
    }
    // The id of the latest start of the brushing sound, to be asked later whether that very
    // playback has stopped.
    int brushSound() const { return lastPlayId("brushteeth.mp3"); }

    ActivityBrushTeeth* bathroom = nullptr;
    ToothBrush* brush = nullptr;
    // Where the touch is at the moment; takeBrushTo() and rub() keep it up to date for the
    // touchEnded() that must follow.
    Vec2 finger;
    int rubs = 0;
};

TEST_F(ActivityBrushTeethTest, LifeCycle) {
    struct Step {
        const char* what;
        std::function<void()> act;
        std::function<void()> check;
    };
    // One stage runs through all the steps, each continuing in time from the one before, so a step
    // cannot be moved or run alone.
    const Step steps[] = {
        {"load: the clock on the wall, the counter, the ducks and the brush below the screen", [] {},
         [&] {
             ASSERT_NE(bathroom->clock, nullptr);
             ASSERT_NE(bathroom->table, nullptr);
             ASSERT_NE(bathroom->leftDuck, nullptr);
             ASSERT_NE(bathroom->rightDuck, nullptr);
             ASSERT_NE(brush, nullptr);
             EXPECT_EQ(bathroom->clock->getPosition(), (Vec2{0.15f * W, 0.8f * H}));
             EXPECT_EQ(bathroom->clock->getGlobalZOrder(), -1);
             EXPECT_EQ(bathroom->table->getPosition(), (Vec2{0.5f * W, -0.8f * H}));
             EXPECT_EQ(bathroom->table->getPhysicsBody()->getShapes().size(), 2u);
             EXPECT_EQ(PhysicsCategories::of(bathroom->table->getPhysicsBody()), PhysicsCategories::tableEdges);
             for (RubberDuck* duck : {bathroom->leftDuck, bathroom->rightDuck}) {
                 EXPECT_EQ(duck->getName(), "duck");
                 EXPECT_EQ(PhysicsCategories::of(duck->getPhysicsBody()), PhysicsCategories::rubberDuck);
                 EXPECT_FALSE(duck->getPhysicsBody()->isEnabled());
             }
             EXPECT_EQ(bathroom->leftDuck->getPosition(), (Vec2{0.1f * W, -0.5f * H}));
             EXPECT_EQ(bathroom->rightDuck->getPosition(), (Vec2{0.22f * W, -0.5f * H}));
             EXPECT_EQ(brush->getName(), "toothbrush");
             EXPECT_EQ(brush->getPosition(), (Vec2{0.95f * W, -0.6f * H}));
             // The brush's position is therefore the middle of its right end and not its centre,
             // which is why the grip is worked out with centreOf().
             EXPECT_EQ(brush->getAnchorPoint(), (Vec2{1.0f, 0.5f}));
             EXPECT_EQ(PhysicsCategories::of(brush->getPhysicsBody()), PhysicsCategories::toothBrush);
             EXPECT_FALSE(brush->getPhysicsBody()->isEnabled());
             ASSERT_EQ(brush->foamParticles.size(), 10u);
             for (const auto& foam : brush->foamParticles) {
                 ASSERT_NE(foam.get(), nullptr);
                 // The ten foams are children of the bathroom and not of the brush, so foam
                 // already made does not travel along with it.
                 EXPECT_EQ(foam->getParent(), bathroom);
                 EXPECT_FALSE(foam->isActive());
             }
         }},
        {"prepare: the morning sky", [] {},
         [&] { EXPECT_EQ(bathroom->skyColor, (engine::Color3B{167, 219, 224})); }},
        {"turn-on, 0.45 s: sliding up, the brush cannot be grabbed", [&] {
             turnOnCurrent();
             stepSeconds(0.45);
         },
         [&] {
             EXPECT_FALSE(bathroom->isActive());
             EXPECT_EQ(brush->getGlobalZOrder(), 1);
             EXPECT_FALSE(brush->getPhysicsBody()->isEnabled());
             // A press in the middle of the slide must not take the brush. It is released again so
             // that no touch stays open for the steps that follow.
             touchBegan(brushGrip());
             EXPECT_FALSE(brush->isDragging);
             touchEnded(brushGrip());
         }},
        {"turn-on, 0.55 s: up, the bodies on, the activity active", [&] { stepSeconds(0.1); },
         [&] {
             EXPECT_TRUE(bathroom->isActive());
             EXPECT_NEAR(bathroom->table->getPositionY(), 0, 0.5f);
             EXPECT_TRUE(brush->getPhysicsBody()->isEnabled());
             for (RubberDuck* duck : {bathroom->leftDuck, bathroom->rightDuck}) {
                 EXPECT_TRUE(duck->getPhysicsBody()->isEnabled());
                 EXPECT_EQ(duck->getGlobalZOrder(), 1);
             }
             EXPECT_FALSE(bar->isActive());
         }},
        {"turn-on: the bar 1 s later; the ducks rest on the counter", [&] { stepSeconds(1.5); },
         [&] {
             EXPECT_TRUE(bar->isActive());
             // Half a duck plus 40 scaled points is more than the height of a duck lying on the
             // floor, so only the counter can hold it this high.
             for (RubberDuck* duck : {bathroom->leftDuck, bathroom->rightDuck})
                 EXPECT_GT(worldOf(duck).y, 0.5f * duck->getContentSize().height + 40 * dsf)
                     << "on the counter's edge, not on the floor";
         }},
        {"turn-off: on to the dress-up", [&] { next(); }, [&] { EXPECT_EQ(stage->currentActivity, 3); }},
        {"reset: back below the screen, the ducks further left, bodies off", [&] { stepSeconds(1.05); },
         [&] {
             EXPECT_EQ(bathroom->getPositionY(), Activity::parkedY);
             EXPECT_EQ(bathroom->table->getPosition(), (Vec2{0.5f * W, -0.8f * H}));
             // The reset places differ from the loading ones: 0.07 and 0.17 of the width instead
             // of 0.1 and 0.22.
             EXPECT_EQ(bathroom->leftDuck->getPosition(), (Vec2{0.07f * W, -0.5f * H}));
             EXPECT_EQ(bathroom->rightDuck->getPosition(), (Vec2{0.17f * W, -0.5f * H}));
             EXPECT_EQ(brush->getPosition(), (Vec2{0.95f * W, -0.6f * H}));
             // The list type is spelled out because ducks and brush have different pointer types,
             // from which a plain braced list could not deduce one.
             for (engine::Node* prop : std::initializer_list<engine::Node*>{bathroom->leftDuck, bathroom->rightDuck, brush}) {
                 EXPECT_FALSE(prop->getPhysicsBody()->isEnabled());
                 // Left-over speed would carry on as soon as the bodies are enabled at the next
                 // turn-on.
                 EXPECT_EQ(prop->getPhysicsBody()->getVelocity(), (Vec2{0, 0}));
             }
             EXPECT_EQ(bathroom->leftDuck->getRotation(), 0);
         }},
        {"unload: empty", [&] { stage->unloadActivities(); },
         [&] {
             EXPECT_TRUE(bathroom->getChildren().empty());
             // Asked of the activity, as the fixture's own `brush` still holds the old pointer
             // after the unload.
             EXPECT_EQ(bathroom->toothBrush, nullptr);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        step.check();
    }
}

TEST_F(ActivityBrushTeethTest, TheDarkestTeethAreBrushedBackToWhiteWithFoamAndTheSoundStopsAfterTheLastStroke) {
    play();
    // Set after play(), with the brush still on the counter, so every change of colour from here
    // on comes from the brush.
    monster->mouth->setTeethColor(darkest);
    const Vec2 teeth = areaPoint(0.6f, 0.5f);
    takeBrushTo(teeth);
    ASSERT_TRUE(brush->isDragging);
    EXPECT_EQ(monster->followTarget.get(), brush);
    EXPECT_EQ(monster->mouth->teethColor, darkest) << "carrying the brush to the mouth is no stroke yet";

    rub(teeth, 1);
    // A stroke adds 2 to each channel: 162, 155, 108 becomes 164, 157, 110.
    EXPECT_EQ(monster->mouth->teethColor, (engine::Color3B{164, 157, 110})) << "one stroke, one step";
    EXPECT_TRUE(brush->hasBrushed);
    EXPECT_TRUE(brush->isFrameDisplayed(engine::SpriteFrameCache::shared().getSpriteFrameByName("bath_toothbrush2.png")));
    const int sound = brushSound();
    ASSERT_NE(sound, engine::AudioEngine::InvalidId);
    int foaming = 0;
    for (const auto& foam : brush->foamParticles) foaming += foam->isActive();
    // One stroke starts one foam of the ten.
    EXPECT_EQ(foaming, 1);

    rub(teeth, 73);
    // Blue has the longest way: from 108 to 255 are 147 points, which at 2 a stroke takes 74
    // strokes, the last one held at 255. Red is full after 47 and green after 50, and both must
    // stay there.
    EXPECT_EQ(monster->mouth->teethColor, white) << "74 strokes from the darkest teeth";
    EXPECT_EQ(playCount("brushteeth.mp3"), 1) << "one looping sound for the whole brushing";
    foaming = 0;
    for (const auto& foam : brush->foamParticles) foaming += foam->isActive();
    EXPECT_GE(foaming, 5);

    // The finger stays still: the sound goes on for 0.3 s after the last stroke.
    stepSeconds(0.25);
    EXPECT_FALSE(stopped(sound));
    stepSeconds(0.1);
    EXPECT_TRUE(stopped(sound));

    touchEnded(finger);
    stepFrames(1);
    EXPECT_TRUE(brush->isFrameDisplayed(engine::SpriteFrameCache::shared().getSpriteFrameByName("bath_toothbrush1.png")));
    // The shine needs both white teeth and at least one stroke in this grab. The release also
    // clears hasBrushed, so the next grab starts afresh.
    EXPECT_EQ(monster->state, MonsterState::TeethShining);
    EXPECT_TRUE(playedSound("gemappears.mp3"));
    EXPECT_FALSE(brush->hasBrushed);
}

TEST_F(ActivityBrushTeethTest, ReleasingWhileBrushingStopsTheSoundAtOnce) {
    play();
    monster->mouth->setTeethColor(darkest);
    const Vec2 teeth = areaPoint(0.6f, 0.5f);
    takeBrushTo(teeth);
    rub(teeth, 6);
    const int sound = brushSound();
    touchEnded(finger);
    // No frame is stepped after the release, so the stop has to come from the release itself and
    // not from the 0.3 s wait running out.
    EXPECT_TRUE(stopped(sound));
    // Six strokes raise the darkest teeth only to 174, 167, 120.
    EXPECT_NE(monster->state, MonsterState::TeethShining) << "the teeth are not white yet";
}

TEST_F(ActivityBrushTeethTest, MovesThatAreNoStrokes) {
    play();
    // Points as fractions of the stroke area (outside 0..1 is outside it).
    struct Case {
        const char* what;
        float fx, fy, step;
    };
    // Each case breaks one condition for a stroke. The first rubs with a step of 20, which swings
    // just 10 points to either side and so does not wander into the area.
    const Case cases[] = {
        {"in the left fifth of the mouth", -0.12f, 0.5f, 20},
        {"in the bottom fifth of the mouth", 0.5f, -0.12f, 40},
        {"too slow: 10 points a move", 0.5f, 0.5f, 10},
        {"away from the mouth", 0.5f, 2.5f, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        monster->mouth->setTeethColor(darkest);
        const Vec2 at = areaPoint(c.fx, c.fy);
        takeBrushTo(at);
        // Cleared after the brush has been carried there, so the sound check covers the rubbing
        // alone.
        audio.clear();
        rub(at, 20, c.step);
        EXPECT_EQ(monster->mouth->teethColor, darkest);
        EXPECT_FALSE(playedSound("brushteeth.mp3"));
        touchEnded(finger);
        // Time for the brush to come to rest again; the next takeBrushTo() looks up its grip
        // wherever it then lies.
        stepSeconds(2.5);
    }

    // A finger running far ahead of the brush: jumps of 0.3 vW within the mouth.
    monster->mouth->setTeethColor(darkest);
    const Vec2 at = areaPoint(0.5f, 0.5f);
    // The brush is brought to rest 0.3 of the screen width above the mouth. The two moves below
    // follow with no frame between them, so the finger crosses the area while the brush has not
    // moved at all.
    takeBrushTo(at + Vec2{0, 0.3f * W});
    audio.clear();
    touchMoved(areaPoint(0.3f, 0.5f));
    touchMoved(areaPoint(0.9f, 0.5f));
    EXPECT_EQ(monster->mouth->teethColor, darkest) << "the brush is far behind the finger";
    touchEnded(areaPoint(0.9f, 0.5f));
}

TEST_F(ActivityBrushTeethTest, AGrabAndReleaseWithoutAStrokeLeavesEverythingAlone) {
    play();
    // White teeth already meet one condition for the shine, so only the missing stroke can hold it
    // back.
    monster->mouth->setTeethColor(white);
    takeBrushTo(areaPoint(0.5f, 3.0f));
    touchEnded(finger);
    stepFrames(1);
    EXPECT_TRUE(brush->isFrameDisplayed(engine::SpriteFrameCache::shared().getSpriteFrameByName("bath_toothbrush1.png")));
    EXPECT_FALSE(playedSound("brushteeth.mp3"));
    EXPECT_FALSE(playedSound("gemappears.mp3")) << "nothing brushed: no shine, even with white teeth";
    EXPECT_NE(monster->state, MonsterState::TeethShining);
}

TEST_F(ActivityBrushTeethTest, TheBrushWorksWhereverItsActivityStands) {
    play();
    // Off the world's origin (as during a slide, or with the stage moved): the grab, the hit test
    // and the strokes all speak world coordinates.
    bathroom->setPosition(0, -60);
    // Some frames for the brush and its body to settle at the new place before they are touched.
    stepFrames(5);
    monster->mouth->setTeethColor(darkest);
    const Vec2 teeth = areaPoint(0.6f, 0.5f);
    takeBrushTo(teeth);
    ASSERT_TRUE(brush->isDragging);
    rub(teeth, 10);
    // Ten strokes of 2 each: 162 + 20 = 182, 155 + 20 = 175, 108 + 20 = 128.
    EXPECT_EQ(monster->mouth->teethColor, (engine::Color3B{182, 175, 128}));
    touchEnded(finger);
}

TEST_F(ActivityBrushTeethTest, ADuckHeldAtTheMouthDisgustsTheMonster) {
    play();
    RubberDuck* duck = bathroom->rightDuck;
    touchBegan(worldOf(duck));
    stepFrames(1);
    ASSERT_TRUE(duck->isDragging);
    // Any of the four squeaks may be chosen, so the test adds up their counts and expects exactly
    // one.
    EXPECT_EQ(playCount("rubberduck1.mp3") + playCount("rubberduck2.mp3") + playCount("rubberduck3.mp3") +
                  playCount("rubberduck4.mp3"),
              1);
    EXPECT_EQ(monster->state, MonsterState::Reacting) << "a squeak makes the monster react";
    stepSeconds(0.2);
    EXPECT_LT(duck->getScale(), 1.0f) << "squashed";

    // Held over the mouth once the monster is idle again: disgusted.
    const Vec2 from = worldOf(duck);
    const Vec2 mouth = mouthCentre();
    for (int i = 1; i <= 30; ++i) {
        touchMoved(Vec2::lerp(from, mouth, static_cast<float>(i) / 30.0f));
        stepFrames(1);
    }
    // The monster first has to finish its reaction to the squeak. Meanwhile the finger shifts by
    // one point each frame, so that touch moves keep arriving over the mouth; after 90 frames the
    // check below fails.
    for (int i = 0; i < 90 && monster->state != MonsterState::Disgusted; ++i) {
        touchMoved(mouth + Vec2{static_cast<float>(i % 2), 0});
        stepFrames(1);
    }
    EXPECT_EQ(monster->state, MonsterState::Disgusted);
    EXPECT_TRUE(playedSound("disgust.mp3"));

    // Away: the disgust ends; back: again; let go: it ends.
    touchMoved(mouth + Vec2{0.3f * W, 0});
    // No frame is stepped between these moves and checks, so the disgust must begin and end inside
    // the touch handling itself.
    EXPECT_EQ(monster->state, MonsterState::Idle);
    touchMoved(mouth);
    EXPECT_EQ(monster->state, MonsterState::Disgusted);
    touchEnded(mouth);
    EXPECT_EQ(monster->state, MonsterState::Idle);
    EXPECT_FALSE(DraggableObject::draggingLock.isSet());
}

TEST_F(ActivityBrushTeethTest, TwoDuckGrabsWithinAFifthOfASecondSqueakOnce) {
    play();
    auto squeaks = [&] {
        return playCount("rubberduck1.mp3") + playCount("rubberduck2.mp3") + playCount("rubberduck3.mp3") +
               playCount("rubberduck4.mp3");
    };
    RubberDuck* duck = bathroom->leftDuck;
    tap(worldOf(duck));
    // The second tap comes 0.1 s after the first, inside the fifth of a second, and must stay
    // silent. The third follows 0.25 s later and squeaks again.
    stepSeconds(0.1);
    tap(worldOf(duck));
    EXPECT_EQ(squeaks(), 1);
    stepSeconds(0.25);
    tap(worldOf(duck));
    EXPECT_EQ(squeaks(), 2);
}

TEST_F(ActivityBrushTeethTest, TheDispenserPuffsBubblesThatFloatAwayOrPop) {
    play();
    Dispenser* dispenser = nullptr;
    for (engine::Node* child : bathroom->getChildren())
        if (auto* d = dynamic_cast<Dispenser*>(child)) dispenser = d;
    ASSERT_NE(dispenser, nullptr);
    // Collects the bubbles anew on each call, since they are removed from the bathroom as they pop
    // or float off.
    auto bubbles = [&] {
        std::vector<DispenserBubble*> found;
        for (engine::Node* child : bathroom->getChildren())
            if (auto* b = dynamic_cast<DispenserBubble*>(child)) found.push_back(b);
        return found;
    };

    tap(centreOf(dispenser));
    stepFrames(1);
    EXPECT_TRUE(playedSound("dispenser.mp3"));
    // Only a frame after the first tap, so the dispenser is still squashed and has to ignore it.
    tap(centreOf(dispenser));
    stepSeconds(0.25);
    EXPECT_EQ(playCount("dispenser.mp3"), 1) << "a tap during the squash does nothing";
    ASSERT_EQ(bubbles().size(), 1u);
    DispenserBubble* floating = bubbles().front();
    const float scale = floating->getScale();
    // The scale is one of three fixed values and not a calculated one, so an exact comparison
    // works.
    EXPECT_TRUE(scale == 0.4f || scale == 0.5f || scale == 0.6f) << scale;
    EXPECT_EQ(floating->getOpacity(), 229);
    const float startY = floating->getPositionY();
    stepSeconds(1.0);
    EXPECT_GT(floating->getPositionY(), startY) << "it floats up";

    // A second bubble, popped by a tap.
    stepSeconds(0.3);
    tap(centreOf(dispenser));
    stepSeconds(0.5);
    ASSERT_EQ(bubbles().size(), 2u);
    // The last in the list is the bubble just puffed out; the first has been floating since
    // before.
    DispenserBubble* popped = bubbles().back();
    // From here on the log holds only the pop, whichever of its three sounds is chosen.
    audio.clear();
    tap(worldOf(popped));
    EXPECT_EQ(playCount("bubble_01.mp3") + playCount("bubble_02.mp3") + playCount("bubble_03.mp3"), 1);
    EXPECT_EQ(popped->getOpacity(), 0);
    EXPECT_TRUE(popped->popEffect->isActive());
    stepSeconds(1.1);
    EXPECT_EQ(bubbles().size(), 1u) << "the popped one shrank away";
    stepSeconds(13.0);
    EXPECT_TRUE(bubbles().empty()) << "the other floated away within 13 s";
}

TEST_F(ActivityBrushTeethTest, TheWallClockTicksOnceASecond) {
    Clock* clock = bathroom->clock;
    const float from = clock->secondHand->getRotation();
    stepSeconds(10.0);
    // The hand turns 6 degrees a second, so 10 s give 60. The tolerance of 6.1 allows one tick
    // more or less at the ends of the wait. The activity was never turned on: the clock already
    // runs once it is loaded.
    EXPECT_NEAR(clock->secondHand->getRotation() - from, 60.0f, 6.1f);
    // The other hands stay where they are; only the second hand moves.
    EXPECT_EQ(clock->hands->getRotation(), 0);
}

// The evening's brushing teeth draws only frames of the atlases the evening loader adds, on every
// kind of day and in both art profiles, with nothing of the morning loaded; so do the bedroom's
// blanket and curtain, which the going-to-sleep uses.
class EveningBrushTeethTest : public ActivityBrushTeethTest, public ::testing::WithParamInterface<std::tuple<int, float>> {
protected:
    // Replaces the inherited set-up, which would load a morning first and leave its sheets in the
    // frame cache. The test calls enter() itself with its own day and scale.
    void SetUp() override {}
};

TEST_P(EveningBrushTeethTest, EveryFrameComesFromTheEveningSheets) {
    const auto [dayKind, scale] = GetParam();
    const int n = ContextManager::afternoonActivitiesFor(dayKind);
    // The evening's brushing comes after the afternoon's activities, whose number depends on the
    // kind of day, so the index is counted from there.
    enter(n + 6, static_cast<DayType>(dayKind), scale);
    EXPECT_FALSE(engine::SpriteFrameCache::shared().findSpriteFrame("breakfast_table.png")) << "no morning sheet";
    play();
    // Everything the activity can show: the foamy brush, a bubble and its pop, the shine.
    monster->mouth->setTeethColor(darkest);
    const Vec2 teeth = areaPoint(0.6f, 0.5f);
    takeBrushTo(teeth);
    // 74 strokes bring the darkest teeth to white, so the release that follows also shows the
    // shine.
    rub(teeth, 74);
    touchEnded(finger);
    for (engine::Node* child : bathroom->getChildren())
        if (auto* d = dynamic_cast<Dispenser*>(child)) tap(centreOf(d));
    stepSeconds(0.5);
    for (engine::Node* child : bathroom->getChildren())
        if (auto* b = dynamic_cast<DispenserBubble*>(child)) tap(worldOf(b));
    stepSeconds(1.0);
    // Neither is part of the bathroom. They are added to it only so that their frames are looked
    // up while nothing but the evening's sheets is loaded.
    Blanket* blanket = Blanket::create();
    Curtain* curtain = Curtain::create();
    bathroom->addChild(blanket);
    bathroom->addChild(curtain);
    curtain->open();
    stepSeconds(0.5);
    EXPECT_EQ(monster->mouth->teethColor, white);

    // A frame that is not in the loaded sheets shows up as a line in the log. The whole log is
    // printed on failure, so the name can be read there.
    EXPECT_FALSE(log.contains("not found")) << testing::PrintToString(log.lines());
    EXPECT_FALSE(log.contains("missing")) << testing::PrintToString(log.lines());
}

// Three kinds of day with two scales each give six runs.
INSTANTIATE_TEST_SUITE_P(DaysAndProfiles, EveningBrushTeethTest,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Values(1.0f, 0.5f)));

}  // namespace
