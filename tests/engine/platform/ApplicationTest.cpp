// The application: the delegate's life cycle, the window view, the services of a run and the
// deterministic clock and random source of headless runs.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/WindowView.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Store.h"
#include "support/CallLogDevice.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// Writes what happens to it; answers launching with `answer`.
class TestDelegate : public ApplicationDelegate {
public:
    // The journal is held by reference and written to from the destructor, so it must outlive the
    // delegate. The fixture's journal does, since each application is a local of the test body.
    TestDelegate(Journal& journal, std::string name, bool answer = true)
        : journal_(journal), name_(std::move(name)), answer_(answer) {}
    // Records what still stands at the moment of destruction. The two suffixes let a test read the
    // order of teardown from one string.
    ~TestDelegate() override {
        Application* app = Application::current();
        // While the old delegate is being destroyed, the application must already answer with a
        // different, non-null one for this to count as a successor. A null delegate or this object
        // itself leaves the suffix out.
        bool successor = app && app->getDelegate() && app->getDelegate() != this;
        bool services = app && Director::peekInstance() && AudioEngine::current();
        journal_.push_back(name_ + " destroyed" + (successor ? " after its successor came" : "") +
                           (services ? " with the services up" : ""));
    }
    SurfaceAttributes initGLContextAttrs() override {
        journal_.push_back(name_ + " attributes");
        return ApplicationDelegate::initGLContextAttrs();
    }
    bool applicationDidFinishLaunching() override {
        journal_.push_back(name_ + " launched");
        Application* app = Application::current();
        // A view attached before launch is kept, so the factory's counter stays at zero in that
        // case.
        if (!app->getView()) app->createView("Gobbleton");
        Director::getInstance()->runWithScene(Scene::create());
        // The answer is given after the scene is running, so a delegate that answers false has
        // still done its whole launch.
        return answer_;
    }
    void applicationDidEnterBackground() override {
        journal_.push_back(name_ + " background");
        // The base call is what acts on the animation. KeepsAnimating below leaves it out to get
        // the opposite behaviour.
        ApplicationDelegate::applicationDidEnterBackground();
    }
    void applicationWillEnterForeground() override {
        journal_.push_back(name_ + " foreground");
        ApplicationDelegate::applicationWillEnterForeground();
    }

private:
    Journal& journal_;
    std::string name_;
    bool answer_;
};

class ApplicationTest : public ::testing::Test {
protected:
    // Storage goes to a temporary directory, and the seed is fixed so that a test can rebuild the
    // same random sequence with its own generator.
    ApplicationConfig config(bool headless = true) {
        ApplicationConfig c;
        c.headless = headless;
        c.writableDirectory = writable_.path();
        c.seed = 99;
        return c;
    }
    // Views that draw nothing, counted.
    Application::ViewFactory nullViews() {
        // The lambda captures the fixture to count calls, so it may only be used while the fixture
        // lives. The surface attributes are ignored.
        return [this](const std::string& title, const SurfaceAttributes&) {
            ++viewsMade_;
            return WindowView::createNull(title, Size{1024, 768});
        };
    }

    testsupport::CapturedLog log_;
    testsupport::TempDir writable_;
    Journal journal_;
    int viewsMade_ = 0;
};

// Three launches cover three outcomes: refused without a delegate, the delegate's own false passed
// on, and true for an application that has already launched. The journal holds a single pair of
// lines, so the third call did not reach the delegate again.
TEST_F(ApplicationTest, LaunchAsksForTheSurfaceThenFinishesLaunchingOnce) {
    Application app(config());
    app.setViewFactory(nullViews());
    // This failed attempt must not use up the one launch, or the delegate set next would never be
    // asked.
    EXPECT_FALSE(app.launch()) << "no delegate yet";
    app.setDelegate(std::make_unique<TestDelegate>(journal_, "game", false));
    EXPECT_FALSE(app.launch()) << "the delegate's answer";
    EXPECT_TRUE(app.launch());
    EXPECT_EQ(journal_, (Journal{"game attributes", "game launched"}));
    EXPECT_EQ(app.getSurfaceAttributes(), (SurfaceAttributes{8, 8, 8, 8, 24, 8, 0}));
}

