// The on/off switch: taps and drags of the thumb, the value-changed callback, the slide, and the
// touches it takes or leaves to others.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ControlSwitch.h"
#include "support/CapturedLog.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// Fills every byte with 255, four per pixel, which makes an opaque white picture of the given
// size.
Sprite* solid(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4), 255);
    return Sprite::createWithTexture(Texture2D::createWithRGBA(pixels.data(), width, height, true));
}

// A 200x80 switch with an 80x80 thumb, centred on (960, 540): it spans x 860..1060, y 500..580,
// and the thumb's centre travels from x 900 (off) to 1020 (on).
class ControlSwitchTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        scene_ = runScene();
        // The sprites are the mask, the on picture, the off picture and the thumb, in that order.
        control_ = ControlSwitch::create(solid(200, 80), solid(200, 80), solid(200, 80), solid(80, 80));
        control_->setPosition(960, 540);
        // Runs for each report in the tests that keep this callback. It requires isOn to hold the
        // new state already when the callback is called.
        control_->setOnValueChanged([this](ControlSwitch* sender, bool on) {
            EXPECT_EQ(sender, control_);
            EXPECT_EQ(sender->isOn(), on);
            reports_.push_back(on);
        });
        scene_->addChild(control_);
    }
    // The shared frame cache outlives a test. Without the reset, the frame that one test registers
    // as "switch-on.png" would be found by the tests after it.
    void TearDown() override {
        SpriteFrameCache::resetShared();
        EngineTest::TearDown();
    }
    // The thumb's centre in canvas x.
    float thumbX() const { return control_->getThumbPosition() + 860; }
    // Steps a little past the slide's length, so the thumb has arrived even if rounding costs a
    // frame.
    void settle() { stepSeconds(ControlSwitch::SlideDuration + 0.05); }

    testsupport::CapturedLog log_;
    Scene* scene_ = nullptr;
    ControlSwitch* control_ = nullptr;
    std::vector<bool> reports_;
};

TEST_F(ControlSwitchTest, TapTogglesAndTheThumbSlidesToItsEnd) {
    EXPECT_FALSE(control_->isOn());
    EXPECT_FLOAT_EQ(thumbX(), 900);

    tap({1040, 540});
    // The state changes and is reported at the tap itself. Only the thumb's picture lags behind.
    EXPECT_TRUE(control_->isOn());
    EXPECT_EQ(reports_, (std::vector<bool>{true}));
    stepFrames(3);
    EXPECT_GT(thumbX(), 900);
    EXPECT_LT(thumbX(), 1020) << "it slides, it does not jump";
    EXPECT_TRUE(control_->isSliding());
    settle();
    EXPECT_FLOAT_EQ(thumbX(), 1020);
    EXPECT_FALSE(control_->isSliding());

    tap({870, 510});  // anywhere on the switch
    settle();
    EXPECT_FALSE(control_->isOn());
    EXPECT_FLOAT_EQ(thumbX(), 900);
    EXPECT_EQ(reports_, (std::vector<bool>{true, false}));
}

TEST_F(ControlSwitchTest, SlideTakesTheSlideDurationForTheWholeTravel) {
    // 0.15 s is 9 frames; the 120-point travel is 40/3 points a frame.
    tap({960, 540});
    // Three frames move it 40 points, from 900 to 940, and the other six cover the remaining 80.
    // The tolerance allows for rounding in the steps.
    stepFrames(3);
    EXPECT_NEAR(thumbX(), 940, 0.01);
    stepFrames(6);
    EXPECT_NEAR(thumbX(), 1020, 0.01);
}

