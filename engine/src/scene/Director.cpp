/*
 * Holds the scene stack, runs the frame loop and maps between window pixels and canvas points.
 * Scene calls change the stack at once but leave the switch in nextScene_, which setNextScene()
 * carries out at the start of a later frame; only runWithScene() outside a frame switches
 * immediately. A frame then runs posted work, actions, simulation, scheduled callbacks and frame
 * observers before it draws, so the picture shows the results of all of them. The flags inFrame_
 * and runningFrameObservers_ guard against callbacks that call back into the director. Frame and
 * canvas sizes both feed updateViewport(), whose scale and viewport the conversions use.
 */
#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TransitionScene.h"

namespace engine {

namespace {

Director* instance = nullptr;

// A window or canvas size the viewport arithmetic can use: finite, with a positive area.
bool isUsableSize(const Size& size) {
    return !size.isEmpty() && std::isfinite(size.width) && std::isfinite(size.height);
}

// A transition stands for its incoming scene in what observers are told.
Scene* sceneAskedFor(Scene* scene) {
    auto* transition = dynamic_cast<TransitionScene*>(scene);
    return transition ? transition->getInScene() : scene;
}

}  // namespace

Director* Director::getInstance() {
    if (!instance) instance = new Director();
    return instance;
}

// Never creates the director, so code that may run during teardown can ask without bringing a new
// one to life.
Director* Director::peekInstance() { return instance; }

void Director::destroyInstance() {
    if (!instance) return;
    Director* director = instance;
    // Runs while the instance is still set, so exit and cleanup callbacks can still reach the
    // director.
    director->shutdown();
    // From here on, nodes released by the services' destructors find no director and leave it alone.
    instance = nullptr;
    delete director;
    AutoreleasePool::current().drain();
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {
    updateViewport();
}

Director::~Director() = default;

void Director::shutdown() {
    AutoreleasePool::current().drain();
    // These references keep the scenes alive until each is cleaned up, even if a callback changes
    // the stack meanwhile.
    std::vector<RefPtr<Scene>> scenes = sceneStack_;
    if (runningScene_) scenes.push_back(runningScene_);
    if (nextScene_) scenes.push_back(nextScene_);
    if (runningScene_ && runningScene_->isRunning()) {
        runningScene_->onExitTransitionDidStart();
        runningScene_->onExit();
    }
    std::vector<Scene*> cleaned;
    for (const auto& scene : scenes) {
        // A scene can be listed more than once but must be cleaned up once: a stack of A and B
        // with B running gives A, B, B.
        if (std::find(cleaned.begin(), cleaned.end(), scene.get()) != cleaned.end()) continue;
        cleaned.push_back(scene.get());
        scene->cleanup();
    }
    sceneStack_.clear();
    runningScene_ = nullptr;
    nextScene_ = nullptr;
    // Drops the local references too, so that the drain at the end is not held back by them.
    scenes.clear();
    frameObservers_.clear();
    addedFrameObservers_.clear();
    sceneChangeObserver_ = nullptr;
    eventDispatcher_->removeAllEventListeners();
    AutoreleasePool::current().drain();
}

// --- Scenes --------------------------------------------------------------------------------

void Director::notifySceneChange(SceneChange change, Scene* scene) {
    if (sceneChangeObserver_) sceneChangeObserver_(change, sceneAskedFor(scene));
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        logTagged(LogLevel::Warning, "scene", "runWithScene: no scene given; ignored");
        return;
    }
    if (runningScene_ || !sceneStack_.empty()) {
        logTagged(LogLevel::Warning, "scene", "runWithScene: a scene is already running; it is replaced");
        replaceScene(scene);
        return;
    }
    notifySceneChange(SceneChange::Run, scene);
    sceneStack_.emplace_back(scene);
    nextScene_ = scene;
    nextIsTransitionHandover_ = false;
    // Inside a frame the switch waits, since the scene being updated or drawn must not change
    // under the loop.
    if (!inFrame_) setNextScene();
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        logTagged(LogLevel::Warning, "scene", "pushScene: no scene given; ignored");
        return;
    }
    // The observer hears of the change before the stack is touched. Two pushes before the next
    // frame both stay on the stack, but only the second is entered; the first gets its turn when
    // it is popped back to.
    notifySceneChange(SceneChange::Push, scene);
    sceneStack_.emplace_back(scene);
    nextScene_ = scene;
    nextIsTransitionHandover_ = false;
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        logTagged(LogLevel::Warning, "scene", "replaceScene: no scene given; ignored");
        return;
    }
    if (sceneStack_.empty()) {
        runWithScene(scene);
        return;
    }
    notifySceneChange(SceneChange::Replace, scene);
    sceneStack_.back() = scene;
    nextScene_ = scene;
    nextIsTransitionHandover_ = false;
}

