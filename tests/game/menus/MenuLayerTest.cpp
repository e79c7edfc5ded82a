// The main menu through the real scene: its layout in both profiles, the day buttons reaching the
// monster menu with their kind set, the drag lock a resting finger holds, the parental gate for
// the parents' and cross-promotion buttons, the settings panel, the two switches it feeds, the
// host's settings-screen close, and the back key.

#include "MenusFixture.h"

#include "engine/input/KeyCode.h"
#include "engine/render/Sprite.h"
#include "engine/storage/Store.h"
#include "game/foundation/GameConfig.h"
#include "game/foundation/SettingsScreenCallbacks.h"
#include "game/menus/ParentGateLayer.h"
#include "game/menus/SettingsLayer.h"

namespace menustest {
namespace {

// Each test launches the game itself, so it can first set the fixture's switches such as platform,
// internet or drawn. The pointers root, menu, monsters and curtain are filled in by that launch
// and stay null until then. Taps go through the harness at canvas points, and results are read
// from the scene, the host's journal and the audio events.
class MenuLayerTest : public MenusTest {
protected:
    // Read from root at each call, so it needs a finished launch and follows a relaunch within one
    // test.
    ParentGateLayer* gate() const { return root->parentGateLayer; }

    // Types the gate's answer, tens first, and lets the keys' bounces end.
    void typeAnswer(int answer) {
        // Two digits are sent whatever the answer: 42 gives 4 then 2, and 7 gives 0 then 7. A
        // hundreds digit would be dropped by the remainder.
        for (int digit : {answer / 10 % 10, answer % 10}) {
            engine::MenuItem* key = nullptr;
            // A key's tag is the digit it types, so the lookup does not depend on the order of the
            // keys.
            for (const auto& k : gate()->keys)
                if (k->getTag() == digit) key = k.get();
            // A failed ASSERT returns from this helper only; the calling test goes on with its
            // next line.
            ASSERT_NE(key, nullptr) << digit;
            tapOn(key);
            frames(2);
        }
        seconds(0.5);
    }
};

TEST_F(MenuLayerTest, LaidOutInBothProfiles) {
    // Both launches happen inside one test, so each pass must end with its own shutdown; the
    // fixture's TearDown runs only once, after the last.
    for (const Profile& profile : profiles) {
        SCOPED_TRACE(profile.name);
        launchToMainMenu(profile.scale);
        const float vW = CustomGlobals::visibleSize.width, vH = CustomGlobals::visibleSize.height;
        const float W = CustomGlobals::canvasSize.width;
        EXPECT_EQ(onCanvas(menu->schoolButton), (engine::Vec2{0.17f * vW, 0.38f * vH}));
        EXPECT_EQ(onCanvas(menu->farmButton), (engine::Vec2{0.5f * vW, 0.38f * vH}));
        EXPECT_EQ(onCanvas(menu->museumButton), (engine::Vec2{0.83f * vW, 0.38f * vH}));
        // The corner buttons stick 2 points out past the screen's edges.
        const engine::Rect settings = menu->settingsButton->getBoundingBox();
        // onCanvas gives the middle of the button, so half its width is added to reach the right
        // edge and half its height to reach the top one.
        EXPECT_FLOAT_EQ(onCanvas(menu->settingsButton).x + 0.5f * settings.size.width, W + 2);
        EXPECT_FLOAT_EQ(onCanvas(menu->settingsButton).y + 0.5f * settings.size.height, vH + 2);
        EXPECT_FLOAT_EQ(onCanvas(menu->parentsButton).x - 0.5f * menu->parentsButton->getContentSize().width, -2);
        ASSERT_NE(menu->crossPromoButton, nullptr);
        const engine::Size promo = menu->crossPromoButton->getContentSize();
        // A centre at half the button's own size puts its left and bottom edges exactly on 0,
        // without the 2 points the other corners have.
        EXPECT_EQ(onCanvas(menu->crossPromoButton), (engine::Vec2{0.5f * promo.width, 0.5f * promo.height}));
        // Shown and hidden as the host's answers say (an android phone: both shown).
        EXPECT_TRUE(menu->parentsButton->getParent()->isVisible());
        // Visibility is read on the parent node, because that is what the menu shows or hides; the
        // button itself exists either way.
        EXPECT_TRUE(menu->crossPromoButton->getParent()->isVisible());
        EXPECT_FALSE(menu->soundButton->getParent()->isVisible());
        EXPECT_FALSE(menu->rateButton->getParent()->isVisible());
        EXPECT_FALSE(menu->holdArea->isVisible());
        // The logo at the top, in the phone's scale.
        EXPECT_EQ(menu->logo->getPosition(), (engine::Vec2{0.5f * vW, vH + 2}));
        EXPECT_FLOAT_EQ(menu->logo->getScale(), 0.75f);
        EXPECT_EQ(menu->logoFront->getPosition(), menu->logo->getPosition());
        EXPECT_EQ(menu->background->getTexture()->isPlaceholder(), false);
        // The host was asked once, with an empty path, when the menu was made.
        EXPECT_EQ(hostCallCount("savePhotoToGalleryJNI "), 1u);
        // The application goes before the shared state is reset, so nothing done while closing
        // lingers in the statics. The journal must be emptied too: it belongs to the fixture, and
        // the count of 1 above would read 2 in the second profile.
        harness.shutDown();
        app.reset();
        resetShared();
        hostCalls.clear();
    }
}

TEST_F(MenuLayerTest, OnAmazonThereIsNoCrossPromotion) {
    // Set before the launch, since the host's answer reads this field at the moment the game asks.
    platform = "amazon";
    launchToMainMenu();
    ASSERT_NE(menu->crossPromoButton, nullptr);
    EXPECT_FALSE(menu->crossPromoButton->getParent()->isVisible());
}

TEST_F(MenuLayerTest, EachDayButtonReachesTheMonsterMenuWithItsKind) {
    launchToMainMenu();
    struct Case {
        engine::MenuItem* button;
        DayType day;
    };
    // School comes last on purpose of the check: its kind is 0, the value selectedDay has after a
    // reset. Coming after Museum, it passes only if the tap really changes 2 back to 0.
    const Case cases[] = {{menu->farmButton, DayType::Farm},
                          {menu->museumButton, DayType::Museum},
                          {menu->schoolButton, DayType::School}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.day));
        // Events pile up over the passes, and the home button at the end of each one clicks as
        // well, so the count is taken afresh before the tap.
        const size_t clicks = plays("button.mp3").size();
        tapOn(c.button);
        EXPECT_FALSE(menu->isActive());
        tapOn(c.button);  // a second fast tap starts nothing
        EXPECT_EQ(ContextManager::selectedDay, static_cast<int>(c.day));
        EXPECT_EQ(plays("button.mp3").size(), clicks) << "no sound";
        EXPECT_EQ(c.button->getNumberOfRunningActions(), 0u) << "no bounce";
        // 0.35 s is 21 frames, by which the curtain has swapped the layers; the next 21 let it
        // finish and turn the new menu on.
        seconds(0.35);
        EXPECT_FALSE(menu->isVisible()) << "swapped behind the curtain";
        seconds(0.35);
        EXPECT_TRUE(monsters->isVisible());
        EXPECT_TRUE(monsters->isActive());
        EXPECT_FALSE(curtain->isBusy()) << "one transition only";

