#pragma once
// The headless harness: a fresh director for each test, frames on the virtual clock, touches and
// keys at canvas points, nodes found by name path.
//
//     class MyTest : public testsupport::EngineTest {};
//     TEST_F(MyTest, TapHitsTheButton) {
//         auto* scene = runScene();             // an empty scene, running at once
//         scene->addChild(makeButton(), 0, "button");
//         tap({960, 540});
//         stepFrames(30);                       // half a second at 60 Hz
//         EXPECT_TRUE(find("button")->...);
//     }
//
// A Harness sets the director up when it is constructed (canvas 1920x1080, a window of the same
// size, 1/60 s frames, no renderer unless attached) and destroys it, with everything it holds,
// when it goes away.
// EngineTest is the same as a GoogleTest fixture; other fixtures can hold a Harness member.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/input/KeyCode.h"

namespace engine {
class Director;
class Node;
class Renderer;
class Scene;
}  // namespace engine

namespace testsupport {

class Harness {
public:
    Harness();
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    engine::Director* director() const;
    // Destroys the director and everything it holds now (the destructor does it too).
    void shutDown();
    // Sets the design canvas and the window size in pixels (the window defaults to the canvas).
    void setCanvas(engine::Size canvas, engine::Size window = {});

    // Frames draw through a null renderer from now on (every visit and draw runs; nothing is
    // shown). Returns it; the harness owns it.
    engine::Renderer* attachNullRenderer();

    // Runs the scene at once (a new empty scene when null) and returns it. With a scene already
    // running, replaces it and steps one frame for the change to take effect.
    engine::Scene* runScene(engine::Scene* scene = nullptr);
    engine::Scene* runningScene() const;

    void stepFrames(int count = 1);
    // As many whole frames as fit in the time (rounded to the nearest frame).
    void stepSeconds(double seconds);

    // Touches at canvas points; each id is its own finger.
    void touchBegan(engine::Vec2 location, int id = 0);
    void touchMoved(engine::Vec2 location, int id = 0);
    void touchEnded(engine::Vec2 location, int id = 0);
    void touchCancelled(engine::Vec2 location, int id = 0);
    // Began and ended at the same point.
    void tap(engine::Vec2 location, int id = 0);
    // Began at `from`, `steps` moves along the line, ended at `to` (no frames in between).
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 5, int id = 0);

    void pressKey(engine::KeyCode key);
    void releaseKey(engine::KeyCode key);
    // Press then release.
    void typeKey(engine::KeyCode key);
    void backKey() { typeKey(engine::KeyCode::Back); }

    // A node by names from the running scene, "layer/monster/body" (first child of each name);
    // null when a step is missing.
    engine::Node* find(const std::string& path) const;

private:
    std::unique_ptr<engine::Renderer> renderer_;
};

// The same search under any node.
engine::Node* findNode(engine::Node* root, const std::string& path);

// Destroys the director in TearDown, while the fixture's own members (journals, counters that
// nodes write into) still exist; a fixture that overrides TearDown calls EngineTest::TearDown last.
class EngineTest : public ::testing::Test, public Harness {
protected:
    void TearDown() override { shutDown(); }
};

}  // namespace testsupport
