// The launch from its first frame to the main menu: the logo scene with the game scene built
// behind it, the two logos at their frames, the push with its fade through white, the main menu
// shown and activated with the menu music, and touches during the logos changing nothing.

#include "MenusFixture.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/TransitionFade.h"
#include "engine/storage/Store.h"

namespace menustest {
namespace {

// Both helpers look their object up again on every call, so they stay right after the profile
// loops shut one app down and launch the next. studioShown() needs a live VideoScene, so it may
// only be called after a launch.
class VideoSceneTest : public MenusTest {
protected:
    bool studioShown() const { return VideoScene::sharedInstance()->studioLogo->isVisible(); }
    engine::Scene* running() const { return app->getDirector().getRunningScene(); }
};

// Walks one launch per art profile, frame by frame at 60 frames a second, so each wait is pinned
// to the exact frame: the frame before a change is checked as well as the frame of the change.
TEST_F(VideoSceneTest, TheLogosShowAtTheirFramesThenTheGameSceneFadesInThroughWhite) {
    for (const Profile& profile : profiles) {
        SCOPED_TRACE(profile.name);
        launch(profile.scale);
        VideoScene* logos = VideoScene::sharedInstance();
        ASSERT_NE(logos, nullptr);
        EXPECT_EQ(running(), logos->getParent()) << "the logo scene comes first";
        EXPECT_EQ(logos->getContentSize(), CustomGlobals::visibleSize);

        // Every layer of the game exists before the first logo shows.
        EXPECT_NE(root->gameLayer, nullptr);
        EXPECT_NE(root->skyLayer, nullptr);
        EXPECT_NE(root->settingsLayer, nullptr);
        EXPECT_NE(root->parentGateLayer, nullptr);
        EXPECT_NE(root->crossPromoLayer, nullptr);
        // gameScene is an owning handle that keeps the built but not yet running scene alive. It
        // is checked again after the push, when it must be empty.
        EXPECT_EQ(root->getScene(), logos->gameScene.get()) << "held until it is pushed";
        EXPECT_EQ(monsters->monsters.size(), 7u);

        // Both logos in the profile's art, centred.
        const bool sd = profile.scale == 0.5f;
        const engine::Vec2 centre{0.5f * CustomGlobals::visibleSize.width, 0.5f * CustomGlobals::visibleSize.height};
        const std::pair<engine::Sprite*, const char*> logoFiles[] = {{logos->publisherLogo, "bg_bv"},
                                                                      {logos->studioLogo, "bg_tamsel"}};
        for (auto [sprite, file] : logoFiles) {
            // The profile picks the file: "bg_bv" becomes "bg_bv_sd.png" at scale 0.5 and
            // "bg_bv.png" otherwise.
            const std::string expected = std::string(file) + (sd ? "_sd.png" : ".png");
            // Comparing with the cache entry proves which key the sprite uses, but not that the
            // picture was loaded, hence the placeholder check after it.
            EXPECT_EQ(sprite->getTexture(), engine::TextureCache::shared().getTextureForKey(expected)) << expected;
            EXPECT_FALSE(sprite->getTexture()->isPlaceholder()) << expected;
            EXPECT_EQ(sprite->getPosition(), centre);
        }
        EXPECT_TRUE(logos->publisherLogo->isVisible());
        EXPECT_FALSE(studioShown());
        EXPECT_FALSE(logos->isActive());

        // 119 + 1 = 120 frames make the 2 s of the first logo; the studio's logo must appear on
        // the last of them and no sooner.
        frames(119);
        EXPECT_FALSE(studioShown()) << "the publisher's logo alone for 2 s";
        frames(1);
        EXPECT_TRUE(studioShown());
        EXPECT_TRUE(logos->publisherLogo->isVisible()) << "it stays beneath";

        // 1.25 s is 75 frames, and the push is seen one frame later, on the 76th.
        frames(75);
        EXPECT_EQ(running(), logos->getParent()) << "the studio's logo for 1.25 s";
        frames(1);
        // While a transition runs, the director's running scene is the transition itself. The cast
        // gives null for any other scene, so it is asserted before the colour is read.
        auto* fade = dynamic_cast<engine::TransitionFade*>(running());
        ASSERT_NE(fade, nullptr) << "the push fades";
        EXPECT_EQ(fade->getFadeColor(), (engine::Color3B{255, 255, 255}));
        EXPECT_EQ(logos->gameScene.get(), nullptr) << "the logo scene lets the game scene go once pushed";
        EXPECT_FALSE(menu->isActive());

        // 58 + 1 + 1 = 60 frames, the 1 s of the fade. The menu becomes active on the 59th, one
        // frame before the game scene replaces the transition as the running scene.
        frames(58);
        EXPECT_FALSE(menu->isActive()) << "the fade lasts 1 s";
        frames(1);
        EXPECT_TRUE(menu->isVisible());
        EXPECT_TRUE(menu->isActive());
        frames(1);
        EXPECT_EQ(running(), root->getScene()) << "the fade gives way to the game scene";
        EXPECT_EQ(app->getDirector().getSceneStackSize(), 2u) << "the logo scene stays beneath";

        // Music is on with no stored settings: the menu loop at 0.7.
        ASSERT_EQ(plays("bg.mp3").size(), 1u);
        EXPECT_TRUE(plays("bg.mp3")[0].loop);
        EXPECT_FLOAT_EQ(app->getAudio().getVolume(CustomGlobals::musicId), CustomGlobals::musicVolume);

        // The next profile has to launch from nothing: the harness stops first, then the app goes,
        // then the shared state. The recorded sounds are emptied too, so that the check for
        // exactly one start of bg.mp3 counts one launch only.
        harness.shutDown();
        app.reset();
        resetShared();
        audioEvents.clear();
    }
}

TEST_F(VideoSceneTest, WithMusicOffTheMainMenuIsSilent) {
    // The setting is written to the store before the menu is reached, so the music must never
    // start rather than start and be stopped: no play recorded, no id kept, no live sound.
    launchToMainMenu(1.0f, [](engine::Store& store) { store.setBool(CustomGlobals::musicKey, false); });
    EXPECT_TRUE(plays("bg.mp3").empty());
    EXPECT_EQ(CustomGlobals::musicId, engine::AudioEngine::InvalidId);
    EXPECT_TRUE(app->getAudio().liveIds().empty());
}

// The touches are spread over the same 60 + 59 + 1 = 120 frames as an undisturbed first logo, so a
// touch that shortened or lengthened the wait would show.
TEST_F(VideoSceneTest, TouchesDuringTheLogosChangeNothing) {
    launch();
    const engine::Vec2 centre{960, 540};
    harness.tap(centre);
    frames(60);
    harness.tap(centre);
    harness.drag({100, 100}, {1800, 900});
    frames(59);
    EXPECT_FALSE(studioShown()) << "no touch hurries the logos";
    EXPECT_FALSE(VideoScene::sharedInstance()->isActive());
    EXPECT_FALSE(menu->isActive());
    frames(1);
    EXPECT_TRUE(studioShown());
    // The game scene already exists behind the logos; an unchosen day and a free dragging lock
    // show that the taps and the drag did not reach it.
    EXPECT_EQ(ContextManager::selectedDay, 0);
    EXPECT_FALSE(DraggableObject::draggingLock.isSet());
}

TEST_F(VideoSceneTest, ScreenshotsOfBothLogos) {
    drawn = true;
    for (const Profile& profile : profiles) {
        SCOPED_TRACE(profile.name);
        launch(profile.scale);
        frames(30);
        engine::Image pixels;
        // Only the first shot may skip the test. Once it has worked, drawing is known to be
        // available and a later failure is a real one.
        if (!shoot(std::string("logo_publisher_") + profile.name + ".png", &pixels)) GTEST_SKIP() << "no headless GL";
        // White around the logo.
        EXPECT_EQ(pixels.pixel(2, 2), (engine::Color4B{255, 255, 255, 255}));
        // 30 + 120 = 150 frames after the launch: 30 past the change of logos at 120 and well
        // before the push at 196.
        frames(120);
        ASSERT_TRUE(shoot(std::string("logo_studio_") + profile.name + ".png"));
        harness.shutDown();
        app.reset();
        resetShared();
    }
}

}  // namespace
}  // namespace menustest