        // Home again.
        tapOn(monsters->homeButton);
        seconds(0.7);
        // The next pass taps another day button, which works only on an active menu.
        ASSERT_TRUE(menu->isActive());
        EXPECT_TRUE(menu->isVisible());
        EXPECT_FALSE(monsters->isVisible());
    }
}

TEST_F(MenuLayerTest, AFingerOnTheBackgroundHoldsBackTheParentsAndSettingsButtons) {
    launchToMainMenu();
    const engine::Vec2 background = backgroundPoint(true);
    // The resting finger has id 1 while tapOn uses 0 by default, so the taps below do not lift it.
    harness.touchBegan(background, 1);
    EXPECT_TRUE(DraggableObject::draggingLock.isHeldBy(menu));
    EXPECT_TRUE(menu->holdArmed);
    tapOn(menu->parentsButton);
    tapOn(menu->settingsButton);
    // As long as the wait that opens the panel further down, so a panel still hidden here was
    // refused and not merely late.
    seconds(0.6);
    EXPECT_TRUE(menu->isActive());
    EXPECT_FALSE(gate()->isVisible());
    EXPECT_FALSE(root->settingsLayer->isVisible());
    EXPECT_TRUE(plays("button.mp3").empty());

    harness.touchEnded(background, 1);
    EXPECT_FALSE(DraggableObject::draggingLock.isSet());
    tapOn(menu->settingsButton);
    // The menu stops taking input at the tap itself, well before the panel appears.
    EXPECT_FALSE(menu->isActive());
    EXPECT_EQ(plays("button.mp3").size(), 1u);
    EXPECT_GT(menu->settingsButton->getNumberOfRunningActions(), 0u) << "it bounces";
    seconds(0.6);
    EXPECT_TRUE(root->settingsLayer->isVisible()) << "the panel opens at the end of the bounce";
    EXPECT_TRUE(root->settingsLayer->isActive());
}

