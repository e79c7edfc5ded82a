/*
 * Moves the soap after the finger without physics and turns rubbing into foam on the monster's
 * body. `onTouchMoved` records where the finger is and the direction to it, while `update` does
 * the moving. The same touch move calls `rub` when `canFoam` allows, and `rub` passes the finger's
 * point, not the soap's, to `addFoam`. Two timed actions on the soap end the sound and the foam
 * pause, so code that cuts them short has to restore `soapAudioId` and `canFoam` itself, as
 * `cleanup` does.
 */
#include "game/objects/Soap.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/input/Touch.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/foundation/CustomLayer.h"
#include "game/monster/Monster.h"
#include "game/monster/MonsterBody.h"
#include "game/objects/PropTouchListener.h"

using engine::Vec2;

namespace {

// The face: foam that would land strictly inside this band of the body is pushed to one of its
// edges.
constexpr float faceBottom = 0.65f;
// These are fractions of the body's size: on a body 200 wide and 300 tall the band runs from y 195
// to 285 and from x 10 to 190.
constexpr float faceTop = 0.95f;
constexpr float faceLeft = 0.05f;
constexpr float faceRight = 0.95f;

// A soap without a parent, or under a parent that is no CustomLayer, counts as inactive, because
// the cast then gives null.
bool parentActive(const engine::Node* node) {
    const auto* layer = dynamic_cast<const CustomLayer*>(node->getParent());
    return layer && layer->isActive();
}

}  // namespace

Soap* Soap::create() {
    auto* soap = new Soap();
    soap->initSoap();
    soap->autorelease();
    return soap;
}

bool Soap::initSoap() {
    initWithSpriteFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName("bathtub_soap.png"));
    setTag(Monster::idleFollowTag);
    addPropTouchListener(this, Swallow::yes, &Soap::onTouchBegan, &Soap::onTouchMoved, &Soap::onTouchEnded);
    scheduleUpdate();
    return true;
}

// --- Touches --------------------------------------------------------------------------------

bool Soap::onTouchBegan(engine::Touch* touch) {
    if (!touch || !getParent() || !parentActive(this)) return false;
    const Vec2 location = getParent()->convertToNodeSpace(touch->getLocation());
    if (!getBoundingBox().containsPoint(location)) return false;
    // The lock is taken after all other tests, so a touch that misses the soap never leaves it
    // held.
    if (!draggingLock.take(this)) return false;
    touchLocation = location;
    dragTouchId = touch->getId();
    setGlobalZOrder(heldZOrder);
    startFollow(this);
    return true;
}

void Soap::onTouchMoved(engine::Touch* touch) {
    if (!touch || touch->getId() != dragTouchId || !getParent()) return;
    // Set on the first move and not on the touch itself: a finger that only presses leaves the
    // soap where it is, since `update` does nothing until then.
    isDragging = true;
    setGlobalZOrder(heldZOrder);
    touchLocation = getParent()->convertToNodeSpace(touch->getLocation());
    const Vec2 towards = touchLocation - getPosition();
    const float length = towards.length();
    // A finger exactly on the soap's position has no direction; the zero vector avoids a division
    // by zero.
    moveDirection = length > 0 ? towards * (1.0f / length) : Vec2{};
    if (canFoam) rub();
}

void Soap::onTouchEnded(engine::Touch* touch) {
    if (!touch || touch->getId() != dragTouchId) return;
    isDragging = false;
    dragTouchId = -1;
    // Without this release no other prop could take the lock for a new drag.
    draggingLock.release(this);
    if (getParent()) touchLocation = getParent()->convertToNodeSpace(touch->getLocation());
    // The z-order drops only after the spring has ended, so the soap stays in front on its way
    // home.
    runAction(engine::Sequence::create(
        engine::EaseElasticOut::create(engine::MoveTo::create(homeDuration, homePosition), homeElasticPeriod),
        engine::CallFunc::create([this] { setGlobalZOrder(restZOrder); })));
    stopFollowNow();
}

// --- Foam -----------------------------------------------------------------------------------

engine::Rect Soap::rubbingArea() const {
    Monster* monster = stageMonster();
    engine::Node* parent = getParent();
    if (!monster || !monster->body || !parent || !monster->getParent()) return {};
    // The monster's position goes through world space, because monster and soap may have different
    // parents.
    const Vec2 centre = parent->convertToNodeSpace(monster->getParent()->convertToWorldSpace(monster->getPosition()));
    const engine::Size body = monster->body->getContentSize();
    const float w = 0.85f * body.width;
    const float h = 0.75f * body.height;
    // The area reaches further down than up. For a body of 200 by 400 it is 170 by 300, starting
    // 85 left of and 210 below the monster's position and ending 90 above it.
    return {centre.x - 0.5f * w, centre.y - 0.7f * h, w, h};
}

