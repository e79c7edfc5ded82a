// The chemistry activity through the real stage: the wheel turned or tapped, or the volcano
// tapped, lets drops fall; the volcano rumbles louder at 3, 6 and 9 drops and erupts at 12; no
// sound outlives the activity.

#include "StageFixture.h"

#include <cmath>

#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "game/day/activities/ActivitySchoolChemistry.h"
#include "game/objects/FollowableObject.h"
#include "game/objects/Volcano.h"
#include "game/objects/VolcanoWheel.h"

namespace stagetest {
namespace {

// The tests enter the chemistry activity from the afternoon and act on it through touches. The
// volcano and wheel pointers are borrowed from the activity, so they are set anew by each enter().
class ActivitySchoolChemistryTest : public StageTest {
protected:
    void enter(bool withView = false) {
        startGame(1.0f, withView);
        chemistry = static_cast<ActivitySchoolChemistry*>(enterAfternoonAt(Activity::SchoolChemistry));
        ASSERT_NE(chemistry, nullptr);
        ASSERT_EQ(chemistry, stage->schoolChemistryActivity);
        volcano = chemistry->volcano;
        wheel = chemistry->wheel;
    }
    // Two seconds let the table rise. Before that the activity is not active and refuses drops, as
    // the first test shows.
    void enterAndSettle(bool withView = false) {
        enter(withView);
        stepSeconds(2);
    }

    // The turning part is a child of the wheel object, so its position is converted from that
    // object's space to the screen's.
    Vec2 wheelCentre() const { return wheel->convertToWorldSpace(wheel->wheel->getPosition()); }
    Vec2 volcanoCentre() const { return worldOf(volcano); }

    // A tap on the volcano, then time for the drop to arrive.
    void tapVolcano(double wait = 0.4) {
        tap(volcanoCentre());
        stepSeconds(wait);
    }

    // The finger circles the wheel's centre (clockwise for sense 1) until the wheel has turned
    // that many degrees in that sense; a frame per move. Returns the drops that arrived.
    int sweep(float wheelDegrees, int sense, bool lift = true) {
        const int before = volcano->sugarCount;
        const Vec2 c = wheelCentre();
        const float radius = 400;
        // A quarter turn, which is the point straight above the centre, where the finger goes
        // first.
        float angle = 1.5707963f;
        // The touch starts on the wheel and then moves straight outwards, which leaves its angle
        // unchanged. Circling then goes on at the wider radius.
        touchBegan(c + Vec2{0, 120});
        touchMoved(c + Vec2{0, radius});
        stepFrames(1);
        const float start = wheel->wheel->getRotation();
        // The loop watches the wheel's own rotation, not the finger's angle. Multiplying by the
        // sense makes progress positive both ways: a rotation of -540 with sense -1 counts as 540.
        while ((wheel->wheel->getRotation() - start) * static_cast<float>(sense) < wheelDegrees) {
            // About 2 degrees a frame. Node rotation grows clockwise while this angle grows
            // counter-clockwise, hence the minus.
            angle -= static_cast<float>(sense) * 0.035f;
            touchMoved(c + Vec2{radius * std::cos(angle), radius * std::sin(angle)});
            stepFrames(1);
        }
        if (lift) touchEnded(c + Vec2{radius * std::cos(angle), radius * std::sin(angle)});
        // A drop let go in the last frames needs this time to land, because only landed drops are
        // counted.
        stepSeconds(0.4);
        return volcano->sugarCount - before;
    }

