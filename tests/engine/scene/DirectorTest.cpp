// The director: the frame's order, the scene stack, the fade transition, the clock and the letterbox.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Probe.h"
#include "engine/actions/ActionInstant.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "support/CapturedLog.h"
#include "support/Harness.h"

using namespace engine;
using scenetest::Journal;
using scenetest::Probe;

namespace {

// Probes from different scenes share the one journal, so a test can check the order of events
// across scenes and not just within one.
class DirectorTest : public testsupport::EngineTest {
protected:
    // A scene whose root probe writes its life cycle into the journal.
    Scene* probedScene(const std::string& name) {
        Scene* scene = Scene::create();
        scene->addChild(Probe::create(name, &journal));
        return scene;
    }
    Journal journal;
};

// Owned by the scene through a unique_ptr, but it only borrows the vector, which has to outlive
// the last step. Updater borrows its vector in the same way.
class RecordingSimulation : public SceneSimulation {
public:
    explicit RecordingSimulation(std::vector<std::string>* out) : out_(out) {}
    void step(float) override { out_->push_back("simulation"); }

private:
    std::vector<std::string>* out_;
};

class Updater : public Node {
public:
    static Updater* create(std::vector<std::string>* out) {
        auto* u = new Updater();
        u->out_ = out;
        u->autorelease();
        return u;
    }
    void update(float) override { out_->push_back("update"); }

private:
    std::vector<std::string>* out_ = nullptr;
};

// The five kinds of work are registered as simulation, update, action, observer, queued, which
// differs from the expected order. A director that simply ran things as they were registered would
// fail here.
TEST_F(DirectorTest, AFrameRunsQueueActionsSimulationUpdatesThenObservers) {
    std::vector<std::string> order;
    Scene* scene = runScene();
    scene->setSimulation(std::make_unique<RecordingSimulation>(&order));
    Updater* node = Updater::create(&order);
    scene->addChild(node);
    node->scheduleUpdate();
    node->runAction(CallFunc::create([&] { order.push_back("action"); }));
    director()->addFrameObserver([&](float) { order.push_back("observer"); });
    director()->runOnMainThread([&] { order.push_back("queued"); });
    stepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"queued", "action", "simulation", "update", "observer"}));
}

// 90 frames of 1/60 s make 1.5 s. The tolerance of 1e-9 is tighter than adding up the float value
// of 1/60 would allow: that drifts by nearly 1e-7 over 90 frames.
TEST_F(DirectorTest, TheVirtualClockCountsFramesOfTheInterval) {
    runScene();
    stepFrames(90);
    EXPECT_EQ(director()->getFrameCount(), 90u);
    EXPECT_NEAR(director()->getTotalTime(), 1.5, 1e-9);
    EXPECT_FLOAT_EQ(director()->getDeltaTime(), 1.0f / 60);
}

TEST_F(DirectorTest, FrameObserversCanBeRemovedFromInsideThemselves) {
    runScene();
    int calls = 0;
    int id = 0;
    // The lambda captures id by reference because the value is known only once addFrameObserver()
    // returns; the first frame comes later, so the callback reads the assigned id. It removes
    // itself on frame one, and the other two frames leave the count at 1.
    id = director()->addFrameObserver([&](float) {
        ++calls;
        director()->removeFrameObserver(id);
    });
    stepFrames(3);
    EXPECT_EQ(calls, 1);
}