void Director::popScene() {
    if (sceneStack_.empty()) {
        logTagged(LogLevel::Warning, "scene", "popScene: no scene to pop; ignored");
        return;
    }
    sceneStack_.pop_back();
    notifySceneChange(SceneChange::Pop, sceneStack_.empty() ? nullptr : sceneStack_.back().get());
    // Popping the last scene only requests the end: no next scene is set, and the running one
    // stays in place.
    if (sceneStack_.empty()) {
        end();
        return;
    }
    nextScene_ = sceneStack_.back();
    nextIsTransitionHandover_ = false;
}

void Director::finishTransition(Scene* transition, Scene* incoming) {
    // A late call from a transition that is no longer the running scene has no effect.
    if (!transition || !incoming || runningScene_.get() != transition) return;
    // A change asked for during the transition wins over the hand-over.
    if (nextScene_) return;
    auto it = std::find_if(sceneStack_.begin(), sceneStack_.end(),
                           [transition](const RefPtr<Scene>& s) { return s.get() == transition; });
    // The incoming scene takes over the transition's place, so a later popScene() returns to the
    // real scene.
    if (it != sceneStack_.end()) *it = incoming;
    nextScene_ = incoming;
    nextIsTransitionHandover_ = true;
}

Scene* Director::getRunningScene() const { return runningScene_.get(); }

size_t Director::getSceneStackSize() const { return sceneStack_.size(); }

void Director::end() { endRequested_ = true; }

void Director::setNextScene() {
    RefPtr<Scene> leaving = runningScene_;
    RefPtr<Scene> next = nextScene_;
    bool handover = nextIsTransitionHandover_;
    // Cleared before any callback runs, so a scene change requested from onExit() or onEnter()
    // survives as the next request.
    nextScene_ = nullptr;
    nextIsTransitionHandover_ = false;
    if (!next || next == leaving) return;

    auto* nextTransition = dynamic_cast<TransitionScene*>(next.get());
    // Pushing B over A leaves A on the stack, so A exits but keeps its state. Replacing A with B,
    // or popping A, takes it off, so A is also cleaned up.
    bool leavingKept = leaving && std::any_of(sceneStack_.begin(), sceneStack_.end(),
                                              [&](const RefPtr<Scene>& s) { return s.get() == leaving.get(); });
    if (leaving) {
        if (nextTransition) {
            // The transition exits the leaving scene when its time comes.
            nextTransition->setOutgoing(leaving.get(), !leavingKept);
        } else {
            if (leaving->isRunning()) {
                leaving->onExitTransitionDidStart();
                leaving->onExit();
            }
            if (!leavingKept) leaving->cleanup();
        }
    }
    runningScene_ = next;
    if (handover && next->isRunning()) return;  // entered and finished by the transition
    if (!next->isRunning()) next->onEnter();
    // A transition does not get this call here, because its own entry is only the start of the
    // change.
    if (!nextTransition) next->onEnterTransitionDidFinish();
}

// --- Frames --------------------------------------------------------------------------------

void Director::setAnimationInterval(double seconds) {
    // Written as a negation so that NaN is rejected too.
    if (!(seconds > 0)) {
        logTagged(LogLevel::Warning, "scene", "setAnimationInterval: %f is not a valid interval; ignored", seconds);
        return;
    }
    animationInterval_ = seconds;
}

void Director::stopAnimation() { animating_ = false; }

