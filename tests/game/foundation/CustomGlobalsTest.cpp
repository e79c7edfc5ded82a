// The shared state after launch: canvas, art profile and resource names by the host's scale
// factor, the device kind by the window's height, the day variants, and the settings defaults.

#include "FoundationFixture.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/storage/Store.h"
#include "game/foundation/AppDelegate.h"

using namespace foundationtest;

namespace {

// Runs the start-up steps for the game's shared state one at a time, without a delegate, and reads
// the statics they leave behind. A test chooses the host's answers, calls initResolutionSize,
// initSettings or initResources, and compares. Resource names depend on the factor that
// initResolutionSize stores, so that call comes before tests of profiled names. Two tables feed
// parameterized tests: one from the reported factor to canvas and art names, the other from frame
// size to device kind.
struct ProfileCase {
    float reported;
    engine::Size canvas;
    // What the game keeps, which can differ from what the host reported: 2.0 matches no profile
    // and ends as 0.5.
    float scaleFactor;
    const char* buttonsAtlas;
    // The name expected for an empty extension, which stands for png.
    const char* logoImage;
};

// WithParamInterface is added beside the fixture because FoundationTest already derives from
// testing::Test; TestWithParam would bring in a second Test base.
class CanvasProfileTest : public FoundationTest, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(CanvasProfileTest, CanvasArtAndNamesFollowTheHostsFactor) {
    const ProfileCase& c = GetParam();
    startApp(hostWithScale(c.reported));
    // The view is null here, as a headless application starts without one, so the host's factor
    // alone decides the canvas.
    CustomGlobals::initResolutionSize(app->getView());