// Walks the stack through run, push, replace, pop and a last pop, clearing the journal before each
// of the middle steps so that each comparison covers one change. The observer's list is checked at
// the end.
TEST_F(DirectorTest, SceneChangesTakeEffectAtTheStartOfTheNextFrame) {
    std::vector<std::pair<SceneChange, Scene*>> changes;
    director()->setSceneChangeObserver([&](SceneChange c, Scene* s) { changes.emplace_back(c, s); });
    Scene* first = probedScene("first");
    director()->runWithScene(first);
    EXPECT_EQ(director()->getRunningScene(), first);  // the first scene starts at once
    EXPECT_EQ(journal, (Journal{"first.enter", "first.finish"}));

    journal.clear();
    Scene* second = probedScene("second");
    director()->pushScene(second);
    // The push is only pending here; the running scene changes inside the next stepFrames().
    EXPECT_EQ(director()->getRunningScene(), first);
    stepFrames(1);
    EXPECT_EQ(director()->getRunningScene(), second);
    EXPECT_EQ(director()->getSceneStackSize(), 2u);
    // Pushed over: the first scene exits but is not cleaned up.
    EXPECT_EQ(journal, (Journal{"first.exitStart", "first.exit", "second.enter", "second.finish"}));

    journal.clear();
    Scene* third = probedScene("third");
    // Unlike a pushed-over scene, a replaced one is not coming back, so its exit is followed by
    // cleanup, and this happens before the new scene enters.
    director()->replaceScene(third);
    stepFrames(1);
    EXPECT_EQ(journal, (Journal{"second.exitStart", "second.exit", "second.cleanup", "third.enter", "third.finish"}));

    journal.clear();
    // The popped scene is cleaned up, while the first scene, which was never cleaned up, simply
    // enters again. The stack is not empty, so no end is requested.
    director()->popScene();
    stepFrames(1);
    EXPECT_EQ(director()->getRunningScene(), first);
    EXPECT_EQ(journal, (Journal{"third.exitStart", "third.exit", "third.cleanup", "first.enter", "first.finish"}));
    EXPECT_FALSE(director()->isEndRequested());

    // Popping the only scene left requests the end at once, with no frame in between.
    director()->popScene();
    EXPECT_TRUE(director()->isEndRequested());

    // The last pop is reported as well, which makes five. For a pop that uncovers a scene, the
    // observer receives the scene that comes back (first), not the one removed (third).
    ASSERT_EQ(changes.size(), 5u);
    EXPECT_EQ(changes[0], std::make_pair(SceneChange::Run, first));
    EXPECT_EQ(changes[1], std::make_pair(SceneChange::Push, second));
    EXPECT_EQ(changes[2], std::make_pair(SceneChange::Replace, third));
    EXPECT_EQ(changes[3], std::make_pair(SceneChange::Pop, first));
}

// A fade of 1 s lasts 60 frames at 1/60 s, so the switch falls on frame 30 and the end on frame
// 60. The step counts 1, 28, 1, 29 and 1 stop just before and on each of these frames.
TEST_F(DirectorTest, FadeThroughAColourSwitchesHalfWayAndFinishesAtTheEnd) {
    std::vector<std::pair<SceneChange, Scene*>> changes;
    director()->setSceneChangeObserver([&](SceneChange c, Scene* s) { changes.emplace_back(c, s); });
    Scene* logo = probedScene("logo");
    runScene(logo);
    Probe* gameRoot = Probe::create("game", &journal);
    RefPtr<Scene> game = Scene::create();
    game->addChild(gameRoot);
    int gameTimer = 0;
    // An interval of 0 runs on each frame once the node is active, so a count still at zero shows
    // that the incoming scene has not started running before the half-way point.
    gameRoot->schedule([&](float) { ++gameTimer; }, 0, "t");
    journal.clear();

    auto* fade = TransitionFade::create(1.0f, game, Color3B::WHITE);
    director()->pushScene(fade);
    // The observer is told about the game scene, not the fade that wraps it, and already at the
    // call to pushScene(), before any frame has run.
    ASSERT_EQ(changes.back(), std::make_pair(SceneChange::Push, game.get()));

    // Frame 1: the fade starts; the logo is told its exit began but still runs.
    stepFrames(1);
    EXPECT_EQ(director()->getRunningScene(), fade);
    EXPECT_EQ(journal, (Journal{"logo.exitStart"}));
    EXPECT_TRUE(logo->isRunning());
    stepFrames(28);
    // On a linear ramp that reaches 255 at frame 30, frame 29 gives 29/30 of 255, about 246, hence
    // the bound of 240.
    EXPECT_GT(fade->getOverlayOpacity(), 240);
    EXPECT_EQ(gameTimer, 0);

    // Frame 30: half-way, the logo leaves and the game enters under a full colour.
    journal.clear();
    stepFrames(1);
    EXPECT_EQ(journal, (Journal{"logo.exit", "game.enter"}));
    EXPECT_EQ(fade->getOverlayOpacity(), 255);
    EXPECT_FALSE(logo->isRunning());

    // Frame 60: the end; the game's enter-finished fires once.
    journal.clear();
    stepFrames(29);
    EXPECT_TRUE(journal.empty());
    stepFrames(1);
    EXPECT_EQ(journal, (Journal{"game.finish"}));
    EXPECT_EQ(fade->getOverlayOpacity(), 0);
    // Frame 61: the running scene is now the game itself, no longer the fade. The 30 further
    // frames check that the hand-over does not enter the game or finish its entry a second time.
    stepFrames(1);
    EXPECT_EQ(director()->getRunningScene(), game.get());
    EXPECT_GT(gameTimer, 0);
    stepFrames(30);
    EXPECT_EQ(journal, (Journal{"game.finish"}));

    // Pushed: the logo stays below on the stack, not cleaned up.
    EXPECT_EQ(director()->getSceneStackSize(), 2u);
    EXPECT_TRUE(std::none_of(journal.begin(), journal.end(), [](const std::string& e) { return e == "logo.cleanup"; }));
}

