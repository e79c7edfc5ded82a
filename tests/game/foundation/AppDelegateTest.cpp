// Start-up through the application delegate: the surface it asks for, the launch sequence in its
// order, the view it keeps, background and foreground, and its replacement and shut-down.

#include "FoundationFixture.h"

#include <cstdlib>

#include "engine/base/Clock.h"
#include "engine/platform/SettingsScreen.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Store.h"
#include "game/foundation/AppDelegate.h"
#include "game/day/GameScene.h"
#include "game/foundation/effects/SoundFade.h"
#include "game/menus/VideoScene.h"

using namespace foundationtest;

namespace {

// Takes a headless application through a real launch with the game's own delegate and reads the
// outcome from the globals, the director, the view, the store and the sound. Apart from the
// start-hook test, each one calls startApp with a host and then launch, which installs the
// delegate before the application runs it. The host's answers and the preload events go into the
// one journal, so their order can be compared across both sources. The fixture clears the globals
// before each test, so a value found afterwards was put there by the launch.
class AppDelegateTest : public FoundationTest {
protected:
    // A host that answers the three start-up questions and journals them with the sounds loaded.
    std::unique_ptr<RecordingHost> startUpHost() {
        // The three answers capture the test itself to reach journal. That holds because TearDown
        // drops the application, and with it this host, while the test object is still whole.
        auto host = std::make_unique<RecordingHost>();
        host->define("getPlatformType", "()Ljava/lang/String;", [this](const engine::HostArgs&) {
            journal.push_back("host getPlatformType");
            return std::optional<engine::HostValue>("android");
        });
        host->define("getLocaleJNI", "()Ljava/lang/String;", [this](const engine::HostArgs&) {
            journal.push_back("host getLocaleJNI");
            return std::optional<engine::HostValue>("fr");
        });
        // The factor 0.5 answered here is why the launch test expects the atlas named buttons_sd.
        host->define("profileDeviceJNI", "()F", [this](const engine::HostArgs&) {
            journal.push_back("host profileDeviceJNI");
            return std::optional<engine::HostValue>(0.5f);
        });
        return host;
    }
    bool launch() {
        // Does the work of the observer set by startApp as well, filling audioEvents so that
        // eventsOf goes on working, and adds the preloads to the journal. It has to be in place
        // before launch, because the shared sounds are loaded during it.
        app->getAudio().setObserver([this](const engine::AudioEvent& event) {
            audioEvents.push_back(event);
            if (event.kind == engine::AudioEventKind::Preload) journal.push_back("preload " + event.file);
        });
        app->setDelegate(createApplicationDelegate());
        return app->launch();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) app->stepFrame();
    }

    std::vector<std::string> journal;
};

TEST_F(AppDelegateTest, TheStartHookLogsAndMakesTheDelegate) {
    auto delegate = createApplicationDelegate();
    EXPECT_NE(dynamic_cast<AppDelegate*>(delegate.get()), nullptr);
    EXPECT_TRUE(log.contains("main: ")) << log.text();
}

TEST_F(AppDelegateTest, AsksForRgba8888Depth24Stencil8AndNoMultisampling) {
    startApp(std::make_unique<engine::NullHost>());
    ASSERT_TRUE(launch());
    const engine::SurfaceAttributes& a = app->getSurfaceAttributes();
    EXPECT_EQ(a.redBits, 8);
    EXPECT_EQ(a.greenBits, 8);
    EXPECT_EQ(a.blueBits, 8);
    EXPECT_EQ(a.alphaBits, 8);
    EXPECT_EQ(a.depthBits, 24);
    EXPECT_EQ(a.stencilBits, 8);
    EXPECT_EQ(a.multisamples, 0);
}

TEST_F(AppDelegateTest, LaunchRunsSettingsThenResolutionThenResourcesAndSucceeds) {
    startApp(startUpHost());
    ASSERT_TRUE(launch());
    // The whole vector is compared, so a question asked twice, a missing sound or a preload that
    // comes before the host's answers fails the test.
    std::vector<std::string> expected{"host getPlatformType", "host getLocaleJNI", "host profileDeviceJNI"};
    for (const char* sound : CustomGlobals::sharedSounds) expected.push_back(std::string("preload ") + sound);
    EXPECT_EQ(journal, expected);

    EXPECT_EQ(CustomGlobals::canvasSize, (engine::Size{960, 540}));
    EXPECT_EQ(CustomGlobals::currentLanguage, "fr");
    // The fixture sets this to false and the settings store starts empty, so true is the default
    // that the launch fills in.
    EXPECT_TRUE(CustomGlobals::isMusicOn);
    EXPECT_TRUE(engine::SpriteFrameCache::shared().isSpriteFramesWithFileLoaded("buttons_sd.plist"))
        << "the atlases are named after the factor read just before";
    EXPECT_DOUBLE_EQ(app->getDirector().getAnimationInterval(), 1.0 / 60.0);
    ASSERT_NE(VideoScene::sharedInstance(), nullptr);
    EXPECT_EQ(app->getDirector().getRunningScene(), VideoScene::sharedInstance()->getParent())
        << "the logo scene is shown first, never the game scene directly";
    EXPECT_NE(GameScene::sharedInstance(), nullptr) << "built behind the logos";
}