TEST_F(MenuLayerTest, TheMenuGivesItsHoldBackWhenItTurnsOffUnderARestingFinger) {
    launchToMainMenu();
    // One finger rests on the background, another picks a day.
    const engine::Vec2 background = backgroundPoint(false);
    // A touch outside the hold area still takes the drag lock; only holdArmed depends on the area.
    harness.touchBegan(background, 1);
    ASSERT_TRUE(DraggableObject::draggingLock.isHeldBy(menu));
    EXPECT_FALSE(menu->holdArmed) << "outside the hold area";
    tapOn(menu->farmButton, 2);
    seconds(0.7);
    // The lock is shared by all draggable objects, and finger 1 is still down. The menu has to
    // release it on turning off, because the lift comes when it no longer takes input.
    EXPECT_FALSE(DraggableObject::draggingLock.isSet()) << "the day's props must not find the lock set";
    harness.touchEnded(background, 1);
    EXPECT_FALSE(DraggableObject::draggingLock.isSet());
}

TEST_F(MenuLayerTest, TouchingTheLogoBouncesItAndTheGazeTargetFollowsTheFinger) {
    launchToMainMenu();
    // The logo's position lies 2 points above the top of the screen, so the touch is moved down by
    // 0.3 of its height to land on the visible part.
    const engine::Vec2 onLogo = onCanvas(menu->logo) - engine::Vec2{0, 0.3f * menu->logo->getBoundingBox().size.height};
    harness.touchBegan(onLogo);
    EXPECT_GT(menu->logo->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(menu->holdArmed) << "the logo lies outside the hold area";
    seconds(0.25);
    // The resting scale of 0.75 plus 0.1, kept for as long as the finger stays down.
    EXPECT_NEAR(menu->logo->getScale(), 0.85f, 1e-4);
    harness.touchMoved(onLogo + engine::Vec2{50, -40});
    EXPECT_EQ(menu->gazeTarget->getPosition(), (onLogo + engine::Vec2{50, -40}));
    harness.touchEnded(onLogo);
    seconds(0.3);
    EXPECT_NEAR(menu->logo->getScale(), 0.75f, 1e-4);
}

TEST_F(MenuLayerTest, TheParentsButtonOpensTheDashboardThroughTheGate) {
    launchToMainMenu();
    tapOn(menu->parentsButton);
    EXPECT_FALSE(menu->isActive());
    EXPECT_EQ(plays("button.mp3").size(), 1u);
    ASSERT_TRUE(gate()->isActive());
    // The gate knows nothing of the dashboard: it reports success to its delegate, and the menu
    // then looks at the action it stored at the tap.
    EXPECT_EQ(gate()->delegate, menu);
    EXPECT_EQ(menu->action, ParentGateLayerDelegate::OpenDashboard);
    // The answer is read from the open gate, since it belongs to the question now shown.
    typeAnswer(gate()->answer);
    EXPECT_EQ(hostCallCount("navigateToDashboardJNI"), 1u);
    EXPECT_TRUE(menu->isActive());
}

TEST_F(MenuLayerTest, TheCrossPromotionButtonOpensTheStorePageWithItsReferrer) {
    launchToMainMenu();
    tapOn(menu->crossPromoButton);
    EXPECT_EQ(plays("button.mp3").size(), 1u);
    EXPECT_EQ(menu->crossPromoButton->getNumberOfRunningActions(), 0u) << "no bounce";
    ASSERT_TRUE(gate()->isActive());
    EXPECT_EQ(menu->action, ParentGateLayerDelegate::OpenUrl);
    // Joined with an ampersand, which fits only while the configured address already carries a
    // query; %3D is the encoded equals sign, so the referrer stays a single parameter.
    const std::string address = std::string(GameConfig::developerPageURL) + "&referrer=utm_source%3Dcrosspromo";
    EXPECT_EQ(menu->url, address);
    typeAnswer(gate()->answer);
    EXPECT_EQ(hostCallCount("navigateToURLJNI " + address), 1u);
    EXPECT_TRUE(menu->isActive());
}

TEST_F(MenuLayerTest, AWrongAnswerOrAGateSuccessWithAnotherActionLeavesTheMenuUsable) {
    launchToMainMenu();
    tapOn(menu->parentsButton);
    // Adding 11 modulo 100 can never give the same number again and stays within two digits: 42
    // becomes 53, and 95 becomes 6, typed as 0 and 6.
    const int wrong = (gate()->answer + 11) % 100;
    typeAnswer(wrong);
    EXPECT_TRUE(menu->isActive());
    EXPECT_EQ(hostCallCount("navigateToDashboardJNI"), 0u);

    // The never-shown rate button's action: nothing to open, and the menu takes input again.
    for (ParentGateLayerDelegate::Action other : {ParentGateLayerDelegate::RateApp, ParentGateLayerDelegate::None}) {
        // The success call is made by hand, without a gate that would have turned the menu off.
        // Without this line the check below would pass even if the callback did nothing.
        menu->deactivate();
        menu->action = other;
        menu->onParentGateSuccess();
        EXPECT_TRUE(menu->isActive()) << other;
    }
    EXPECT_EQ(hostCallCount("navigateToURLJNI " + menu->url), 0u);
}

TEST_F(MenuLayerTest, WithoutInternetTheCrossPromotionButtonShowsTheAlertAndTheMenuStaysUsable) {
    internet = false;
    launchToMainMenu();
    tapOn(menu->crossPromoButton);
    // The fixture's observer collects each message box, so one entry means one alert was raised.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_FALSE(gate()->isActive());
    EXPECT_TRUE(menu->isActive());
    tapOn(menu->schoolButton);
    EXPECT_FALSE(menu->isActive()) << "usable at once";
}

TEST_F(MenuLayerTest, TheReferrerJoinsTheAddressAsItsLastParameter) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://store.example/dev", "https://store.example/dev?referrer=utm_source%3Dcrosspromo"},
        {"https://store.example/dev?id=7", "https://store.example/dev?id=7&referrer=utm_source%3Dcrosspromo"},
        {"https://store.example/dev?", "https://store.example/dev?referrer=utm_source%3Dcrosspromo"},
        {"https://store.example/dev?id=7&", "https://store.example/dev?id=7&referrer=utm_source%3Dcrosspromo"},
    };
    // The separator depends on the address: a question mark if it has none, an ampersand after an
    // existing query, and nothing if it already ends in either. The function is static, so no
    // launch is needed.
    for (auto [address, joined] : cases) EXPECT_EQ(MenuLayer::withReferrer(address), joined) << address;
}