void Director::startAnimation() {
    // Returning early keeps a repeated start from setting resumed_ and shortening a normal frame.
    if (animating_) return;
    animating_ = true;
    resumed_ = true;
    // Back from the background: the surface may have lost the frame it showed.
    if (renderer_) renderer_->requestRedraw();
}

void Director::setRenderer(Renderer* renderer) {
    // Null is accepted: frames then still update but draw nothing.
    renderer_ = renderer;
    if (renderer_) renderer_->requestRedraw();
}

void Director::mainLoop(float dt) { runFrame(dt); }

void Director::runFrame(double frameTime) {
    if (!animating_) {
        // Stopped (in the background): no frame, but work posted from other threads (the host's
        // settings screen) still runs, so it neither waits for the foreground nor dies unrun.
        if (!inFrame_) {
            mainThreadQueue_.drain();
            AutoreleasePool::current().drain();
        }
        return;
    }
    if (inFrame_) {
        logTagged(LogLevel::Warning, "scene", "mainLoop: called from inside a frame; ignored");
        return;
    }
    if (!(frameTime >= 0)) frameTime = 0;  // negative or NaN
    // After a long stall the game advances by this limit at most, not by one huge step.
    frameTime = std::min(frameTime, static_cast<double>(MaxFrameDelta));
    if (resumed_) {
        // The time spent stopped is not delivered.
        resumed_ = false;
        // With an interval of 0.02, returning after 5 seconds advances the game by at most 0.02.
        frameTime = std::min(frameTime, animationInterval_);
    }

    // Set before the scene switch, so runWithScene() called from a scene's callbacks queues its
    // request instead of nesting another switch.
    inFrame_ = true;
    if (nextScene_) setNextScene();
    // The clock adds the exact frame time (the virtual clock stays on whole frames); the services
    // get it as a float.
    float dt = static_cast<float>(frameTime);
    deltaTime_ = dt;
    totalTime_ += frameTime;
    ++frameCount_;

    mainThreadQueue_.drain();
    actionManager_->tick(dt);
    Scene* simulated = runningScene_.get();
    // During a transition the transition itself chooses whose simulation advances; it may choose
    // none.
    if (auto* transition = dynamic_cast<TransitionScene*>(simulated)) simulated = transition->getSimulatedScene();
    if (simulated && simulated->getSimulation()) simulated->getSimulation()->step(dt);
    // After the simulation step, so scheduled callbacks see this frame's results.
    scheduler_->tick(dt);
    runFrameObservers(dt);
    if (renderer_ && runningScene_) {
        renderer_->beginFrame(clearColor_);
        runningScene_->visit(*renderer_, AffineTransform::identity(), 0);
        renderer_->endFrame();
    }
    // Images added during the frame decoded side by side; each frame ends with them all in memory,
    // drawn or not, so that what a frame leaves behind does not depend on the decoding threads.
    TextureCache::shared().finishDecoding();
    inFrame_ = false;
    // Objects autoreleased during the frame stay valid up to this point.
    AutoreleasePool::current().drain();
}

// Advances by the set interval instead of measured time, so repeated runs get the same steps;
// MaxFrameDelta still applies.
void Director::stepFrame() { runFrame(animationInterval_); }

void Director::stepFrames(int count) {
    for (int i = 0; i < count; ++i) stepFrame();
}

int Director::addFrameObserver(std::function<void(float)> observer) {
    int id = nextObserverId_++;
    if (runningFrameObservers_) {
        // Growing the list during the loop could move the function being called, so the newcomer
        // waits here and first runs in the next frame.
        addedFrameObservers_.emplace_back(id, std::move(observer));
    } else {
        frameObservers_.emplace_back(id, std::move(observer));
    }
    return id;
}