TEST_F(ControlSwitchTest, DraggedThumbFollowsTheFingerAndSettlesOnItsSide) {
    touchBegan({900, 540});
    // This move passes the threshold and only starts the drag. Its x of 950 becomes the reference,
    // so the next move to 1000 shifts the thumb by 50, from 900 to 950.
    touchMoved({950, 540});
    EXPECT_TRUE(control_->isDragging());
    EXPECT_FLOAT_EQ(thumbX(), 900) << "the drag starts from where the thumb is";
    touchMoved({1000, 545});
    EXPECT_FLOAT_EQ(thumbX(), 950);
    // Following the finger would put the thumb at 1450, so it is held at its right end.
    touchMoved({1500, 540});
    EXPECT_FLOAT_EQ(thumbX(), 1020) << "held inside the switch";
    EXPECT_TRUE(reports_.empty()) << "nothing is reported before the release";
    touchEnded({1500, 540});
    EXPECT_TRUE(control_->isOn());
    EXPECT_EQ(reports_, (std::vector<bool>{true}));

    // Dragged back, but released short of the middle: it stays on and slides back.
    touchBegan({1020, 540});
    touchMoved({1000, 540});
    // The move to 1000 started the drag, so only the last 20 points count and the thumb goes from
    // 1020 to 1000. That is still right of the middle at 960, so the state stays on and nothing
    // new is reported.
    touchMoved({980, 540});
    EXPECT_FLOAT_EQ(thumbX(), 1000);
    touchEnded({980, 540});
    EXPECT_TRUE(control_->isOn());
    EXPECT_EQ(reports_.size(), 1u);
    settle();
    EXPECT_FLOAT_EQ(thumbX(), 1020);
}

TEST_F(ControlSwitchTest, SmallWobbleIsStillATap) {
    touchBegan({960, 540});
    // One point short of the threshold sideways and one point up: no drag starts, and the release
    // toggles as a tap does.
    touchMoved({960 + ControlSwitch::DragThreshold - 1, 541});
    EXPECT_FALSE(control_->isDragging());
    touchEnded({960 + ControlSwitch::DragThreshold - 1, 541});
    EXPECT_TRUE(control_->isOn());
}

TEST_F(ControlSwitchTest, CancelledTouchChangesNothing) {
    touchBegan({900, 540});
    touchMoved({1050, 540});
    // A cancelled touch neither toggles like a tap nor picks a side like a released drag.
    touchCancelled({1050, 540});
    EXPECT_FALSE(control_->isOn());
    EXPECT_TRUE(reports_.empty());
    settle();
    EXPECT_FLOAT_EQ(thumbX(), 900);
}

TEST_F(ControlSwitchTest, ClaimsAndSwallowsOnlyTouchesOnIt) {
    std::vector<Vec2> below;
    auto* listener = EventListenerTouchOneByOne::create();
    // Records the touch and returns false, so it claims nothing itself. What reaches this list is
    // what the switch let through.
    listener->onTouchBegan = [&](Touch* touch) {
        below.push_back(touch->getLocation());
        return false;
    };
    director()->getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);

    tap({960, 540});
    EXPECT_TRUE(below.empty()) << "a touch on the switch is swallowed";
    // The switch ends at y 580 and begins at x 860, so this touch is 20 points above it and the
    // next one 10 points to its left.
    tap({960, 600});
    tap({850, 540});
    EXPECT_EQ(below.size(), 2u) << "touches beside it pass on";
    EXPECT_EQ(reports_.size(), 1u);
}

TEST_F(ControlSwitchTest, DisabledOrHiddenSwitchIgnoresTouches) {
    control_->setEnabled(false);
    tap({960, 540});
    EXPECT_FALSE(control_->isOn());
    control_->setEnabled(true);

    Node* holder = Node::create();
    scene_->addChild(holder);
    // The switch itself stays visible and enabled here. Only its parent is hidden, so the switch
    // has to take its ancestors into account.
    control_->moveToParent(holder);
    holder->setVisible(false);
    tap({960, 540});
    EXPECT_FALSE(control_->isOn()) << "hidden with an ancestor";
    holder->setVisible(true);
    tap({960, 540});
    EXPECT_TRUE(control_->isOn());
    EXPECT_EQ(reports_, (std::vector<bool>{true}));
}

