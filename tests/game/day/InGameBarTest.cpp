// The in-game bar: its buttons' places, the wake-up passed by the monster's taps, next and back
// refused while the bar is off or a prop is dragged, home and the back key, and the photo: the
// file, the flash, the framed picture, the gallery call by the camera setting, and the blocker
// that takes every touch while the photo shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "FlowFixture.h"
#include "engine/actions/Actions.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "game/day/activities/ActivityWakeUp.h"
#include "game/monster/MonsterBody.h"

namespace daytest {
namespace {

using engine::Vec2;

// A breakfast whose preparation brings back in when the wake-up hid it, as the real one does.
class ShowingBreakfast : public Activity {
public:
    static ShowingBreakfast* create() {
        auto* activity = new ShowingBreakfast();
        activity->initActivity(Breakfast, morningSky);
        activity->autorelease();
        return activity;
    }
    void load() override { loadWithBox(); }
    // The base preparation runs first. The bar is then reached through the shared scene, so this
    // works only while a game is running.
    void prepare() override {
        Activity::prepare();
        MenuGameLayer* bar = GameScene::sharedInstance()->gameLayer->menuGameLayer;
        // Scale 0 is the mark of a hidden back button. At another scale the bar is left alone,
        // which keeps the relative slide below from being added to a photo button already in its
        // place.
        if (bar->backButton->getScale() == 0) {
            bar->photoButton->runAction(engine::MoveBy::create(0.5f, {-0.1f * CustomGlobals::canvasSize.width, 0}));
            // The delay equals the length of the photo button's slide, so back grows only once its
            // place is free. The two take 1.0 s together.
            bar->backButton->runAction(engine::Sequence::create(
                engine::DelayTime::create(0.5f),
                engine::EaseElasticOut::create(engine::ScaleTo::create(0.5f, 1.0f), 0.7f)));
        }
    }
};

class InGameBarTest : public FlowFixture {
protected:
    testsupport::CapturedLog quiet;

    // Brings the game to a running activity and then empties both records, so later counts cover
    // only what the test itself does. The 1.5 s lets the entry finish and the bar become active.
    // The return type has to stay void for the ASSERT to compile.
    void playAt(DayType day, int position) {
        enterDay(day, position);
        harness.stepSeconds(1.5);
        ASSERT_TRUE(bar->isActive());
        journal.clear();
        audioEvents.clear();
    }

    // Finds the framed photo among the bar's children by its tilt of exactly 9 degrees, and
    // returns null when none shows. If the bar's tilt changes, this number must change with it, or
    // the tests that expect null would pass without looking at anything.
    engine::Node* frameOnScreen() const {
        for (engine::Node* child : bar->getChildren())
            if (child->getRotation() == 9.0f) return child;
        return nullptr;
    }