    EXPECT_EQ(CustomGlobals::canvasSize, c.canvas);
    EXPECT_EQ(CustomGlobals::visibleSize, c.canvas) << "show all: the whole canvas is visible";
    EXPECT_EQ(engine::Director::getInstance()->getWinSize(), c.canvas);
    EXPECT_FLOAT_EQ(CustomGlobals::deviceScaleFactor, c.scaleFactor);
    EXPECT_EQ(CustomGlobals::getProfiledResourceName("buttons", "plist"), c.buttonsAtlas);
    EXPECT_EQ(CustomGlobals::getProfiledResourceName("logo", ""), c.logoImage);
}

INSTANTIATE_TEST_SUITE_P(
    Factors, CanvasProfileTest,
    ::testing::Values(ProfileCase{1.0f, {1920, 1080}, 1.0f, "buttons.plist", "logo.png"},
                      ProfileCase{0.5f, {960, 540}, 0.5f, "buttons_sd.plist", "logo_sd.png"},
                      // Neither profile: the small canvas with the small art, never full art on it.
                      ProfileCase{0.75f, {960, 540}, 0.5f, "buttons_sd.plist", "logo_sd.png"},
                      ProfileCase{2.0f, {960, 540}, 0.5f, "buttons_sd.plist", "logo_sd.png"}));

TEST_F(FoundationTest, AFactorThatMatchesNoProfileIsLogged) {
    startApp(hostWithScale(0.75f));
    CustomGlobals::initResolutionSize(nullptr);
    EXPECT_TRUE(log.contains("scale factor 0.75 matches no art profile")) << log.text();
}

TEST_F(FoundationTest, AHostWithoutTheScaleMethodGetsTheSmallCanvasAndReducedArt) {
    startApp(std::make_unique<engine::NullHost>());
    CustomGlobals::initResolutionSize(nullptr);
    EXPECT_EQ(CustomGlobals::canvasSize, (engine::Size{960, 540}));
    EXPECT_FLOAT_EQ(CustomGlobals::deviceScaleFactor, 0.5f);
    EXPECT_EQ(CustomGlobals::getProfiledResourceName("bg_home", ""), "bg_home_sd.png");
}

struct FrameCase {
    engine::Size frame;
    // Not a minimum height: 768 and 1536 give 1, while 1080, which lies between them, gives 0, and
    // so does 767, one short of 768.
    int deviceType;
};

class DeviceTypeTest : public FoundationTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(DeviceTypeTest, DeviceKindComesFromTheFramesHeight) {
    startApp(hostWithScale(1.0f));
    // The factor stays 1.0 for all frames, so a difference in kind can only come from the view,
    // which must be set before initResolutionSize measures it.
    app->setView(engine::WindowView::createNull("platform view", GetParam().frame));
    CustomGlobals::initResolutionSize(app->getView());
    EXPECT_EQ(CustomGlobals::deviceType, GetParam().deviceType);
}

INSTANTIATE_TEST_SUITE_P(Frames, DeviceTypeTest,
                         ::testing::Values(FrameCase{{1024, 768}, 1}, FrameCase{{2048, 1536}, 1},
                                           FrameCase{{1920, 1080}, 0}, FrameCase{{1280, 767}, 0}));

TEST_F(FoundationTest, DayVariantsOfResourceNamesComposeWithTheProfile) {
    startApp(hostWithScale(0.5f));
    CustomGlobals::initResolutionSize(nullptr);
    const char* expected[] = {"dresses", "farm_dresses", "museum_dresses"};
    for (int day = 0; day < 3; ++day) {
        ContextManager::selectedDay = day;
        EXPECT_EQ(CustomGlobals::getSelectedDayResourceName("dresses"), expected[day]);
    }
    ContextManager::selectedDay = 1;
    // The day goes in front and the profile behind: morning3 becomes farm_morning3, then
    // farm_morning3_sd.plist.
    EXPECT_EQ(CustomGlobals::getProfiledResourceName(CustomGlobals::getSelectedDayResourceName("morning3"), "plist"),
              "farm_morning3_sd.plist");
    // Only 0, 1 and 2 have names of their own here; 7 falls back to the plain name of day 0.
    ContextManager::selectedDay = 7;
    EXPECT_EQ(CustomGlobals::getSelectedDayResourceName("dresses"), "dresses") << "unknown days use the school's";
}

TEST_F(FoundationTest, LocalizedResourceNamesCarryTheLanguage) {
    CustomGlobals::currentLanguage = "pt_BR";
    // The language is joined on with an underscore and its own underscore is kept, so title and
    // pt_BR give title_pt_BR.txt.
    EXPECT_EQ(CustomGlobals::getLocalizedResource("title", "txt"), "title_pt_BR.txt");
}

TEST_F(FoundationTest, ValuesAtLoadBeforeAnyLaunch) {
    // -1 is also the InvalidId that resetGlobals writes. musicVolume is not among the values it
    // puts back, so a test that changes it has to restore it.
    EXPECT_EQ(CustomGlobals::musicId, -1);
    EXPECT_EQ(CustomGlobals::fadeingMusicId, -1);
    EXPECT_FLOAT_EQ(CustomGlobals::musicVolume, 0.7f);
    EXPECT_FALSE(CustomGlobals::isMusicOn);
    EXPECT_EQ(CustomGlobals::canvasSize, (engine::Size{0, 0}));
}

TEST_F(FoundationTest, WithNoStoredSettingsMusicAndPhotosAreOn) {
    startApp(std::make_unique<engine::NullHost>());
    // Makes sure that the store found no file; otherwise the values below could be stored ones and
    // not the defaults.
    ASSERT_EQ(app->getStore().loadStatus(), engine::StoreLoad::Missing);
    CustomGlobals::initSettings();
    EXPECT_TRUE(CustomGlobals::isMusicOn);
    EXPECT_TRUE(CustomGlobals::isCameraOn);
    EXPECT_TRUE(CustomGlobals::isParentPageOn);
    EXPECT_TRUE(CustomGlobals::isCrossPromoOn) << "no platform kind: the generic one";
    EXPECT_TRUE(CustomGlobals::currentLanguage.empty());
    EXPECT_FALSE(app->getStore().has("currentLanguage")) << "no locale, nothing stored";
}

TEST_F(FoundationTest, StoredSettingsAreReadBack) {
    startApp(std::make_unique<engine::NullHost>());
    app->getStore().setBool("isMusicOn", false);
    app->getStore().setBool("isCameraOn", false);
    CustomGlobals::initSettings();
    EXPECT_FALSE(CustomGlobals::isMusicOn);
    EXPECT_FALSE(CustomGlobals::isCameraOn);
}

TEST_F(FoundationTest, SharedSoundsAndAtlasesAreLoadedInOrderForTheProfile) {
    startApp(hostWithScale(0.5f));
    // Has to run before initResources: the atlas names are built from the factor it stores, here
    // 0.5, hence the _sd names below.
    CustomGlobals::initResolutionSize(nullptr);
    CustomGlobals::initResources();

    std::vector<std::string> preloaded;
    for (const auto& event : eventsOf(engine::AudioEventKind::Preload)) preloaded.push_back(event.file);
    EXPECT_EQ(preloaded, (std::vector<std::string>{"bg.mp3", "museum.mp3", "school.mp3", "farm.mp3", "beat.mp3",
                                                   "lullaby.mp3", "shower.mp3", "wateringcan.mp3"}));
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    for (const char* atlas : {"parentgate", "buttons", "buttons2", "buttons3", "body", "face1", "face2", "face3",
                              "face4", "twin"}) {
        EXPECT_TRUE(frames.isSpriteFramesWithFileLoaded(std::string(atlas) + "_sd.plist")) << atlas;
        EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded(std::string(atlas) + ".plist")) << atlas;
    }
}

}  // namespace