TEST_F(ApplicationTest, ANewDelegateIsInPlaceBeforeTheOldOneGoes) {
    {
        // The inner scope runs the application's destructor before the checks on what it leaves
        // behind.
        Application app(config());
        app.setDelegate(std::make_unique<TestDelegate>(journal_, "first"));
        app.setDelegate(std::make_unique<TestDelegate>(journal_, "second"));
        // Neither delegate was launched, so the destruction of the first is the sole entry so far.
        EXPECT_EQ(journal_, (Journal{"first destroyed after its successor came with the services up"}));
    }
    // The missing successor suffix shows that nothing replaced this delegate, while the director
    // and the audio engine were still there for its destructor to use.
    EXPECT_EQ(journal_.back(), "second destroyed with the services up") << "the delegate goes first";
    EXPECT_EQ(Application::current(), nullptr);
    EXPECT_EQ(AudioEngine::current(), nullptr);
    EXPECT_EQ(Director::peekInstance(), nullptr);
}

TEST_F(ApplicationTest, OneViewIsMadeAndGivenToTheDirector) {
    Application app(config());
    app.setViewFactory(nullViews());
    WindowView* view = app.createView("Gobbleton");
    ASSERT_NE(view, nullptr);
    // The second title is dropped, since the call returns the same pointer without running the
    // factory.
    EXPECT_EQ(app.createView("Another"), view) << "an existing view is kept";
    EXPECT_EQ(viewsMade_, 1);
    EXPECT_EQ(view->getTitle(), "Gobbleton");
    // Addresses are compared, not values: the director and the application must both draw through
    // the renderer that belongs to the view.
    EXPECT_EQ(Director::getInstance()->getRenderer(), &view->getRenderer());
    EXPECT_EQ(app.getRenderer(), &view->getRenderer());
    EXPECT_EQ(Director::getInstance()->getFrameSize(), (Size{1024, 768}));
}

TEST_F(ApplicationTest, AViewThePlatformAttachedIsKeptAtLaunch) {
    Application app(config());
    app.setViewFactory(nullViews());
    // Attached before launch, so the delegate finds a view and skips createView. The size differs
    // from the factory's 1024 by 768, which tells the two sources apart.
    app.setView(WindowView::createNull("made by the host", Size{2048, 1536}));
    app.setDelegate(std::make_unique<TestDelegate>(journal_, "game"));
    ASSERT_TRUE(app.launch());
    EXPECT_EQ(viewsMade_, 0);
    EXPECT_EQ(app.getView()->getTitle(), "made by the host");
    EXPECT_EQ(Director::getInstance()->getFrameSize(), (Size{2048, 1536}));
}

// No factory is set here, so the application makes its own headless view. At scale 0.5 it measures
// 960 by 540, which is half of 1920 by 1080.
TEST_F(ApplicationTest, HeadlessViewIsTheCanvasAndDraws) {
    ApplicationConfig c = config();
    c.scale = 0.5f;
    Application app(c);
    app.setDelegate(std::make_unique<TestDelegate>(journal_, "game"));
    ASSERT_TRUE(app.launch());
    ASSERT_NE(app.getView(), nullptr);
    EXPECT_EQ(app.getView()->getFrameSize(), (Size{960, 540}));
    EXPECT_EQ(Director::getInstance()->getWinSize(), (Size{960, 540}));
    app.stepFrame();
    EXPECT_EQ(app.getRenderer()->getFramesDrawn(), 1u);
}

TEST_F(ApplicationTest, BackgroundAndForegroundReachTheDelegateOncePerChange) {
    Application app(config());
    app.setViewFactory(nullViews());
    // Without a launched delegate there is nobody to tell, and the call must not fail.
    app.enterBackground();
    EXPECT_TRUE(journal_.empty()) << "nothing before launch";
    app.setDelegate(std::make_unique<TestDelegate>(journal_, "game"));
    app.launch();
    journal_.clear();

    // The application is in the foreground after launch, so this is no change and leaves no entry.
    // The doubled calls below check the same rule in each direction.
    app.enterForeground();
    app.enterBackground();
    app.enterBackground();
    EXPECT_EQ(journal_, (Journal{"game background"}));
    EXPECT_TRUE(app.isInBackground());
    EXPECT_FALSE(Director::getInstance()->isAnimating());

    // Two counters are kept apart: the director's frames stand still in the background, while the
    // run's own frames go on with every step.
    uint64_t directorFrames = Director::getInstance()->getFrameCount();
    app.stepFrame();
    app.stepFrame();
    EXPECT_EQ(Director::getInstance()->getFrameCount(), directorFrames) << "no frames in the background";
    EXPECT_EQ(app.getRunFrames(), 2u) << "but the run's time goes on";
    // Two steps of 1/60 s give about 0.0333 s. The tolerance allows for rounding in the sum.
    EXPECT_NEAR(app.getRunTime(), 2.0 / 60.0, 1e-12);

    app.enterForeground();
    app.enterForeground();
    EXPECT_EQ(journal_, (Journal{"game background", "game foreground"}));
    EXPECT_TRUE(Director::getInstance()->isAnimating());
}