    // A prop drawn high above the others that counts the touches it gets.
    engine::Sprite* highProp(int* touches) {
        engine::Sprite* prop = engine::Sprite::createWithSpriteFrameName("wakeup_bed.png");
        prop->setPosition(0.5f * CustomGlobals::canvasSize.width, 0.4f * CustomGlobals::canvasSize.height);
        prop->setGlobalZOrder(30);
        stage->getCurrentActivity()->addChild(prop);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [touches, prop](engine::Touch* touch) {
            const engine::Size size = prop->getContentSize();
            // The touch is brought into the prop's own space, where its content runs from (0, 0)
            // to its size. A touch outside returns false, so it is not counted and stays free for
            // other listeners.
            if (!engine::Rect{{0, 0}, size}.containsPoint(prop->convertTouchToNodeSpace(touch))) return false;
            ++*touches;
            return true;
        };
        harness.director()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, prop);
        return prop;
    }
};

TEST_F(InGameBarTest, TheButtonsStandWhereTheTableSaysOnWideAndTallScreens) {
    const struct {
        engine::Size window;
        int deviceType;
        float rowHeight;
    } cases[] = {{{1920, 1080}, 0, 0.88f}, {{2048, 1536}, 1, 0.92f}, {{960, 540}, 0, 0.88f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height);
        // The window size is set before the start because the layout under test is computed from
        // it.
        windowSize = c.window;
        startFlow(c.window.width == 960 ? 0.5f : 1.0f);
        ASSERT_EQ(CustomGlobals::deviceType, c.deviceType);
        const float W = CustomGlobals::canvasSize.width;
        const float vW = CustomGlobals::visibleSize.width;
        const float vH = CustomGlobals::visibleSize.height;
        const engine::Size home = bar->homeButton->getContentSize();
        // Places are read from each button's parent, since the button's own position is only an
        // offset, which the photo button's slide changes. Home stands half its size in from the
        // top left corner, then 2 points back towards that corner.
        EXPECT_EQ(bar->homeButton->getParent()->getPosition(), (Vec2{0.5f * home.width - 2, vH - 0.5f * home.height + 2}));
        // Where canvas and visible width are equal, photo and next share one place, and back
        // stands 0.1 W to the left: at 1920, about 1757 and 1565. This is why the photo button
        // moves 0.1 W aside when next comes in and 0.2 W when both are there.
        EXPECT_EQ(bar->photoButton->getParent()->getPosition(), (Vec2{0.915f * vW, c.rowHeight * vH}));
        EXPECT_EQ(bar->backButton->getParent()->getPosition(), (Vec2{0.815f * W, c.rowHeight * vH}));
        EXPECT_EQ(bar->nextButton->getParent()->getPosition(), (Vec2{0.915f * W, c.rowHeight * vH}));
        EXPECT_EQ(bar->backButton->getScale(), 0.0f);
        EXPECT_EQ(bar->nextButton->getScale(), 0.0f);
        EXPECT_TRUE(static_cast<engine::Sprite*>(bar->backButton->getNormalImage())->isFlippedX());
        EXPECT_FALSE(static_cast<engine::Sprite*>(bar->nextButton->getNormalImage())->isFlippedX());
        EXPECT_FALSE(bar->logo->isVisible());
        EXPECT_FALSE(bar->isActive());
        // The entry step: back and next in at once, the photo button 0.2 W further left.
        bar->buttonAnimationEntry();
        EXPECT_EQ(bar->photoButton->getPositionX(), -0.2f * W);
        EXPECT_EQ(bar->backButton->getScale(), 1.0f);
        EXPECT_EQ(bar->nextButton->getScale(), 1.0f);
    }
}

TEST_F(InGameBarTest, TheMonstersSecondWakeUpTapBringsTheNextButtonIn) {
    // Registered before the start, which makes the activities. The kind is also left out of the
    // set given to startFlow, so this creator supplies it.
    ownCreator(Kind::WakeUp, [this](GameLayer&) -> Activity* { return TapWakeUp::create(&journal); });
    startFlow(1.0f, allBut({Kind::WakeUp}));
    stage->monster->init(Monster::generateTwinDefinition(1), true);
    enterDay(DayType::Farm, 0);
    ASSERT_EQ(stage->getCurrentActivity()->type, Kind::WakeUp);
    harness.stepSeconds(1.5);
    ASSERT_TRUE(bar->isActive());
    ASSERT_EQ(stage->monster->state, MonsterState::Asleep);
    EXPECT_EQ(bar->nextButton->getScale(), 0.0f);
    // Next is not there yet: nothing leads on.
    EXPECT_EQ(bar->nextButton->getBoundingBox().size.width, 0.0f);

    const Vec2 belly = onScreen(stage->monster->body, {0.5f * stage->monster->body->getContentSize().width,
                                                        0.4f * stage->monster->body->getContentSize().height});
    harness.tap(belly);
    // The wait gives an animation time to run, so a next button that was merely slow to appear
    // would still be caught here.
    harness.stepSeconds(1.2);
    EXPECT_EQ(bar->nextButton->getScale(), 0.0f) << "the first tap only annoys it";
    harness.tap(belly);
    harness.stepSeconds(1.2);
    EXPECT_EQ(bar->nextButton->getScale(), 1.0f);
    // Only next has come in, so the photo button has moved one place, not two. The tolerance
    // allows for the end of an animated slide.
    EXPECT_NEAR(bar->photoButton->getPositionX(), -0.1f * CustomGlobals::canvasSize.width, 0.5f);
    // And it leads on to the breakfast.
    press(bar->nextButton);
    EXPECT_EQ(index(), 1);
    harness.stepSeconds(1.1);
    EXPECT_EQ(count("Breakfast.turnOn"), 1u);
}

TEST_F(InGameBarTest, ResumingAtBreakfastPutsThePhotoButtonInItsPlace) {
    ownCreator(Kind::Breakfast, [](GameLayer&) -> Activity* { return ShowingBreakfast::create(); });
    startFlow(1.0f, allBut({Kind::Breakfast}));
    // The wake-up of another day kind hid back and next.
    bar->backButton->setScale(0);
    bar->nextButton->setScale(0);
    bar->photoButton->setPosition(0, 0);
    enterDay(DayType::School, 1);
    harness.stepSeconds(1.0);
    // The slide in ShowingBreakfast is relative: run on top of this place it would end at -0.3 W.
    // That class also brings in back alone, so next's scale of 1 below has to come from elsewhere.
    EXPECT_FLOAT_EQ(bar->photoButton->getPositionX(), -0.2f * CustomGlobals::canvasSize.width);
    EXPECT_EQ(bar->backButton->getScale(), 1.0f);
    EXPECT_EQ(bar->nextButton->getScale(), 1.0f);
}

TEST_F(InGameBarTest, NextPressedTwiceQuicklyStepsOnce) {
    startFlow(0.5f);
    playAt(DayType::School, 1);
    press(bar->nextButton);
    // No frame passes between the presses, so the first must switch the bar off within the call
    // itself. Otherwise the index would go from 1 to 3 and the sound would play twice.
    press(bar->nextButton);
    EXPECT_EQ(index(), 2);
    EXPECT_EQ(timesPlayed("button.mp3"), 1u);
    EXPECT_FALSE(bar->isActive());
    EXPECT_FALSE(stage->isActive());
    // The bounce.
    harness.stepSeconds(0.25);
    // The bounce peaks at 1.2 after about 0.25 s and is over by 0.55 s, although the bar is
    // already inactive.
    EXPECT_NEAR(bar->nextButton->getScale(), 1.2f, 0.02f);
    harness.stepSeconds(0.3);
    EXPECT_EQ(bar->nextButton->getScale(), 1.0f);
}

TEST_F(InGameBarTest, WhileAPropIsDraggedNextAndBackWaitButHomeTakesThePlayerHome) {
    startFlow(1.0f);
    playAt(DayType::Museum, 5);
    // The lock is static, so a plain node of the test's own can hold it and no real prop has to be
    // dragged. The RefPtr keeps that node alive while the lock is held.
    engine::RefPtr<engine::Node> finger(engine::Node::create());
    ASSERT_TRUE(DraggableObject::draggingLock.take(finger.get()));
    press(bar->nextButton);
    press(bar->backButton);
    EXPECT_EQ(index(), 5);
    // The index alone would not tell a refused press from a step forward followed by a step back,
    // as both end at 5. The bar still active and the silence do.
    EXPECT_TRUE(bar->isActive());
    EXPECT_TRUE(playedSince().empty()) << "ignored without a sound";

    press(bar->homeButton);
    // Going home frees the lock although its holder never let go; a lock left taken would keep
    // refusing next and back later on.
    EXPECT_FALSE(DraggableObject::draggingLock);
    EXPECT_EQ(timesPlayed("button.mp3"), 1u);
    EXPECT_FALSE(bar->isActive());
    // The activity goes inactive within the press, while hiding the stage and emptying its list
    // are checked only after the 0.7 s way home.
    EXPECT_FALSE(stage->getCurrentActivity()->isActive());
    harness.stepSeconds(0.7);
    EXPECT_FALSE(stage->isVisible());
    EXPECT_TRUE(stage->activities.empty());
    // Going home keeps the position in the day.
    EXPECT_EQ(index(), 5);
}

TEST_F(InGameBarTest, TheBackKeyGoesHomeExactlyLikeTheHomeButton) {
    startFlow(1.0f);
    playAt(DayType::Farm, 2);
    harness.backKey();
    EXPECT_FALSE(bar->isActive());
    EXPECT_EQ(timesPlayed("button.mp3"), 1u);
    harness.stepSeconds(0.25);
    // The home button bounces even though no finger touched it, a sign that the key takes the same
    // path as a press.
    EXPECT_NEAR(bar->homeButton->getScale(), 1.2f, 0.02f);
    harness.stepSeconds(0.5);
    EXPECT_FALSE(stage->isVisible());
    EXPECT_EQ(count("BrushTeeth.unload"), 1u);
    EXPECT_FALSE(harness.director()->isEndRequested());
}

TEST_F(InGameBarTest, AFailedCaptureShowsNothingAndGivesTheBarBackAtOnce) {
    startFlow(0.5f);
    playAt(DayType::School, 2);
    press(bar->photoButton);
    // Everything up to the first stepped frame is checked straight after the press: buttons
    // hidden, logo shown, sound played and touches blocked before the capture has had a frame to
    // run in.
    EXPECT_TRUE(bar->photoInProgress);
    EXPECT_FALSE(bar->homeButton->isVisible());
    EXPECT_FALSE(bar->nextButton->isVisible());
    EXPECT_TRUE(bar->logo->isVisible());
    EXPECT_EQ(timesPlayed("flash.mp3"), 1u);
    EXPECT_TRUE(bar->touchBlocker->isEnabled());
    // No renderer draws here, so the capture fails on the next frame.
    for (int frame = 0; frame < 10; ++frame) {
        harness.stepFrames(1);
        EXPECT_EQ(bar->dimLayer->getOpacity(), 0) << "the game is never dimmed, frame " << frame;
    }
    EXPECT_FALSE(bar->photoInProgress);
    EXPECT_TRUE(bar->isActive());
    EXPECT_FALSE(bar->touchBlocker->isEnabled());
    EXPECT_TRUE(bar->homeButton->isVisible());
    EXPECT_FALSE(bar->logo->isVisible());
    EXPECT_EQ(frameOnScreen(), nullptr);
    for (const std::string& call : host->calls) EXPECT_EQ(call.find("savePhotoToGalleryJNI"), std::string::npos);
}

TEST_F(InGameBarTest, APhotoIsFramedAndGoesToTheGalleryOnlyWithTheCameraSettingOn) {
    for (bool camera : {true, false}) {
        SCOPED_TRACE(camera ? "camera on" : "camera off");
        startFlow(1.0f);
        if (!attachRenderer()) GTEST_SKIP() << "no headless OpenGL ES here";
        CustomGlobals::isCameraOn = camera;
        playAt(DayType::School, 1);
        int propTouches = 0;
        engine::Sprite* prop = highProp(&propTouches);
        // This tap proves that the prop does take touches, so a count that stays at 1 later means
        // the blocker stopped them.
        harness.tap(prop->getPosition());
        ASSERT_EQ(propTouches, 1);
        host->calls.clear();

        press(bar->photoButton);
        // The capture, then the flash's fade-in and hold, then the framed photo.
        harness.stepSeconds(0.3);

        const std::string file = writable.file(MenuGameLayer::captureFile);
        EXPECT_TRUE(std::filesystem::exists(file));
        engine::Node* frame = frameOnScreen();
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->getChildrenCount(), 1u);
        const std::vector<std::string> gallery{"savePhotoToGalleryJNI " + file};
        std::vector<std::string> saved;
        // Only the gallery calls are picked out, as the host may record others. The exact list
        // then demands one call with the full path when the setting is on, and none when it is
        // off.
        for (const std::string& call : host->calls)
            if (call.rfind("savePhotoToGalleryJNI", 0) == 0) saved.push_back(call);
        EXPECT_EQ(saved, camera ? gallery : std::vector<std::string>{});

        // While it shows, nothing beneath takes a touch: not the prop drawn high, not the bar.
        harness.stepSeconds(0.5);
        if (camera) shoot("photo_framed.png");
        // The drag begins on the prop, so without the blocker its listener would count the touch.
        harness.drag(prop->getPosition(), prop->getPosition() + Vec2{200, 0});
        press(bar->nextButton);
        press(bar->photoButton);
        EXPECT_EQ(propTouches, 1);
        EXPECT_EQ(index(), 1);
        EXPECT_EQ(bar->dimLayer->getOpacity(), MenuGameLayer::dimOpacity);

        // About 2.5 s after it showed, the frame has dropped away and the bar is back.
        harness.stepSeconds(2.2);
        EXPECT_EQ(frameOnScreen(), nullptr);
        EXPECT_FALSE(bar->photoInProgress);
        EXPECT_TRUE(bar->isActive());
        EXPECT_FALSE(bar->touchBlocker->isEnabled());
        EXPECT_EQ(bar->dimLayer->getOpacity(), 0);
        // The same tap counts again, so the blocker has really let go.
        harness.tap(prop->getPosition());
        EXPECT_EQ(propTouches, 2);
        // Photos are written under one file name, so a texture left in the cache under that key
        // could be shown in place of the next photo.
        EXPECT_EQ(engine::TextureCache::shared().getTextureForKey(file), nullptr) << "the photo's texture is let go";
    }
}

