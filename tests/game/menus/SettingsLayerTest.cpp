// The settings panel over the main menu: it opens from the settings button with the stored states,
// its switches store the settings through the main menu and switch the sound, it closes on the
// dimmed area, the corner spot and the back key, and the closing touch presses nothing beneath.

#include <iostream>

#include "ParentScreensFixture.h"
#include "TextOnScreen.h"
#include "engine/render/Label.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/MenuItem.h"
#include "game/foundation/SettingsScreenCallbacks.h"
#include "game/menus/MenuLayer.h"

using namespace parentscreens;
using textonscreen::readText;
using textonscreen::TextOnScreen;

namespace {

class SettingsLayerTest : public ParentScreensTest {
protected:
    MenuLayer* menu() const { return static_cast<MenuLayer*>(mainMenu()); }

    // The settings button pressed; the panel opens at the end of its 0.5 s bounce.
    void openFromMenu() {
        ASSERT_TRUE(menu()->isActive());
        tapOn(menu()->settingsButton);
        harness.stepSeconds(0.6);
        ASSERT_TRUE(settings->isVisible());
        ASSERT_TRUE(settings->isActive());
    }
    bool open() const { return settings->isVisible() && settings->isActive(); }
    // A point on the dimmed area, away from the box.
    engine::Vec2 dimmedPoint() const {
        return {0.5f * CustomGlobals::visibleSize.width, 0.05f * CustomGlobals::visibleSize.height};
    }
};

TEST_F(SettingsLayerTest, HiddenAndInactiveUntilTheSettingsButtonOpensIt) {
    startGame();
    EXPECT_FALSE(settings->isVisible());
    EXPECT_FALSE(settings->isActive());
    EXPECT_FALSE(settings->musicSwitch->isEnabled());
    openFromMenu();
    EXPECT_FALSE(menu()->isActive());
    EXPECT_TRUE(settings->musicSwitch->isEnabled());
    EXPECT_TRUE(settings->cameraSwitch->isEnabled());
    // Nothing stored yet: both on.
    EXPECT_TRUE(settings->musicSwitch->isOn());
    EXPECT_TRUE(settings->cameraSwitch->isOn());
}

TEST_F(SettingsLayerTest, MusicSwitchStoresTheSettingAndSilencesEverySound) {
    startGame();
    ASSERT_TRUE(CustomGlobals::isMusicOn);
    openFromMenu();

    tapOn(settings->musicSwitch);
    harness.stepSeconds(0.3);
    EXPECT_FALSE(settings->musicSwitch->isOn());
    EXPECT_TRUE(store().has(CustomGlobals::musicKey));
    EXPECT_FALSE(store().getBool(CustomGlobals::musicKey, true));
    EXPECT_FALSE(CustomGlobals::isMusicOn);
    EXPECT_FALSE(app->getAudio().isEnabled());
    // The camera setting is untouched.
    EXPECT_FALSE(store().has(CustomGlobals::cameraKey));

    tapOn(settings->musicSwitch);
    harness.stepSeconds(0.3);
    EXPECT_TRUE(settings->musicSwitch->isOn());
    EXPECT_TRUE(store().getBool(CustomGlobals::musicKey, false));
    EXPECT_TRUE(CustomGlobals::isMusicOn);
    EXPECT_TRUE(app->getAudio().isEnabled());
    EXPECT_EQ(app->getAudio().getState(CustomGlobals::musicId), engine::AudioState::Playing);
    EXPECT_FLOAT_EQ(app->getAudio().getVolume(CustomGlobals::musicId), CustomGlobals::musicVolume);
}

TEST_F(SettingsLayerTest, CameraSwitchStoresThePhotoSetting) {
    startGame();
    ASSERT_TRUE(CustomGlobals::isCameraOn);
    openFromMenu();

    tapOn(settings->cameraSwitch);
    harness.stepSeconds(0.3);
    EXPECT_FALSE(settings->cameraSwitch->isOn());
    EXPECT_FALSE(store().getBool(CustomGlobals::cameraKey, true));
    EXPECT_FALSE(CustomGlobals::isCameraOn);
    // The sound stays as it was.
    EXPECT_TRUE(app->getAudio().isEnabled());
    EXPECT_FALSE(store().has(CustomGlobals::musicKey));

    // Reopened later, the panel shows what was stored.
    harness.backKey();
    harness.stepSeconds(0.6);
    openFromMenu();
    EXPECT_FALSE(settings->cameraSwitch->isOn());
    EXPECT_TRUE(settings->musicSwitch->isOn());
}

TEST_F(SettingsLayerTest, TheSwitchesWorkInTheReducedArtProfile) {
    startGame(0.5f);
    ASSERT_FLOAT_EQ(CustomGlobals::deviceScaleFactor, 0.5f);
    openFromMenu();
    tapOn(settings->cameraSwitch);
    tapOn(settings->musicSwitch);
    harness.stepSeconds(0.3);
    EXPECT_FALSE(store().getBool(CustomGlobals::cameraKey, true));
    EXPECT_FALSE(store().getBool(CustomGlobals::musicKey, true));
    tapOn(settings->closeItem);
    EXPECT_FALSE(open());
}

TEST_F(SettingsLayerTest, StoredStatesShowFromTheStartOfTheRun) {
    {
        // A run before this one turned both off.
        engine::Store earlier(writable.path() + "/" + engine::Store::defaultFileName);
        earlier.setBool(CustomGlobals::musicKey, false);
        earlier.setBool(CustomGlobals::cameraKey, false);
        earlier.flush();
    }
    startGame();
    openFromMenu();
    EXPECT_FALSE(settings->musicSwitch->isOn());
    EXPECT_FALSE(settings->cameraSwitch->isOn());
}

TEST_F(SettingsLayerTest, OpeningAfterTheHostsMusicToggleShowsTheNewState) {
    startGame();
    openFromMenu();
    ASSERT_TRUE(settings->musicSwitch->isOn());
    harness.backKey();
    harness.stepSeconds(0.6);

    // The host's own settings screen turns music off (its work runs on the main thread).
    SettingsScreenCallbacks::toogleMusic();
    ASSERT_FALSE(store().getBool(CustomGlobals::musicKey, true));
    openFromMenu();
    EXPECT_FALSE(settings->musicSwitch->isOn());

    harness.backKey();
    harness.stepSeconds(0.6);
    SettingsScreenCallbacks::toogleMusic();
    openFromMenu();
    EXPECT_TRUE(settings->musicSwitch->isOn());
}

// How the panel is closed, or not.
struct CloseCase {
    const char* name;
    enum { DimmedArea, Box, CornerSpot, BackKey, OtherKey } how;
    bool closes;
};
void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }


class SettingsCloseTest : public SettingsLayerTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(SettingsCloseTest, ClosesOnlyOutsideTheBoxOnTheSpotOrTheBackKey) {
    const CloseCase c = GetParam();
    startGame();
    openFromMenu();
    switch (c.how) {
        case CloseCase::DimmedArea: harness.tap(dimmedPoint()); break;
        // The middle of the box, between the title and the switches' rows.
        case CloseCase::Box: harness.tap(settings->boxItem->convertToWorldSpace(
                                  {0.5f * settings->boxItem->getContentSize().width,
                                   0.25f * settings->boxItem->getContentSize().height}));
            break;
        case CloseCase::CornerSpot: tapOn(settings->closeItem); break;
        case CloseCase::BackKey: harness.backKey(); break;
        case CloseCase::OtherKey: harness.typeKey(engine::KeyCode::Space); break;
    }
    harness.stepFrames(1);
    // The back key that closes the panel does not also quit the game.
    EXPECT_FALSE(harness.director()->isEndRequested());
    EXPECT_EQ(!open(), c.closes);
    EXPECT_EQ(settings->musicSwitch->isEnabled(), !c.closes);
    if (!c.closes) {
        EXPECT_FALSE(menu()->isActive());
        return;
    }
    // The main menu takes taps again 0.5 s after the panel closed, not before.
    harness.stepSeconds(0.4);
    EXPECT_FALSE(menu()->isActive());
    harness.stepSeconds(0.2);
    EXPECT_TRUE(menu()->isActive());
    EXPECT_FALSE(open());
}

