#pragma once
// The director runs one scene at a time and drives the frame.
//
// One frame, in this order: (1) functions queued from other threads; (2) timed actions; (3) the
// running scene's simulation (the physics step); (4) per-frame node updates and timers, by
// priority then registration order; (5) frame observers (audio), (6) draw; then the autorelease
// pool is drained. Stopping the animation stops all of it but (1): a main-loop call while stopped
// still runs the queued functions and drains the pool. Starting again does not deliver the paused
// time as one huge step.
//
// Time: the director's clock is the sum of the dt of the frames it ran. Headless runs pass the
// frame interval every frame (a virtual clock); a window passes the measured time, clamped.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Ref.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

enum class ResolutionPolicy {
    // The whole canvas is visible, uniformly scaled, centred and letterboxed.
    ShowAll,
};

enum class SceneChange { Run, Push, Pop, Replace };

class Director {
public:
    // The one director, created on first use.
    static Director* getInstance();
    // Destroys the director and everything it holds (tests start from a fresh one): the scenes are
    // exited and cleaned up, the autorelease pool drained, then the services are destroyed.
    static void destroyInstance();
    // The director if one exists, without creating it.
    static Director* peekInstance();

    // --- Scenes ----------------------------------------------------------------------------
    // runWithScene starts the first scene at once when called outside a frame. Every other change
    // (push, pop, replace, and runWithScene from inside a frame) takes effect at the start of the
    // next frame, before its queued functions; the scene running until then keeps running and
    // drawing for the rest of the current frame. Popping the last scene ends the director.
    // A transition (TransitionFade) passed to push or replace runs first and then hands over to
    // its incoming scene; while it runs, getRunningScene() is the transition.
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const;
    size_t getSceneStackSize() const;
    // Asks the host loop to quit at the end of the frame.
    void end();
    bool isEndRequested() const { return endRequested_; }

    // --- Frames ----------------------------------------------------------------------------
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // Runs one frame with this dt (does nothing while the animation is stopped).
    void mainLoop(float dt);
    // Runs one frame of the animation interval (the virtual clock).
    void stepFrame();
    void stepFrames(int count);
    uint64_t getFrameCount() const { return frameCount_; }
    double getTotalTime() const { return totalTime_; }
    float getDeltaTime() const { return deltaTime_; }

    // --- Canvas and window -----------------------------------------------------------------
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(const Size& canvas, ResolutionPolicy policy);
    // The design canvas in points.
    const Size& getWinSize() const { return designSize_; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Where the canvas is drawn in the window, in pixels (origin bottom left).
    const Rect& getViewport() const { return viewport_; }
    // Window pixels (origin top left, as window systems report them) to canvas points, and back.
    Vec2 convertWindowToCanvas(const Vec2& windowPixel) const;
    Vec2 convertCanvasToWindow(const Vec2& canvasPoint) const;
    void setClearColor(const Color4F& color) { clearColor_ = color; }

    // --- Services --------------------------------------------------------------------------
    Scheduler& getScheduler() { return *scheduler_; }
    ActionManager& getActionManager() { return *actionManager_; }
    EventDispatcher& getEventDispatcher() { return *eventDispatcher_; }
    MainThreadQueue& getMainThreadQueue() { return mainThreadQueue_; }
    void runOnMainThread(std::function<void()> work) { mainThreadQueue_.post(std::move(work)); }
    // The renderer frames draw through (null: none). A renderer given here draws its next frame
    // whatever it shows, as it does after a change of frame size or design resolution and when
    // the animation starts again: the surface may not show what it drew last.
    void setRenderer(Renderer* renderer);
    Renderer* getRenderer() const { return renderer_; }

    // Called every frame after the updates with the frame's dt (the audio engine's clock).
    int addFrameObserver(std::function<void(float)> observer);
    void removeFrameObserver(int id);
    // Told of every scene change (the run trace records them).
    // The scene passed is the one asked for (a transition's incoming scene for a transition).
    void setSceneChangeObserver(std::function<void(SceneChange, Scene*)> observer);

    // Called by a transition when it has finished: makes `incoming` the running scene in the
    // transition's place at the start of the next frame (the incoming scene has already entered).
    void finishTransition(Scene* transition, Scene* incoming);
    // Whether a frame is being run right now.
    bool isInFrame() const { return inFrame_; }
    // Frame time above this is clamped (a window's measured time after a stall).
    static constexpr float MaxFrameDelta = 0.25f;

private:
    Director();
    ~Director();
    void setNextScene();
    void updateViewport();
    void shutdown();
    void runFrameObservers(float dt);
    void runFrame(double dt);
    void notifySceneChange(SceneChange change, Scene* scene);

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    MainThreadQueue mainThreadQueue_;
    Renderer* renderer_ = nullptr;

    std::vector<RefPtr<Scene>> sceneStack_;
    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    // Whether the scene that leaves at the next change is cleaned up (replace, pop) or kept (push).
    bool cleanupLeavingScene_ = false;
    // The pending change hands over from a finished transition to its (already entered) scene.
    bool nextIsTransitionHandover_ = false;
    bool endRequested_ = false;
    bool inFrame_ = false;
    bool resumed_ = false;

    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    uint64_t frameCount_ = 0;
    double totalTime_ = 0;
    float deltaTime_ = 0;

    Size frameSize_{1920, 1080};
    Size designSize_{1920, 1080};
    Rect viewport_{0, 0, 1920, 1080};
    float viewScale_ = 1;
    Color4F clearColor_{0, 0, 0, 1};

    std::vector<std::pair<int, std::function<void(float)>>> frameObservers_;
    std::vector<std::pair<int, std::function<void(float)>>> addedFrameObservers_;
    bool runningFrameObservers_ = false;
    bool frameObserversRemoved_ = false;
    int nextObserverId_ = 1;
    std::function<void(SceneChange, Scene*)> sceneChangeObserver_;
};

}  // namespace engine