// The canvas rectangle a node's content covers, grown by a share of its size on every side.
engine::Rect coveredBy(engine::Node* node, float grown) {
    const engine::Size size = node->getContentSize();
    const Vec2 low = node->convertToWorldSpace({-grown * size.width, -grown * size.height});
    const Vec2 high = node->convertToWorldSpace({(1 + grown) * size.width, (1 + grown) * size.height});
    return engine::Rect{std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
                        std::abs(high.y - low.y)};
}

engine::Image readPng(const std::string& path) {
    const std::string bytes = testsupport::TempDir::read(path);
    engine::Image image;
    image.loadPng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), path);
    return image;
}

// The share of the pixels inside (or outside) the rectangles whose colour differs by more than a
// few levels in some channel between two pictures of the canvas (rows from the top).
double shareChanged(const engine::Image& a, const engine::Image& b, const std::vector<engine::Rect>& areas,
                    bool inside) {
    size_t looked = 0, changed = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            // Takes the pixel's centre and turns the row round, since picture rows count from the
            // top and the canvas from the bottom: in a picture 1080 high, row 0 lies at 1079.5.
            // This needs one pixel per canvas point.
            const Vec2 point{x + 0.5f, a.height() - y - 0.5f};
            const bool in = std::any_of(areas.begin(), areas.end(),
                                        [&](const engine::Rect& area) { return area.containsPoint(point); });
            if (in != inside) continue;
            const engine::Color4B p = a.pixel(x, y), q = b.pixel(x, y);
            // The channel that differs most decides, and alpha is ignored. 100 against 108 counts
            // as unchanged, 100 against 109 as changed.
            const int most = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            ++looked;
            if (most > 8) ++changed;
        }
    }
    // With no pixel looked at the answer is 1.0, so a check for "almost nothing changed" fails
    // instead of passing on an empty comparison.
    return looked ? static_cast<double>(changed) / static_cast<double>(looked) : 1.0;
}