TEST_F(DirectorTest, FramesDrawTheRunningSceneAndAFadeDrawsTheOutgoingThenTheIncomingScene) {
    attachNullRenderer();
    runScene(probedScene("logo"));
    stepFrames(1);
    EXPECT_EQ(journal, (Journal{"logo.enter", "logo.finish", "logo"}));
    // The fade lasts 60 frames, split here as 29 of the logo and 31 of the game (30 to 60). Frame
    // 61 draws the game once, so the hand-over neither skips a drawing nor doubles it.
    director()->pushScene(TransitionFade::create(1.0f, probedScene("game")));
    auto drawnIn = [&](int frames) {
        journal.clear();
        stepFrames(frames);
        Journal drawn;
        for (const auto& entry : journal) {
            // Probe writes its bare name when drawn and "name.event" for the rest, so entries
            // without a dot are the drawings. Probe names must not contain a dot for this to work.
            if (entry.find('.') == std::string::npos) drawn.push_back(entry);
        }
        return drawn;
    };
    EXPECT_EQ(drawnIn(29), Journal(29, "logo"));
    EXPECT_EQ(drawnIn(31), Journal(31, "game"));  // from the half-way frame to the hand-over
    EXPECT_EQ(drawnIn(1), Journal{"game"});
    director()->stopAnimation();
    EXPECT_TRUE(drawnIn(5).empty());
}

TEST_F(DirectorTest, ReplacingThroughAFadeCleansUpTheOutgoingScene) {
    Scene* logo = probedScene("logo");
    runScene(logo);
    WeakRef<Scene> weakLogo = logo;
    // Half a second is 30 frames; the 31st lets the incoming scene take over from the fade. The
    // outgoing scene is cleaned up at the switch, and the weak handle shows that nothing holds it
    // afterwards.
    director()->replaceScene(TransitionFade::create(0.5f, probedScene("next"), Color3B::BLACK));
    journal.clear();
    stepFrames(31);
    EXPECT_EQ(journal, (Journal{"logo.exitStart", "logo.exit", "logo.cleanup", "next.enter", "next.finish"}));
    EXPECT_FALSE(weakLogo);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    EXPECT_EQ(director()->getRunningScene()->getChildren()[0]->getName(), "next");
}

TEST_F(DirectorTest, DestroyingTheDirectorInTheMiddleOfAFadeFreesBothScenes) {
    Scene* logo = probedScene("logo");
    runScene(logo);
    Scene* next = probedScene("next");
    WeakRef<Scene> weakLogo = logo, weakNext = next;
    director()->pushScene(TransitionFade::create(1.0f, next, Color3B::WHITE));
    // Frame 40 of 60 is past the half-way switch: the logo has left but is still on the stack, and
    // the incoming scene is still inside the fade. Stepping has also drained the pool, so the test
    // holds no counted reference to either scene.
    stepFrames(40);
    Director::destroyInstance();
    EXPECT_FALSE(weakLogo);
    EXPECT_FALSE(weakNext);
}

// One window size with its expected viewport, plus one point given in both coordinate systems.
// Window pixels count y downwards and canvas points count it upwards, so the point is checked in
// both directions.
struct LetterboxCase {
    const char* name;
    Size window;
    Rect viewport;
    Vec2 windowPixel;  // origin top left
    Vec2 canvasPoint;
};