TEST_F(MenuLayerTest, TheMusicSwitchSilencesEverySoundAndTurningItOnRestartsTheMenuLoop) {
    launchToMainMenu();
    ASSERT_NE(CustomGlobals::musicId, engine::AudioEngine::InvalidId);
    menu->onMusicSwitch(false);
    EXPECT_FALSE(CustomGlobals::isMusicOn);
    EXPECT_FALSE(app->getAudio().isEnabled());
    EXPECT_TRUE(app->getAudio().liveIds().empty());
    EXPECT_EQ(app->getAudio().play("button.mp3"), engine::AudioEngine::InvalidId) << "no sound at all";
    // The default passed is the opposite of the expected value, so a key that was never stored
    // fails the check; the other store checks here do the same.
    EXPECT_FALSE(app->getStore().getBool(CustomGlobals::musicKey, true));

    // Drops the loop started during the launch, so that the single play counted below is the
    // restart.
    audioEvents.clear();
    menu->onMusicSwitch(true);
    EXPECT_TRUE(app->getAudio().isEnabled());
    ASSERT_EQ(plays("bg.mp3").size(), 1u);
    EXPECT_TRUE(plays("bg.mp3")[0].loop);
    EXPECT_FLOAT_EQ(plays("bg.mp3")[0].volume, 0.7f);
    EXPECT_EQ(plays("bg.mp3")[0].id, CustomGlobals::musicId);
    EXPECT_TRUE(app->getStore().getBool(CustomGlobals::musicKey, false));

    menu->onCameraSwitch(false);
    EXPECT_FALSE(CustomGlobals::isCameraOn);
    EXPECT_FALSE(app->getStore().getBool(CustomGlobals::cameraKey, true));
}