    ActivitySchoolChemistry* chemistry = nullptr;
    Volcano* volcano = nullptr;
    VolcanoWheel* wheel = nullptr;
};

TEST_F(ActivitySchoolChemistryTest, NothingDropsBeforeTheTableHasRisen) {
    enter();
    stepSeconds(0.2);
    EXPECT_FALSE(chemistry->isActive());
    tap(wheelCentre());
    // Asks for a drop without a touch, so both ways in are tried while the table is still rising.
    wheel->dropOneDrop();
    stepSeconds(0.5);
    EXPECT_EQ(volcano->sugarCount, 0);
    // A refused request must not use up the drop, or the first real tap later would give nothing.
    EXPECT_TRUE(chemistry->isDropReady);
    EXPECT_TRUE(chemistry->isActive());
    EXPECT_TRUE(wheel->getPhysicsBody()->isEnabled());
}

TEST_F(ActivitySchoolChemistryTest, ATapOnTheWheelOrOnTheVolcanoGivesOneDropAndTurnsTheWheelSixtyDegrees) {
    enterAndSettle();
    for (bool onVolcano : {false, true}) {
        // Both passes share one game, so sounds are cleared to let each expect exactly one drop
        // sound. The drops do add up: the label shows 1, then 2.
        clearSounds();
        const int before = volcano->sugarCount;
        const float turned = wheel->wheel->getRotation();
        tap(onVolcano ? volcanoCentre() : wheelCentre());
        stepFrames(3);
        EXPECT_EQ(chemistry->dropSprite->getNumberOfRunningActions(), 1u) << "the drop falls";
        stepSeconds(0.4);
        EXPECT_EQ(volcano->sugarCount, before + 1);
        EXPECT_EQ(chemistry->dropCounterLabel->getString(), std::to_string(before + 1));
        EXPECT_NEAR(wheel->wheel->getRotation() - turned, 60.0f, 1e-3f);
        EXPECT_TRUE(playedSound("wheelsingle.mp3"));
        EXPECT_EQ(playCount("drop.mp3"), 1);
        // One sprite serves each drop in turn, and scale 0 means that it is hidden and waiting for
        // the next.
        EXPECT_FLOAT_EQ(chemistry->dropSprite->getScale(), 0.0f) << "back on the counter";
        EXPECT_EQ(monster->followTarget.get(), volcano->gazeTarget);
    }
}

TEST_F(ActivitySchoolChemistryTest, EachFullTurnOfTheWheelInOneSenseLetsOneDropFall) {
    struct Sweep {
        float wheelDegrees;
        int sense;
        int drops;
    };
    // The turns lie well between multiples of 360, so a small overshoot cannot change the result:
    // 540 is one and a half turns and gives 1 drop, 1260 is three and a half and gives 3.
    const Sweep sweeps[] = {{300, 1, 0}, {540, 1, 1}, {900, 1, 2}, {1260, 1, 3}, {540, -1, 1}, {900, -1, 2}};
    enterAndSettle();
    for (const Sweep& s : sweeps) {
        EXPECT_EQ(sweep(s.wheelDegrees, s.sense), s.drops) << s.wheelDegrees << " degrees, sense " << s.sense;
        // The release must forget the part of a turn left over. If the 180 degrees remaining from
        // 540 were kept, the next sweep of 900 would reach 1080 and give 3 drops instead of 2.
        EXPECT_EQ(wheel->turnDirection, 0) << "cleared by the release";
        EXPECT_FLOAT_EQ(wheel->turnedDegrees, 0.0f);
        // Begins the next sweep from zero, so the drops of the whole table do not add up towards
        // an eruption.
        volcano->sugarCount = 0;
    }
}

TEST_F(ActivitySchoolChemistryTest, TurningBackAndForthNeverDrops) {
    enterAndSettle();
    const Vec2 c = wheelCentre();
    const float radius = 400;
    float angle = 1.5707963f;
    // One touch lasts through all eight swings, so only the change of direction can restart the
    // count of degrees, not a release.
    touchBegan(c + Vec2{0, 120});
    touchMoved(c + Vec2{0, radius});
    float total = 0;
    for (int half = 0; half < 8; ++half) {
        const int sense = half % 2 ? -1 : 1;
        const float start = wheel->wheel->getRotation();
        while ((wheel->wheel->getRotation() - start) * static_cast<float>(sense) < 300) {
            angle -= static_cast<float>(sense) * 0.035f;
            touchMoved(c + Vec2{radius * std::cos(angle), radius * std::sin(angle)});
            stepFrames(1);
        }
        total += std::fabs(wheel->wheel->getRotation() - start);
    }
    touchEnded(c + Vec2{radius * std::cos(angle), radius * std::sin(angle)});
    stepSeconds(0.5);
    // Proves that the wheel really turned. Eight swings of 300 degrees make 2400, which would be
    // six drops if the direction were ignored, yet each swing alone stays below 360.
    EXPECT_GT(total, 2000.0f);
    EXPECT_EQ(volcano->sugarCount, 0);
}

TEST_F(ActivitySchoolChemistryTest, TheVolcanoRumblesLouderAtThreeSixAndNineDropsAndEruptsAtTwelve) {
    enterAndSettle();
    struct Level {
        int drops;
        const char* loop;
        // Points to the member holding the smoke for this level, so that one loop can check three
        // different particle systems. It is null where no rumble is expected.
        engine::ParticleSystem* Volcano::*smoke;
    };
    // The rows must rise in drops, because the loop below only adds to the count. They include
    // values just before a change, 5 and 11, as well as the changes themselves.
    const Level levels[] = {{1, nullptr, nullptr},
                            {3, "volcano1.mp3", &Volcano::rumble1},
                            {5, "volcano1.mp3", &Volcano::rumble1},
                            {6, "volcano2.mp3", &Volcano::rumble2},
                            {9, "volcano3.mp3", &Volcano::rumble3},
                            {11, "volcano3.mp3", &Volcano::rumble3}};
    // Taken before any shaking, to compare with where the volcano stands after the eruption.
    const Vec2 place = worldOf(volcano);
    for (const Level& level : levels) {
        while (volcano->sugarCount < level.drops) tapVolcano();
        const std::vector<std::string> loops = loopsPlaying();
        if (level.loop) {
            ASSERT_EQ(loops.size(), 1u) << level.drops << " drops";
            EXPECT_EQ(loops[0], level.loop);
            EXPECT_TRUE((volcano->*level.smoke)->isActive());
            EXPECT_GT(volcano->getNumberOfRunningActions(), 0u) << "shaking";
        } else {
            EXPECT_TRUE(loops.empty());
            EXPECT_EQ(volcano->getNumberOfRunningActions(), 0u);
        }
        EXPECT_EQ(chemistry->dropCounterLabel->getString(), std::to_string(level.drops));
    }
    // Drops 4 and 5 came while the first rumble was playing, and a count of 1 shows that they did
    // not start it again.
    EXPECT_EQ(playCount("volcano1.mp3"), 1) << "the rumble changes only at 3, 6 and 9";
    EXPECT_EQ(playCount("volcano2.mp3"), 1);
    EXPECT_EQ(playCount("volcano3.mp3"), 1);
    EXPECT_FALSE(volcano->rumble1->isActive());
    EXPECT_FALSE(volcano->rumble2->isActive());

    // From here on the counts belong to the eruption alone.
    clearSounds();
    tapVolcano(0.35);
    EXPECT_EQ(volcano->sugarCount, 12);
    EXPECT_TRUE(volcano->isErupting);
    EXPECT_TRUE(loopsPlaying().empty()) << "the rumble ended";
    EXPECT_EQ(playCount("volcano4.mp3"), 1);
    EXPECT_TRUE(volcano->eruption->isActive());
    EXPECT_FALSE(volcano->rumble3->isActive());
    EXPECT_FLOAT_EQ(volcano->gazeTarget->getPositionY(), 0.6f * H);
    EXPECT_TRUE(playedSound("surprise02.mp3")) << "the monster's wow";
    EXPECT_EQ(chemistry->dropCounterLabel->getString(), "12");

    // About 4.15 s after the last tap the board still shows 12, and 0.3 s later it is back at 0.
    stepSeconds(3.8);
    EXPECT_EQ(chemistry->dropCounterLabel->getString(), "12");
    stepSeconds(0.3);
    EXPECT_EQ(chemistry->dropCounterLabel->getString(), "0");
    EXPECT_EQ(volcano->sugarCount, 0);
    // The count is cleared about a second before the eruption ends, so a count of 0 does not yet
    // mean that the volcano is ready.
    EXPECT_TRUE(volcano->isErupting);
    stepSeconds(1.0);
    EXPECT_FALSE(volcano->isErupting);
    EXPECT_EQ(volcano->getNumberOfRunningActions(), 0u) << "the shaking stopped";
    EXPECT_NEAR(worldOf(volcano).distance(place), 0.0f, 0.01f) << "and left the volcano where it stood";
    stepSeconds(2.2);  // 7.5 s after the twelfth drop was asked for
    EXPECT_EQ(monster->followTarget.get(), volcano->gazeTarget) << "the monster watches for 8 s";
    stepSeconds(1);
    EXPECT_EQ(monster->followTarget.get(), nullptr);
    tapVolcano();
    EXPECT_EQ(volcano->sugarCount, 1) << "drops fall again";
}

TEST_F(ActivitySchoolChemistryTest, NoDropFallsWhileTheVolcanoErupts) {
    enterAndSettle();
    // Set directly so that the single tap below brings the twelfth drop.
    volcano->sugarCount = 11;
    tapVolcano(0.5);
    ASSERT_TRUE(volcano->isErupting);
    const float turned = wheel->wheel->getRotation();
    tap(wheelCentre());
    stepFrames(2);
    // Checked while a granted drop would still be falling. The count below must then stay at 12,
    // since the board is cleared only some 4 s into the eruption.
    EXPECT_EQ(chemistry->dropSprite->getNumberOfRunningActions(), 0u);
    stepSeconds(0.5);
    EXPECT_EQ(volcano->sugarCount, 12);
    EXPECT_NEAR(wheel->wheel->getRotation() - turned, 60.0f, 1e-3f) << "the wheel turns all the same";
    EXPECT_EQ(monster->followTarget.get(), volcano->gazeTarget);
}

TEST_F(ActivitySchoolChemistryTest, LeavingInTheMiddleOfARumbleSilencesTheVolcanoAtOnce) {
    enterAndSettle();
    while (volcano->sugarCount < 4) tapVolcano();
    ASSERT_TRUE(isPlaying("volcano1.mp3"));
    pressBack();
    // No frame is stepped after the back press, so the rumble has to stop within that call and not
    // at the end of the leaving animation.
    EXPECT_FALSE(isPlaying("volcano1.mp3"));
    stepSeconds(1.5);
    EXPECT_TRUE(loopsPlaying().empty());
    // Leaving also drops the progress made: the four drops are gone from the volcano and the
    // board.
    EXPECT_EQ(volcano->sugarCount, 0);
    EXPECT_EQ(chemistry->dropCounterLabel->getString(), "0");
    EXPECT_EQ(volcano->getNumberOfRunningActions(), 0u);
}

TEST_F(ActivitySchoolChemistryTest, ADropStillFallingAtTurnOffStartsNoRumbleAfterTheActivityHasGone) {
    enterAndSettle();
    while (volcano->sugarCount < 2) tapVolcano();
    clearSounds();
    tap(volcanoCentre());  // the third drop: it would start the rumble when it lands
    stepFrames(2);
    // Makes sure that the drop is in the air when the activity is left. If it had landed already,
    // the test would not cover this case.
    ASSERT_GT(chemistry->dropSprite->getNumberOfRunningActions(), 0u);
    pressBack();
    stepSeconds(3);
    // Asks whether the sound was played at all since the clearing, so even a rumble that started
    // and stopped again would be noticed.
    EXPECT_FALSE(playedSound("volcano1.mp3"));
    EXPECT_TRUE(loopsPlaying().empty());
    // The interrupted drop must be hidden again, not left hanging halfway.
    EXPECT_FLOAT_EQ(chemistry->dropSprite->getScale(), 0.0f);
    EXPECT_EQ(stage->getCurrentActivity()->type, Activity::SchoolHotAir) << "the stage moved on";
}

TEST_F(ActivitySchoolChemistryTest, TheVolcanoErupting) {
    enterAndSettle(true);
    // Pictures need a renderer, so the test stops here if the view did not bring one.
    ASSERT_NE(app->getRenderer(), nullptr);
    addSky(Activity::morningSky);
    EXPECT_TRUE(shoot("chemistry", "quiet"));
    while (volcano->sugarCount < 9) tapVolcano();
    stepSeconds(1);
    EXPECT_TRUE(shoot("chemistry", "rumbling"));
    while (volcano->sugarCount < 11) tapVolcano();
    tapVolcano(0.3);
    EXPECT_TRUE(volcano->isErupting);
    // The two eruption pictures fall about 1.1 s and 2.1 s after the last tap, both well inside
    // the eruption.
    stepSeconds(0.8);
    EXPECT_TRUE(shoot("chemistry", "erupting"));
    stepSeconds(1);
    EXPECT_TRUE(shoot("chemistry", "erupting_later"));
}

}  // namespace
}  // namespace stagetest