struct PhotoCase {
    float scale;
    double frameTime;
};

// gtest finds this by argument lookup when it prints a parameter, so it has to stay in the
// namespace of PhotoCase.
std::ostream& operator<<(std::ostream& out, const PhotoCase& c) {
    return out << "scale " << c.scale << ", frames of " << c.frameTime << " s";
}

// Builds names such as FullArtAt60Hz and SdArtAt20Hz, with letters and digits only, as gtest
// requires. The rate is rounded because 1 / (1.0 / 60) may land just under 60, which a plain cast
// would turn into 59.
std::string photoCaseName(const testing::TestParamInfo<PhotoCase>& info) {
    return (info.param.scale == 1.0f ? std::string("FullArt") : std::string("SdArt")) + "At" +
           std::to_string(static_cast<int>(std::lround(1 / info.param.frameTime))) + "Hz";
}

class PhotoTest : public InGameBarTest, public testing::WithParamInterface<PhotoCase> {};

// The photo is the scene of the frame drawn just before the press, with the logo and without the
// buttons, in both art profiles and however long a frame lasts; the flash comes after it.
TEST_P(PhotoTest, ThePhotoIsTheSceneDrawnJustBeforeWithTheLogoAndWithoutTheButtons) {
    const PhotoCase c = GetParam();
    // The parameter info is built by hand to reuse the naming function. A name for each case keeps
    // the four from overwriting one another's pictures.
    const std::string name = "photo_" + photoCaseName({c, 0});
    // The real wake-up: a monster asleep in its bedroom.
    ownCreator(Kind::WakeUp, [](GameLayer& stage) -> Activity* {
        // The stage's own pointer to the wake-up is filled in here as well as the activity being
        // returned.
        stage.wakeUpActivity = ActivityWakeUp::create();
        return stage.wakeUpActivity;
    });
    startFlow(c.scale);
    if (!attachRenderer()) GTEST_SKIP() << "no headless OpenGL ES here";
    // As a headless run draws: only the frames a capture reads go through OpenGL.
    renderer->setDrawOnlyCapturedFrames(true);
    stage->monster->init(Monster::generateTwinDefinition(0), true);
    enterDay(DayType::School, 0);
    // Waits only until the bar is active; the limit of 600 frames turns an endless wait into a
    // failure on the next line.
    for (int frame = 0; frame < 600 && !bar->isActive(); ++frame) harness.stepFrames(1);
    ASSERT_TRUE(bar->isActive());
    // Changed only now, so the entry above runs with the same frame length in each case.
    harness.director()->setAnimationInterval(c.frameTime);
    // Measured before the press, while the buttons are shown and at rest. The logo's area can be
    // taken too, although it is still hidden.
    const std::vector<engine::Rect> buttons = {coveredBy(bar->homeButton, 0.15f), coveredBy(bar->photoButton, 0.15f),
                                               coveredBy(bar->backButton, 0.15f), coveredBy(bar->nextButton, 0.15f)};
    const engine::Rect logo = coveredBy(bar->logo, 0.02f);
    std::vector<engine::Rect> barAreas = buttons;
    barAreas.push_back(logo);

    shoot(name + "_before.png");
    // A copy, because shoot leaves its picture in the fixture's frame and the flash shot further
    // down replaces it.
    const engine::Image before = frame;
    press(bar->photoButton);
    // A single frame has to be enough to write the file, which is read straight afterwards.
    harness.stepFrames(1);
    const std::string photoFile = writable.file(MenuGameLayer::captureFile);
    const engine::Image photo = readPng(photoFile);
    // The error code form does not throw, so a copy that can't be made doesn't fail the test.
    std::error_code kept;  // a copy for a person to look at, beside the shots
    std::filesystem::copy_file(photoFile, std::filesystem::current_path() / "shots" / (name + "_photo.png"),
                               std::filesystem::copy_options::overwrite_existing, kept);
    // Fatal on failure, because the comparison reads both pictures at the coordinates of the
    // first.
    ASSERT_EQ(photo.width(), before.width());
    ASSERT_EQ(photo.height(), before.height());
    // A flash over the scene would alter nearly all of these pixels, far beyond the 1 % allowed.
    // The areas of the bar are left out, since they are meant to differ.
    EXPECT_LT(shareChanged(photo, before, barAreas, false), 0.01) << "the scene, not veiled by the flash";
    EXPECT_GT(shareChanged(photo, before, {logo}, true), 0.2) << "the logo is in the photo";
    EXPECT_GT(shareChanged(photo, before, {buttons[0]}, true), 0.2) << "the home button is not";
    EXPECT_GT(shareChanged(photo, before, {buttons[1]}, true), 0.2) << "the photo button is not";

    // Then the flash whitens the screen and holds; the framed photo comes when it has held.
    harness.stepSeconds(0.1);
    shoot(name + "_flash.png");
    // Three points spread over the screen stand for the whole of it, and even the darkest channel
    // at each must be nearly white.
    for (Vec2 point : {Vec2{0.1f, 0.1f}, Vec2{0.5f, 0.5f}, Vec2{0.9f, 0.6f}}) {
        const engine::Color4B seen =
            pixel({point.x * CustomGlobals::canvasSize.width, point.y * CustomGlobals::canvasSize.height});
        EXPECT_GE(std::min({seen.r, seen.g, seen.b}), 250) << "the flash at " << point.x << ", " << point.y;
    }
    // No frame yet here and one 0.2 s later: together the two checks bracket the moment at which
    // the photo replaces the flash.
    EXPECT_EQ(frameOnScreen(), nullptr);
    harness.stepSeconds(0.2);
    EXPECT_NE(frameOnScreen(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Profiles, PhotoTest,
                         testing::Values(PhotoCase{1.0f, 1.0 / 60}, PhotoCase{1.0f, 1.0 / 20},
                                         PhotoCase{0.5f, 1.0 / 60}, PhotoCase{0.5f, 1.0 / 20}),
                         photoCaseName);

TEST_F(InGameBarTest, TheFramedPhotoLooksRight) {
    startFlow(1.0f);
    if (!attachRenderer()) GTEST_SKIP() << "no headless OpenGL ES here";
    playAt(DayType::School, 1);
    press(bar->photoButton);
    harness.stepSeconds(0.5);
    shoot("photo_framed.png");
    const float vW = CustomGlobals::visibleSize.width;
    const float vH = CustomGlobals::visibleSize.height;
    // The white frame's margin, left of the photo near the middle; the dimmed game outside it.
    const engine::Color4B margin = pixel({0.5f * vW - 0.435f * vW, 0.5f * vH});
    EXPECT_GT(margin.r, 230);
    EXPECT_GT(margin.g, 230);
    EXPECT_GT(margin.b, 230);
    const engine::Color4B outside = pixel({0.01f * vW, 0.5f * vH});
    // An average below 140 per channel, which the dimming has to bring about.
    EXPECT_LT(outside.r + outside.g + outside.b, 3 * 140);
}

TEST_F(InGameBarTest, APhotoOfAnyScreenShapeFitsInsideItsFrame) {
    startFlow(1.0f);
    const float vW = CustomGlobals::visibleSize.width;
    const float vH = CustomGlobals::visibleSize.height;
    const struct {
        int width, height;
    } shapes[] = {{1920, 1080}, {960, 540}, {2048, 1536}, {1024, 768}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(testing::Message() << shape.width << "x" << shape.height);
        const std::string file = writable.file(std::to_string(shape.width) + ".png");
        // The picture is made here and handed straight to afterCaptured, so this test needs no
        // renderer.
        ASSERT_TRUE(engine::Image(shape.width, shape.height, engine::Color4B{200, 80, 40, 255}).savePng(file));
        // Set by hand because no press came before to set it.
        bar->photoInProgress = true;
        bar->afterCaptured(true, file);
        engine::Node* frame = frameOnScreen();
        ASSERT_NE(frame, nullptr);
        engine::Node* photo = frame->getChildren().front();
        const engine::Rect box = photo->getBoundingBox();
        EXPECT_LE(box.size.width, 0.85f * vW + 0.5f);
        EXPECT_LE(box.size.height, 0.85f * vH + 0.5f);
        // The larger ratio must be 1, so the photo fills the space in at least one direction. In a
        // visible area of 1920 by 1080 the limits are 1632 and 918: a 1024 by 768 picture becomes
        // 1224 by 918, with ratios 0.75 and 1.
        EXPECT_NEAR(std::max(box.size.width / (0.85f * vW), box.size.height / (0.85f * vH)), 1.0f, 0.002f);
        EXPECT_NEAR(box.getMidX(), 0.5f * frame->getContentSize().width, 0.5f);
        // Longer than the photo stays, so the next shape can't find the old frame in place of its
        // own.
        harness.stepSeconds(3);
        EXPECT_EQ(frameOnScreen(), nullptr);
    }
}

}  // namespace
}  // namespace daytest
