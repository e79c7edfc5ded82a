/*
 * Squashes, stretches and leans the body picture. Two sources write the scale: timed actions for
 * the reactions, and followUpdate, which nudges scale and skew a little at each call. The
 * reactions started through runReaction share one tag with the drinking loop, so a new one
 * replaces the last. disgust only stores a lean, which shows once followUpdate adds it to the
 * skew.
 */
#include "game/monster/MonsterBody.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/input/Touch.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/foundation/CustomGlobals.h"

using namespace engine;

MonsterBody* MonsterBody::create(int body, const Color3B& colour) {
    auto* sprite = new MonsterBody();
    SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName("body" + std::to_string(body) + ".png");
    sprite->initWithSpriteFrame(frame);
    if (body <= 5) sprite->setColor(colour);
    sprite->autorelease();
    return sprite;
}

// The bounding box is in the parent's coordinates, so the touch is converted to the parent's
// space, not the body's own.
bool MonsterBody::hitTest(const Touch* touch) const {
    if (!touch || !getParent()) return false;
    Vec2 local = getParent()->convertToNodeSpace(touch->getLocation());
    return getBoundingBox().containsPoint(local);
}

void MonsterBody::followUpdate(const Vec2& p, int leanDirection) {
    const Size& canvas = CustomGlobals::canvasSize;
    if (canvas.width <= 0 || canvas.height <= 0) return;

    // Each call covers a tenth of the way, and the width loses what the height gains. At three
    // quarters of the canvas height the goal is 1.25, clamped to 1.05, so a body at rest goes to
    // (0.995, 1.005).
    const float goal = std::clamp(p.y / canvas.height + 0.5f, 0.95f, 1.05f);
    const float d = (goal - getScaleY()) * 0.1f;
    if (d > 0 && std::abs(getScaleY() - goal) < 0.001f) {
        setScale(getScaleX() - d, goal);
        return;
    }
    setScale(getScaleX() - d, getScaleY() + d);

    // The disgust lean is added after the clamp, so the total can reach 9 degrees.
    const float lean =
        std::clamp((p.x / canvas.width - 0.5f) * static_cast<float>(leanDirection) * 10.0f, -5.0f, 5.0f) + disgustLean;
    setSkewX(getSkewX() + (lean - getSkewX()) * 0.2f);
}

void MonsterBody::resetPosition() {
    auto* scale = ScaleTo::create(0.2f, 1.0f, 1.0f);
    // Only the scale carries the tag, so a reaction that cancels the return to rest still lets the
    // skew straighten.
    scale->setTag(resetActionTag);
    runAction(scale);
    runAction(SkewTo::create(0.2f, 0.0f, 0.0f));
}

void MonsterBody::reset() {
    setScale(1.0f);
    setSkewX(0.0f);
    // A reset in the middle of a disgust must not leave the extra lean behind: the monster's
    // state is Idle afterwards, so nothing would ever undo it.
    disgustLean = 0;
    stopAllActions();
}

void MonsterBody::runReaction(Action* action, bool stopsReturnToRest) {
    if (stopsReturnToRest) stopActionByTag(resetActionTag);
    // Stop by tag before the new action starts, or it would be a candidate for the stop itself.
    stopActionByTag(reactionActionTag);
    action->setTag(reactionActionTag);
    runAction(action);
}

namespace {

// Out to (x, y) in `out` seconds and back to (1, 1) in `back` seconds, with an optional hold.
FiniteTimeAction* squash(float x, float y, float out, float hold, float back) {
    if (hold > 0)
        return Sequence::create(ScaleTo::create(out, x, y), DelayTime::create(hold), ScaleTo::create(back, 1.0f, 1.0f));
    return Sequence::create(ScaleTo::create(out, x, y), ScaleTo::create(back, 1.0f, 1.0f));
}

}  // namespace

void MonsterBody::eat() { runReaction(Repeat::create(squash(0.95f, 1.05f, 0.3f, 0, 0.3f), 3), false); }

void MonsterBody::yawn() { runReaction(squash(0.95f, 1.05f, 0.3f, 1.0f, 0.3f), false); }

void MonsterBody::lol() { runReaction(Repeat::create(squash(0.95f, 1.05f, 0.3f, 0, 0.3f), 2), true); }

void MonsterBody::wow() { runReaction(squash(0.9f, 1.1f, 0.3f, 1.0f, 0.3f), true); }

void MonsterBody::drink(bool stop) {
    stopActionByTag(resetActionTag);
    stopActionByTag(reactionActionTag);
    if (stop) return;
    auto* loop = RepeatForever::create(
        Sequence::create(ScaleTo::create(0.3f, 0.98f, 1.02f), ScaleTo::create(0.3f, 1.0f, 1.0f)));
    loop->setTag(reactionActionTag);
    runAction(loop);
}

// Untagged, so a later reaction does not stop it; reset does.
void MonsterBody::squeezeEyes() { runAction(squash(1.05f, 0.95f, 0.25f, 0, 0.25f)); }

void MonsterBody::disgust(bool undo, int direction) { disgustLean = undo ? 0.0f : 4.0f * static_cast<float>(direction); }