void Soap::rub() {
    if (!rubbingArea().containsPoint(touchLocation)) return;
    engine::AudioEngine* audio = engine::AudioEngine::current();
    // A valid id means the loop is already playing, so continued rubbing does not stack a second
    // one on top.
    if (soapAudioId == engine::AudioEngine::InvalidId && audio) soapAudioId = audio->play("soap.mp3", true, 1.0f);
    // Cancels the sound's pending stop, so the loop runs on while the rubbing does, and a spring
    // home left from an earlier release. It has to come before the two timers below, or it would
    // cancel them as well. The earlier foam pause is already over here, as `rub` is called only
    // while `canFoam` is true.
    stopAllActions();
    runAction(engine::Sequence::create(engine::DelayTime::create(rubSoundTail), engine::CallFunc::create([this] {
                                           if (engine::AudioEngine* a = engine::AudioEngine::current())
                                               a->stop(soapAudioId);
                                           soapAudioId = engine::AudioEngine::InvalidId;
                                       })));
    // Several touch moves that arrive within one frame leave one foam sprite, because the pause
    // ends in an action and actions advance with the frames.
    canFoam = false;
    runAction(engine::Sequence::create(engine::DelayTime::create(foamPause),
                                       engine::CallFunc::create([this] { canFoam = true; })));
    addFoam(touchLocation);
}

engine::Sprite* Soap::addFoam(const Vec2& atParentPoint) {
    Monster* monster = stageMonster();
    engine::Node* parent = getParent();
    if (!monster || !monster->body || !parent) return nullptr;
    MonsterBody* body = monster->body;
    const engine::Size size = body->getContentSize();
    // From the soap's parent to world space and on into the body, whose child the foam becomes.
    Vec2 at = body->convertToNodeSpace(parent->convertToWorldSpace(atParentPoint));
    const uint32_t r1 = engine::platformRandom();
    const uint32_t r2 = engine::platformRandom();
    // Scatters the foam by 0 to 6 % of the body's size, only to the right and up: a remainder of 5
    // on a width of 200 adds 10 points.
    at.x += static_cast<float>(r1 % 7) / 100.0f * size.width;
    at.y += static_cast<float>(r2 % 7) / 100.0f * size.height;

    const bool inFace = at.y > faceBottom * size.height && at.y < faceTop * size.height &&
                        at.x > faceLeft * size.width && at.x < faceRight * size.width;
    if (inFace) {
        // One random edge is chosen and only one coordinate changes. On the 200 by 300 body, foam
        // at (100, 240) goes to (100, 285), (10, 240), (190, 240) or (100, 195).
        switch (engine::platformRandom() % 4) {
            case 0: at.y = faceTop * size.height; break;
            case 1: at.x = faceLeft * size.width; break;
            case 2: at.x = faceRight * size.width; break;
            default: at.y = faceBottom * size.height; break;
        }
    }

    engine::Sprite* foam = engine::Sprite::createWithSpriteFrameName("bathtub_foam.png");
    foam->setPosition(at);
    foam->setRotation(static_cast<float>(engine::platformRandom() % 180));
    body->addChild(foam);
    // The low three bits give 0 to 7, hence scales from 0.3 to 1.0; a 5 gives 0.6 + 0.2 = 0.8.
    foam->setScale(static_cast<float>((engine::platformRandom() & 7) + 1) / 10.0f + 0.2f);
    // Opacity lies between 60 and 99 %, which is 153 to 252 of 255.
    foam->setOpacity(
        static_cast<uint8_t>(std::trunc((static_cast<float>(engine::platformRandom() % 40) / 100.0f + 0.6f) * 255.0f)));
    // The shower washes only children of the body that carry this name.
    foam->setName(foamName);
    return foam;
}

// --- Each frame -----------------------------------------------------------------------------

void Soap::update(float dt) {
    DraggableObject::update(dt);
    if (!isDragging) return;
    const Vec2 position = getPosition();
    const float distance = position.distance(touchLocation);
    // From 200 points away the soap moves 180 and is 20 short, so with the finger still it lands
    // on it in the next frame. The stored direction stays right between touch moves, as each step
    // follows the same line and stops short of the finger.
    if (distance < snapDistance)
        setPosition(touchLocation);
    else
        setPosition(position + moveDirection * (chaseFactor * distance));
}

// A soap taken away while it rubs would leave its looping sound running: it stops with the soap.
void Soap::cleanup() {
    if (soapAudioId != engine::AudioEngine::InvalidId) {
        if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->stop(soapAudioId);
        soapAudioId = engine::AudioEngine::InvalidId;
    }
    // If the pause is cut off before its callback, nothing else would set this again and the soap
    // would make no more foam.
    canFoam = true;
    DraggableObject::cleanup();
}