// The scale is the smaller of the two ratios. For 1024x768 that is min(1024/1920, 768/1080) =
// 0.533, so the picture is 1024x576 and each bar is (768 - 576) / 2 = 96. A pixel in a bar is not
// clamped: x = 0 with a 320-wide bar maps to -320.
TEST_F(DirectorTest, ShowAllLetterboxesAndMapsWindowPixelsToCanvasPoints) {
    const LetterboxCase cases[] = {
        {"same shape", {1920, 1080}, {0, 0, 1920, 1080}, {0, 0}, {0, 1080}},
        {"half size", {960, 540}, {0, 0, 960, 540}, {480, 270}, {960, 540}},
        {"4:3 bars top and bottom: top-left of the picture", {1024, 768}, {0, 96, 1024, 576}, {0, 96}, {0, 1080}},
        {"4:3: centre", {1024, 768}, {0, 96, 1024, 576}, {512, 384}, {960, 540}},
        {"4:3: bottom-right of the picture", {1024, 768}, {0, 96, 1024, 576}, {1024, 672}, {1920, 0}},
        {"iPad retina", {2048, 1536}, {0, 192, 2048, 1152}, {1024, 768}, {960, 540}},
        {"ultra-wide: bars left and right", {2560, 1080}, {320, 0, 1920, 1080}, {320, 1080}, {0, 0}},
        {"ultra-wide: in the left bar", {2560, 1080}, {320, 0, 1920, 1080}, {0, 540}, {-320, 540}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setCanvas({1920, 1080}, c.window);
        const Rect& v = director()->getViewport();
        EXPECT_NEAR(v.origin.x, c.viewport.origin.x, 1e-3);
        EXPECT_NEAR(v.origin.y, c.viewport.origin.y, 1e-3);
        EXPECT_NEAR(v.size.width, c.viewport.size.width, 1e-3);
        EXPECT_NEAR(v.size.height, c.viewport.size.height, 1e-3);
        Vec2 canvas = director()->convertWindowToCanvas(c.windowPixel);
        EXPECT_NEAR(canvas.x, c.canvasPoint.x, 1e-3);
        EXPECT_NEAR(canvas.y, c.canvasPoint.y, 1e-3);
        Vec2 back = director()->convertCanvasToWindow(c.canvasPoint);
        EXPECT_NEAR(back.x, c.windowPixel.x, 1e-3);
        EXPECT_NEAR(back.y, c.windowPixel.y, 1e-3);
        EXPECT_EQ(director()->getVisibleSize(), (Size{1920, 1080}));
        EXPECT_EQ(director()->getVisibleOrigin(), (Vec2{0, 0}));
        EXPECT_EQ(director()->getFrameSize(), c.window);
    }
}

TEST_F(DirectorTest, TheHalfSizeCanvasIsVisibleWhole) {
    setCanvas({960, 540}, {1024, 768});
    EXPECT_EQ(director()->getVisibleSize(), (Size{960, 540}));
    EXPECT_EQ(director()->getWinSize(), (Size{960, 540}));
    // The scale is 1024 / 960 = 1.067 with bars of 96, so the window's centre maps to 512 / 1.067
    // = 480 and (384 - 96) / 1.067 = 270.
    Vec2 centre = director()->convertWindowToCanvas({512, 384});
    EXPECT_NEAR(centre.x, 480, 1e-3);
    EXPECT_NEAR(centre.y, 270, 1e-3);
}

TEST_F(DirectorTest, UnusableWindowAndCanvasSizesAreIgnoredWithALogLine) {
    testsupport::CapturedLog log;
    setCanvas({1920, 1080}, {1024, 768});
    // NaN compares false with everything, so a plain "not greater than zero" test written as size
    // <= 0 would let it through. Five sizes given to two setters make the ten log lines, and the
    // earlier good sizes, viewport and mapping must survive them all.
    const Size bad[] = {{0, 768}, {-5, 768}, {NAN, 768}, {1024, NAN}, {INFINITY, 768}};
    for (const Size& size : bad) {
        director()->setFrameSize(size);
        director()->setDesignResolutionSize(size, ResolutionPolicy::ShowAll);
    }
    EXPECT_EQ(log.count(), 10u);
    EXPECT_EQ(director()->getFrameSize(), (Size{1024, 768}));
    EXPECT_EQ(director()->getWinSize(), (Size{1920, 1080}));
    EXPECT_EQ(director()->getViewport(), (Rect{0, 96, 1024, 576}));
    Vec2 centre = director()->convertWindowToCanvas({512, 384});
    EXPECT_NEAR(centre.x, 960, 1e-3);
    EXPECT_NEAR(centre.y, 540, 1e-3);
}

}  // namespace