// A delegate whose background and foreground leave the animation running, as a host's may.
class KeepsAnimating : public TestDelegate {
public:
    using TestDelegate::TestDelegate;
    // Without the base call the director keeps animating through the background. A redraw on
    // return therefore has to come from the application and not from the animation starting again.
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST_F(ApplicationTest, BackInTheForegroundTheNextFrameIsDrawnWhateverTheDelegateDoes) {
    Application app(config());
    auto device = std::make_unique<testsupport::CallLogDevice>(Size{1920, 1080});
    // Ownership of the device moves into the renderer on the next line. This plain pointer stays
    // usable because the application holds the view, and with it the renderer, to the end of the
    // test.
    testsupport::CallLogDevice* counted = device.get();
    app.setView(std::make_unique<WindowView>("counted", std::make_unique<Renderer>(std::move(device)), nullptr,
                                             Size{1920, 1080}));
    app.setDelegate(std::make_unique<KeepsAnimating>(journal_, "game"));
    ASSERT_TRUE(app.launch());
    app.stepFrame();
    // The second step finds nothing changed and presents nothing, so the count of one is a
    // baseline for the redraw checked later.
    app.stepFrame();
    EXPECT_EQ(counted->presents, 1u) << "an empty scene at rest is drawn once";
    app.enterBackground();
    app.stepFrame();
    // The delegate left the animation running, yet the step in the background presents nothing.
    EXPECT_EQ(counted->presents, 1u);
    app.enterForeground();
    app.stepFrame();
    EXPECT_EQ(counted->presents, 2u) << "the surface may have lost its frame";
}

TEST_F(ApplicationTest, HeadlessRunsReadTheVirtualClockAndTheSeededSource) {
    {
        Application app(config());
        EXPECT_TRUE(isClockVirtual());
        EXPECT_EQ(wallClockSeconds(), VirtualClockStartSeconds);
        EXPECT_EQ(wallClockTicks(), VirtualClockStartSeconds * wallClockTicksPerSecond());
        // Ninety frames at 60 per second make 1.5 s. Whole seconds therefore advance by 1, while
        // the ticks advance by one and a half times the ticks per second, computed in integers as
        // times 3 over 2.
        for (int i = 0; i < 90; ++i) app.stepFrame();
        EXPECT_EQ(wallClockSeconds(), VirtualClockStartSeconds + 1) << "1.5 s of frames";
        const int64_t perSecond = wallClockTicksPerSecond();
        EXPECT_EQ(wallClockTicks(), VirtualClockStartSeconds * perSecond + perSecond * 3 / 2);

        // The comparison begins at the generator's first value, so neither constructing the
        // application nor the ninety frames may draw from the platform source.
        std::mt19937 expected(99);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(platformRandom(), static_cast<uint32_t>(expected()));
    }
    // Destroying the application must undo both replacements, or later tests in this process would
    // read a frozen clock and a seeded source.
    EXPECT_FALSE(isClockVirtual()) << "the real clock is back";
    EXPECT_FALSE(isPlatformRandomReproducible());
}

TEST_F(ApplicationTest, WindowRunsKeepTheRealClock) {
    ApplicationConfig c = config(false);
    Application app(c);
    EXPECT_FALSE(isClockVirtual());
    // The bound is the virtual start less 400 days of 86400 s, so a machine whose clock lags
    // somewhat behind the virtual start still passes.
    EXPECT_GT(wallClockSeconds(), VirtualClockStartSeconds - 400 * 86400);
}

TEST_F(ApplicationTest, ServicesFollowTheConfiguration) {
    ApplicationConfig c = config();
    c.scale = 0.5f;
    c.locale = "pt_BR";
    Application app(c);
    EXPECT_EQ(app.getHost().callStaticFloat("profileDeviceJNI", "()F"), std::optional<float>(0.5f));
    EXPECT_EQ(app.getHost().callStaticString("getLocaleJNI", "()Ljava/lang/String;"),
              std::optional<std::string>("pt_BR"));
    // No platform was configured, so the host answers with nothing instead of a default name.
    EXPECT_EQ(app.getHost().callStaticString("getPlatformType", "()Ljava/lang/String;"), std::nullopt);
    EXPECT_EQ(app.getStore().path(), writable_.path() + "/settings.txt");
    EXPECT_EQ(&app.getAudio(), AudioEngine::current());
    // A file that cannot be found yields the invalid id, which callers can test for.
    EXPECT_EQ(app.getAudio().play("missing.mp3"), AudioEngine::InvalidId);
    EXPECT_DOUBLE_EQ(Director::getInstance()->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(Application::current(), &app);
}

}  // namespace