TEST_F(AppDelegateTest, LaunchSeedsTheShakesGeneratorWithTheTimeInSeconds) {
    startApp(std::make_unique<engine::NullHost>());
    ASSERT_TRUE(launch());
    // Draws first and reseeds afterwards: both values are then the first draw from their seed.
    // Code that draws a random number during the launch after the seeding would break the match.
    const int first = std::rand();
    std::srand(static_cast<unsigned>(engine::wallClockSeconds()));
    EXPECT_EQ(std::rand(), first);
}

TEST_F(AppDelegateTest, WithoutAViewItMakesOneTitledGobbleton) {
    startApp(std::make_unique<engine::NullHost>());
    ASSERT_EQ(app->getView(), nullptr);
    ASSERT_TRUE(launch());
    ASSERT_NE(app->getView(), nullptr);
    EXPECT_EQ(app->getView()->getTitle(), "Gobbleton");
}

TEST_F(AppDelegateTest, AViewTheHostAlreadyMadeIsKept) {
    startApp(hostWithScale(1.0f));
    app->setView(engine::WindowView::createNull("host view", {2048, 1536}));
    engine::WindowView* before = app->getView();
    ASSERT_TRUE(launch());
    EXPECT_EQ(app->getView(), before);
    EXPECT_EQ(app->getView()->getTitle(), "host view");
    EXPECT_EQ(CustomGlobals::deviceType, 1);
}

TEST_F(AppDelegateTest, NoViewAtAllIsReportedAsAFailedLaunch) {
    startApp(std::make_unique<engine::NullHost>());
    app->setViewFactory([](const std::string&, const engine::SurfaceAttributes&) { return nullptr; });
    EXPECT_FALSE(launch());
    EXPECT_EQ(CustomGlobals::canvasSize, (engine::Size{960, 540})) << "the rest of the launch still ran";
}

TEST_F(AppDelegateTest, BackgroundStopsFramesAndSoundAndForegroundResumesAFadeWhereItWas) {
    startApp(std::make_unique<engine::NullHost>());
    ASSERT_TRUE(launch());
    auto* scene = engine::Scene::create();
    auto* carrier = engine::Node::create();
    scene->addChild(carrier);
    app->getDirector().replaceScene(scene);
    frames(1);
    int music = app->getAudio().play("bg.mp3", true, 0.7f);
    carrier->runAction(SoundFade::create(music, 1.0f, 0.0f, true));
    // At 60 frames a second, 30 frames are half of the one-second fade. The later 15 bring it to
    // 45 of 60, still playing, and the last 20 to 65, past the end, where the id no longer names a
    // sound.
    frames(30);
    const float halfway = app->getAudio().getVolume(music);

    app->enterBackground();
    EXPECT_FALSE(app->getDirector().isAnimating());
    EXPECT_EQ(app->getAudio().getState(music), engine::AudioState::Paused);
    EXPECT_EQ(eventsOf(engine::AudioEventKind::PauseAll).size(), 1u);
    // Two seconds' worth of frames, twice the length of the fade: had it gone on running, it would
    // be over by now.
    frames(120);
    EXPECT_FLOAT_EQ(app->getAudio().getVolume(music), halfway) << "nothing advances in the background";

    app->enterForeground();
    EXPECT_TRUE(app->getDirector().isAnimating());
    EXPECT_EQ(app->getAudio().getState(music), engine::AudioState::Playing);
    EXPECT_EQ(eventsOf(engine::AudioEventKind::ResumeAll).size(), 1u);
    frames(15);
    EXPECT_LT(app->getAudio().getVolume(music), halfway);
    EXPECT_EQ(app->getAudio().getState(music), engine::AudioState::Playing) << "the fade goes on from where it was";
    frames(20);
    EXPECT_EQ(app->getAudio().getState(music), engine::AudioState::Error) << "and ends";
}

TEST_F(AppDelegateTest, AReplacedDelegateLeavesTheSoundToItsSuccessor) {
    startApp(std::make_unique<engine::NullHost>());
    ASSERT_TRUE(launch());
    // The new delegate exists before the old one is destroyed, so the old one's departure must not
    // shut down the sound.
    app->setDelegate(createApplicationDelegate());
    EXPECT_NE(app->getAudio().play("bg.mp3", true, 0.7f), engine::AudioEngine::InvalidId);
    // False is the telling value: without a store the screen answers true, as the next test shows.
    app->getStore().setBool("isMusicOn", false);
    EXPECT_FALSE(engine::settingsScreenIsMusicOn()) << "the host's settings screen is still wired";
}

TEST_F(AppDelegateTest, TheLastDelegateShutsTheSoundDownWhenItGoes) {
    startApp(std::make_unique<engine::NullHost>());
    ASSERT_TRUE(launch());
    app->getStore().setBool("isMusicOn", false);
    app->setDelegate(nullptr);
    EXPECT_EQ(app->getAudio().play("bg.mp3", true, 0.7f), engine::AudioEngine::InvalidId);
    EXPECT_TRUE(engine::settingsScreenIsMusicOn()) << "unwired before the store goes: the default, not the store";
}

}  // namespace