TEST_F(MenuLayerTest, TheHostsSettingsScreenCloseTurnsTheMenuOnAtTheNextFrame) {
    launchToMainMenu();
    menu->deactivate();
    SettingsScreenCallbacks::closeSettingsCallback();
    // The callback only asks for the change; the menu is turned on when the next frame runs.
    EXPECT_FALSE(menu->isActive());
    frames(1);
    EXPECT_TRUE(menu->isActive());
    SettingsScreenCallbacks::mainMenuForceSetSoundIcon();  // the icon is never shown: nothing to do
    EXPECT_FALSE(menu->soundButton->getParent()->isVisible());
}

TEST_F(MenuLayerTest, TheBackKeyQuitsFromTheMainMenuOnly) {
    launchToMainMenu();
    openMonsterMenu(menu->schoolButton);
    harness.backKey();
    EXPECT_FALSE(app->getDirector().isEndRequested()) << "not from the monster menu";
    tapOn(monsters->homeButton);
    // Six frames into the transition, the curtain is still moving; the 0.6 s after it complete the
    // usual 0.7 s.
    seconds(0.1);
    harness.backKey();
    EXPECT_FALSE(app->getDirector().isEndRequested()) << "not during the curtain";
    seconds(0.6);
    harness.backKey();
    EXPECT_TRUE(app->getDirector().isEndRequested());
}

TEST_F(MenuLayerTest, ScreenshotsOfTheMainMenu) {
    // Must be set before the launch, which otherwise installs a view that draws nothing and leaves
    // no picture to capture.
    drawn = true;
    for (const Profile& profile : profiles) {
        SCOPED_TRACE(profile.name);
        launchToMainMenu(profile.scale);
        engine::Image pixels;
        if (!shoot(std::string("main_menu_") + profile.name + ".png", &pixels)) GTEST_SKIP() << "no headless GL";
        harness.shutDown();
        app.reset();
        resetShared();
    }
}

}  // namespace
}  // namespace menustest
