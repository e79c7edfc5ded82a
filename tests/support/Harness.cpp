/*
 * Drives the engine's shared director by hand: scenes are set on it, frames advance by count, and
 * touches and keys go straight into its event dispatcher. Input calls step no frames themselves,
 * so a test calls stepFrames or stepSeconds when time has to pass. Everything goes through the one
 * shared director, which is why setup and shutdown both destroy it and drain the autorelease pool.
 */
#include "Harness.h"

#include <cmath>

#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace testsupport {

using engine::Director;

Harness::Harness() {
    // Clears what an earlier test left behind; setCanvas then gets a new director through
    // getInstance.
    Director::destroyInstance();
    engine::AutoreleasePool::current().drain();
    setCanvas({1920, 1080});
}

Harness::~Harness() { shutDown(); }

void Harness::shutDown() {
    // May run twice, from a fixture's TearDown and again from the destructor. peekInstance can
    // give null then, where getInstance would make a new director. The director lets go of the
    // renderer here because renderer_ owns it and is freed last, after the pool has drained.
    if (Director* director = Director::peekInstance()) director->setRenderer(nullptr);
    Director::destroyInstance();
    engine::AutoreleasePool::current().drain();
    renderer_.reset();
}

engine::Renderer* Harness::attachNullRenderer() {
    if (!renderer_) renderer_ = engine::Renderer::createNull();
    director()->setRenderer(renderer_.get());
    return renderer_.get();
}

Director* Harness::director() const { return Director::getInstance(); }

void Harness::setCanvas(engine::Size canvas, engine::Size window) {
    director()->setFrameSize(window.isEmpty() ? canvas : window);
    director()->setDesignResolutionSize(canvas, engine::ResolutionPolicy::ShowAll);
}

engine::Scene* Harness::runScene(engine::Scene* scene) {
    if (!scene) scene = engine::Scene::create();
    if (director()->getRunningScene()) {
        director()->replaceScene(scene);
        stepFrames(1);
    } else {
        director()->runWithScene(scene);
    }
    return scene;
}

engine::Scene* Harness::runningScene() const { return director()->getRunningScene(); }

void Harness::stepFrames(int count) { director()->stepFrames(count); }

void Harness::stepSeconds(double seconds) {
    // Rounding keeps a quotient such as 29.9999 from losing a frame: 0.5 s at 1/60 s gives 30.
    stepFrames(static_cast<int>(std::lround(seconds / director()->getAnimationInterval())));
}

void Harness::touchBegan(engine::Vec2 location, int id) {
    director()->getEventDispatcher().dispatchTouch(engine::TouchPhase::Began, id, location);
}

void Harness::touchMoved(engine::Vec2 location, int id) {
    director()->getEventDispatcher().dispatchTouch(engine::TouchPhase::Moved, id, location);
}

void Harness::touchEnded(engine::Vec2 location, int id) {
    director()->getEventDispatcher().dispatchTouch(engine::TouchPhase::Ended, id, location);
}

void Harness::touchCancelled(engine::Vec2 location, int id) {
    director()->getEventDispatcher().dispatchTouch(engine::TouchPhase::Cancelled, id, location);
}

void Harness::tap(engine::Vec2 location, int id) {
    touchBegan(location, id);
    touchEnded(location, id);
}

void Harness::drag(engine::Vec2 from, engine::Vec2 to, int steps, int id) {
    touchBegan(from, id);
    // With 5 steps the moves land at 0.2, 0.4, 0.6, 0.8 and 1.0 of the way, so the touch is
    // already at its goal when it ends.
    for (int i = 1; i <= steps; ++i) touchMoved(engine::Vec2::lerp(from, to, static_cast<float>(i) / steps), id);
    touchEnded(to, id);
}

void Harness::pressKey(engine::KeyCode key) { director()->getEventDispatcher().dispatchKey(key, true); }

void Harness::releaseKey(engine::KeyCode key) { director()->getEventDispatcher().dispatchKey(key, false); }

void Harness::typeKey(engine::KeyCode key) {
    pressKey(key);
    releaseKey(key);
}

engine::Node* Harness::find(const std::string& path) const { return findNode(runningScene(), path); }

// Goes down one name per turn: "a/b" looks up "a", moves start to 2, then looks up "b" and stops.
// Empty names are skipped, so "" returns the root and "a//b" equals "a/b". A null root or a
// missing child ends the loop with null.
engine::Node* findNode(engine::Node* root, const std::string& path) {
    engine::Node* node = root;
    size_t start = 0;
    while (node && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!name.empty()) node = node->getChildByName(name);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return node;
}

}  // namespace testsupport