void Director::removeFrameObserver(int id) {
    auto matches = [id](const auto& entry) { return entry.first == id; };
    // The loop never walks this list, so an observer added and removed within one pass can be
    // erased right away.
    addedFrameObservers_.erase(std::remove_if(addedFrameObservers_.begin(), addedFrameObservers_.end(), matches),
                               addedFrameObservers_.end());
    if (runningFrameObservers_) {
        // The observer may be the one running: mark it and drop it after the loop.
        for (auto& entry : frameObservers_) {
            if (entry.first == id) {
                // Zero means removed, so no live observer may have that id. The loop skips marked
                // entries, so one removed before its turn is not called in this pass.
                entry.first = 0;
                frameObserversRemoved_ = true;
            }
        }
        return;
    }
    frameObservers_.erase(std::remove_if(frameObservers_.begin(), frameObservers_.end(), matches),
                          frameObservers_.end());
}

void Director::runFrameObservers(float dt) {
    runningFrameObservers_ = true;
    for (size_t i = 0; i < frameObservers_.size(); ++i) {
        if (frameObservers_[i].first != 0 && frameObservers_[i].second) frameObservers_[i].second(dt);
    }
    runningFrameObservers_ = false;
    if (frameObserversRemoved_) {
        frameObserversRemoved_ = false;
        frameObservers_.erase(std::remove_if(frameObservers_.begin(), frameObservers_.end(),
                                             [](const auto& entry) { return entry.first == 0; }),
                              frameObservers_.end());
    }
    if (!addedFrameObservers_.empty()) {
        for (auto& entry : addedFrameObservers_) frameObservers_.push_back(std::move(entry));
        addedFrameObservers_.clear();
    }
}

void Director::setSceneChangeObserver(std::function<void(SceneChange, Scene*)> observer) {
    sceneChangeObserver_ = std::move(observer);
}

// --- Canvas and window ---------------------------------------------------------------------

void Director::setFrameSize(const Size& pixels) {
    if (!isUsableSize(pixels)) {
        logTagged(LogLevel::Warning, "scene",
                  "setFrameSize: %gx%g is not a valid window size; ignored", pixels.width, pixels.height);
        return;
    }
    frameSize_ = pixels;
    updateViewport();
}

void Director::setDesignResolutionSize(const Size& canvas, ResolutionPolicy policy) {
    (void)policy;  // ShowAll is the only policy
    if (!isUsableSize(canvas)) {
        logTagged(LogLevel::Warning, "scene",
                  "setDesignResolutionSize: %gx%g is not a valid canvas; ignored", canvas.width, canvas.height);
        return;
    }
    designSize_ = canvas;
    updateViewport();
}

void Director::updateViewport() {
    // The frame on the surface was drawn for the old sizes.
    if (renderer_) renderer_->requestRedraw();
    // Show all: uniform scale so the whole canvas fits, centred, bars on the other axis.
    viewScale_ = std::min(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
    float width = designSize_.width * viewScale_;
    float height = designSize_.height * viewScale_;
    // A 1920x1080 frame and an 800x600 canvas give ratios 2.4 and 1.8. The smaller wins, the view
    // is 1440x1080, and bars of 240 pixels remain left and right.
    viewport_ = Rect{(frameSize_.width - width) * 0.5f, (frameSize_.height - height) * 0.5f, width, height};
}

// The whole canvas always fits in the frame, so the visible area is the full design size with its
// origin at zero.
Size Director::getVisibleSize() const { return designSize_; }

Vec2 Director::getVisibleOrigin() const { return Vec2{}; }

Vec2 Director::convertWindowToCanvas(const Vec2& windowPixel) const {
    // Window y runs down and canvas y runs up, so y is flipped before the bar is subtracted. In
    // the 1920x1080 example, window point (960, 270) becomes canvas point (400, 450). Points on
    // the bars fall outside the canvas: x = 0 gives about -133.
    float yUp = frameSize_.height - windowPixel.y;
    return Vec2{(windowPixel.x - viewport_.origin.x) / viewScale_, (yUp - viewport_.origin.y) / viewScale_};
}

Vec2 Director::convertCanvasToWindow(const Vec2& canvasPoint) const {
    // Undoes convertWindowToCanvas() in reverse order, with the flip last: (400, 450) goes back to
    // (960, 270). Change the two together.
    float yUp = canvasPoint.y * viewScale_ + viewport_.origin.y;
    return Vec2{canvasPoint.x * viewScale_ + viewport_.origin.x, frameSize_.height - yUp};
}

}  // namespace engine
