/*
 * Moves the running state from an outgoing scene to an incoming one. switchToIncoming exits the
 * first and enters the second; finish makes that switch if it is still due, then reports to the
 * Director. Flags let both steps take effect once, and the finished flag tells onExit and cleanup
 * whether the two scenes are still theirs to close.
 */
#include "engine/scene/TransitionScene.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace engine {

TransitionScene::TransitionScene() = default;

TransitionScene::~TransitionScene() = default;

bool TransitionScene::initWithDuration(float duration, Scene* incoming) {
    if (!incoming) {
        logTagged(LogLevel::Warning, "scene", "transition: no incoming scene; refused");
        return false;
    }
    if (dynamic_cast<TransitionScene*>(incoming)) {
        logTagged(LogLevel::Warning, "scene", "transition: the incoming scene cannot be a transition; refused");
        return false;
    }
    if (!Scene::init()) return false;
    inScene_ = incoming;
    // A negative or NaN duration fails the comparison and becomes 0.
    duration_ = duration > 0 ? duration : 0;
    return true;
}

void TransitionScene::setOutgoing(Scene* outgoing, bool cleanupWhenDone) {
    outScene_ = outgoing;
    cleanupOutgoing_ = cleanupWhenDone;
    if (outgoing && outgoing->isRunning()) outgoing->onExitTransitionDidStart();
}

void TransitionScene::switchToIncoming() {
    if (switched_) return;
    switched_ = true;
    // The local reference keeps the scene alive through onExit and cleanup, while the cleared
    // member stops a later cleanup from reaching it again.
    if (RefPtr<Scene> out = outScene_) {
        outScene_ = nullptr;
        if (out->isRunning()) out->onExit();
        if (cleanupOutgoing_) out->cleanup();
    }
    if (inScene_ && !inScene_->isRunning()) inScene_->onEnter();
}

void TransitionScene::finish() {
    if (finished_) return;
    switchToIncoming();
    // Set before the callbacks, so that an onExit or cleanup they cause leaves the incoming scene
    // running.
    finished_ = true;
    RefPtr<Scene> in = inScene_;
    in->onEnterTransitionDidFinish();
    Director::getInstance()->finishTransition(this, in.get());
}

Scene* TransitionScene::getSimulatedScene() const { return switched_ ? inScene_.get() : nullptr; }

void TransitionScene::onExit() {
    Scene::onExit();
    if (finished_) return;
    // Interrupted: neither scene stays entered.
    if (outScene_ && outScene_->isRunning()) outScene_->onExit();
    if (inScene_ && inScene_->isRunning()) inScene_->onExit();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (finished_) return;
    if (RefPtr<Scene> out = outScene_) {
        outScene_ = nullptr;
        if (cleanupOutgoing_) out->cleanup();
    }
    if (inScene_) inScene_->cleanup();
}

}  // namespace engine