INSTANTIATE_TEST_SUITE_P(Touches, SettingsCloseTest,
                         ::testing::Values(CloseCase{"dimmedArea", CloseCase::DimmedArea, true},
                                           CloseCase{"box", CloseCase::Box, false},
                                           CloseCase{"cornerSpot", CloseCase::CornerSpot, true},
                                           CloseCase{"backKey", CloseCase::BackKey, true},
                                           CloseCase{"otherKey", CloseCase::OtherKey, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsLayerTest, TheBackKeyDoesNothingWhileThePanelIsClosed) {
    startGame();
    // The main menu inactive (a transition, say), so the game scene's own rule does nothing either.
    menu()->deactivate();
    harness.backKey();
    harness.stepSeconds(0.6);
    EXPECT_FALSE(settings->isVisible());
    EXPECT_FALSE(menu()->isActive());
    EXPECT_FALSE(harness.director()->isEndRequested());
}

TEST_F(SettingsLayerTest, TheClosingTouchCannotPressAMainMenuButtonBeneath) {
    startGame();
    ASSERT_TRUE(CustomGlobals::isParentPageOn);
    openFromMenu();
    // A finger lands on the dimmed area right over the parents' button and rests there past the
    // main menu's 0.5 s pause before it lifts.
    const engine::Vec2 overParents = centreOf(menu()->parentsButton);
    harness.touchBegan(overParents);
    EXPECT_FALSE(open());
    harness.stepSeconds(1.0);
    ASSERT_TRUE(menu()->isActive());
    harness.touchEnded(overParents);
    harness.stepSeconds(0.6);
    EXPECT_FALSE(gate->isVisible());
    EXPECT_TRUE(menu()->isActive());
    // The next, fresh tap does press it.
    tapOn(menu()->parentsButton);
    harness.stepSeconds(0.1);
    EXPECT_TRUE(gate->isVisible());
}

TEST_F(SettingsLayerTest, ASwitchMovedWhileThePanelIsClosingReportsNothing) {
    startGame();
    openFromMenu();
    // A finger drags the music thumb while another closes the panel.
    const engine::Vec2 thumb = centreOf(settings->musicSwitch);
    harness.touchBegan(thumb, 1);
    harness.touchMoved(thumb - engine::Vec2{60, 0}, 1);
    harness.backKey();
    harness.touchEnded(thumb - engine::Vec2{120, 0}, 1);
    harness.stepSeconds(0.3);
    EXPECT_FALSE(store().has(CustomGlobals::musicKey));
    EXPECT_TRUE(CustomGlobals::isMusicOn);
    EXPECT_TRUE(app->getAudio().isEnabled());
}

TEST_F(SettingsLayerTest, ScreenshotOfThePanelOverTheMainMenu) {
    startGame();
    if (!attachRenderer()) GTEST_SKIP() << "no headless OpenGL ES here";
    openFromMenu();
    tapOn(settings->cameraSwitch);
    harness.stepSeconds(0.3);
    shoot("settings_panel.png");
    // The dimmed area is dark; the box's middle is light; the title is drawn on it.
    const engine::Color4B dim = pixel(dimmedPoint());
    EXPECT_LT(dim.r + dim.g + dim.b, 3 * 120);
    const engine::Color4B box = pixel(settings->boxItem->convertToWorldSpace(
        {0.5f * settings->boxItem->getContentSize().width, 0.3f * settings->boxItem->getContentSize().height}));
    EXPECT_GT(box.r + box.g + box.b, dim.r + dim.g + dim.b + 150);
}

// The panel drawn in one art profile: its title and labels are white, centred on their points of
// the box, and read on it.
class SettingsPictureTest : public SettingsLayerTest, public ::testing::WithParamInterface<float> {
protected:
    engine::Image drawn(const std::string& name) {
        shoot(name);
        return frame;
    }
    std::string profile() const { return GetParam() == 1.0f ? "full" : "sd"; }
};

TEST_P(SettingsPictureTest, TheTitleAndLabelsAreWhiteCentredOnTheirPointsAndReadOnTheBox) {
    startGame(GetParam());
    if (!attachRenderer()) GTEST_SKIP() << "no headless OpenGL ES here";
    openFromMenu();
    const engine::Image with = drawn("settings_texts_" + profile() + ".png");
    for (engine::Label* label : {settings->titleLabel, settings->musicLabel, settings->cameraLabel})
        label->setVisible(false);
    const engine::Image without = drawn("settings_no_texts_" + profile() + ".png");

    const engine::Size box = settings->boxItem->getContentSize();
    const struct {
        const char* name;
        engine::Label* label;
        engine::Vec2 point;
        engine::ControlSwitch* beside;
    } texts[] = {{"title", settings->titleLabel, {0.5f, 0.85f}, nullptr},
                 {"music", settings->musicLabel, {0.4f, 0.65f}, settings->musicSwitch},
                 {"camera", settings->cameraLabel, {0.4f, 0.5f}, settings->cameraSwitch}};
    for (const auto& t : texts) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(t.label->getColor(), (engine::Color3B{255, 255, 255}));
        EXPECT_EQ(t.label->getAnchorPoint(), (engine::Vec2{0.5f, 0.5f}));
        EXPECT_EQ(t.label->getParent(), settings->boxItem);
        EXPECT_EQ(t.label->getPosition(), (engine::Vec2{t.point.x * box.width, t.point.y * box.height}));

        const TextOnScreen seen = readText(with, without, textonscreen::grown(textonscreen::canvasBox(t.label), 4));
        std::cout << "[ settings ] " << t.name << " at " << profile() << ": " << seen << "\n";
        EXPECT_GT(seen.corePixels, 30) << seen;
        EXPECT_LE(textonscreen::difference(seen.text, {255, 255, 255, 255}), 30) << seen;
        EXPECT_GE(seen.contrast, 3.0) << seen;
        // The ink sits centred on the text's point of the box, and clear of its switch.
        const engine::Vec2 point = settings->boxItem->convertToWorldSpace({t.point.x * box.width, t.point.y * box.height});
        EXPECT_NEAR(seen.ink.getMidX(), point.x, 0.05f * seen.ink.size.width + 2) << seen;
        EXPECT_NEAR(seen.ink.getMidY(), point.y, 0.5f * seen.ink.size.height) << seen;
        if (t.beside) {
            const engine::Rect switchBox = textonscreen::canvasBox(t.beside);
            EXPECT_LT(seen.ink.getMaxX() + 10 * CustomGlobals::deviceScaleFactor, switchBox.getMinX())
                << seen << ", switch from x " << switchBox.getMinX();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, SettingsPictureTest, ::testing::Values(1.0f, 0.5f),
                         [](const auto& info) { return std::string(info.param == 1.0f ? "full" : "sd"); });

}  // namespace