TEST_F(ControlSwitchTest, DisablingDuringADragEndsIt) {
    touchBegan({900, 540});
    touchMoved({1050, 540});
    // The release that follows belongs to a drag that has already ended, so it must neither change
    // the state nor report.
    control_->setEnabled(false);
    touchEnded({1050, 540});
    EXPECT_FALSE(control_->isOn());
    EXPECT_TRUE(reports_.empty());
    settle();
    EXPECT_FLOAT_EQ(thumbX(), 900);
}

TEST_F(ControlSwitchTest, SettingTheStateFromCodeReportsNothing) {
    control_->setOn(true);
    EXPECT_TRUE(control_->isOn());
    EXPECT_FLOAT_EQ(thumbX(), 1020) << "not animated: the thumb is there at once";
    // The second argument asks for the slide, so the thumb is still at 1020 right after the call
    // and reaches 900 only after settling.
    control_->setOn(false, true);
    EXPECT_FLOAT_EQ(thumbX(), 1020);
    settle();
    EXPECT_FLOAT_EQ(thumbX(), 900);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(ControlSwitchTest, CallbackMayRemoveTheSwitch) {
    control_->setOnValueChanged([this](ControlSwitch* sender, bool) {
        reports_.push_back(true);
        // Taking the switch out of the scene here may drop its last reference while it is still
        // handling the touch. The frames stepped afterwards would reach anything still scheduled
        // for it.
        sender->removeFromParent();
    });
    tap({960, 540});
    stepFrames(2);
    EXPECT_EQ(reports_.size(), 1u);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(ControlSwitchTest, CallbackMayReplaceItselfWhileItRuns) {
    const std::string note(100, 'n');  // kept by the running closure, on the heap
    control_->setOnValueChanged([this, note](ControlSwitch* sender, bool on) {
        // Replacing the stored callback must not destroy the closure that is running, or the
        // captured note would be gone on the next line.
        sender->setOnValueChanged([this](ControlSwitch*, bool) { reports_.push_back(false); });
        EXPECT_EQ(note, std::string(100, 'n')) << "the running callback is still alive";
        reports_.push_back(on);
    });
    tap({960, 540});
    settle();
    // The second tap goes to the replacement, which adds the false. The first closure has run only
    // once.
    tap({960, 540});
    EXPECT_EQ(reports_, (std::vector<bool>{true, false}));
}

TEST_F(ControlSwitchTest, TakesTouchesAgainAfterACleanRemovalAndReturn) {
    // The extra reference keeps the switch alive while it has no parent. It is given back once the
    // scene holds the switch again.
    control_->retain();
    control_->removeFromParentAndCleanup(true);
    scene_->addChild(control_);
    control_->release();
    // Shows that the switch listens for touches again after a removal with cleanup.
    tap({960, 540});
    EXPECT_TRUE(control_->isOn());
}

TEST_F(ControlSwitchTest, PicturesByFrameNameOrFile) {
    SpriteFrame* frame = SpriteFrame::createWithTexture(TextureCache::shared().getPlaceholder(), Rect{0, 0, 30, 20});
    // Registers a frame under the name of only one of the four pictures. That one must come from
    // the cache, while the others are looked up as files.
    SpriteFrameCache::shared().addSpriteFrame(frame, "switch-on.png");
    ControlSwitch* named = ControlSwitch::create("switch-mask.png", "switch-on.png", "switch-off.png", "thumb.png");
    ASSERT_NE(named, nullptr);
    EXPECT_TRUE(named->getOnSprite()->isFrameDisplayed(frame));
    EXPECT_TRUE(named->getOffSprite()->getTexture()->isPlaceholder()) << "a missing file shows the placeholder";
    // The mask sets the size of the whole switch.
    EXPECT_EQ(named->getContentSize(), named->getMaskSprite()->getContentSize());
}

TEST_F(ControlSwitchTest, EverySpriteIsNeeded) {
    // With a sprite missing, create returns null and logs a line naming the class instead of
    // building a partial switch.
    EXPECT_EQ(ControlSwitch::create(solid(10, 10), nullptr, solid(10, 10), solid(4, 4)), nullptr);
    EXPECT_TRUE(log_.contains("ControlSwitch"));
}

}  // namespace
