#pragma once
// Base of scene transitions. A transition is a scene that the director runs in place of the one
// asked for: it takes over the outgoing scene (exits it, and cleans it up when it is no longer on
// the scene stack), enters the incoming scene, draws the two as it likes, and at its end calls the
// incoming scene's onEnterTransitionDidFinish and hands over to it through
// Director::finishTransition (effective at the start of the next frame). While a transition
// runs, touches reach only fixed-priority listeners (the scenes it draws are not its children).

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    Scene* getInScene() const { return inScene_.get(); }
    Scene* getOutScene() const { return outScene_.get(); }
    float getDuration() const { return duration_; }
    bool isFinished() const { return finished_; }

    // Called by the director when the transition starts running: the scene it replaces, and
    // whether that scene must be cleaned up once it has left.
    void setOutgoing(Scene* outgoing, bool cleanupWhenDone);

    void onExit() override;
    void cleanup() override;
    // The scene the director steps the simulation of: the incoming scene once it has entered.
    Scene* getSimulatedScene() const;

protected:
    TransitionScene();
    ~TransitionScene() override;
    bool initWithDuration(float duration, Scene* incoming);
    // The outgoing scene leaves (onExit, clean-up if asked) and the incoming one enters.
    void switchToIncoming();
    // Calls the incoming scene's onEnterTransitionDidFinish and hands over to it.
    void finish();

    RefPtr<Scene> inScene_;
    RefPtr<Scene> outScene_;
    float duration_ = 0;
    bool cleanupOutgoing_ = false;
    bool switched_ = false;
    bool finished_ = false;
};

}  // namespace engine
