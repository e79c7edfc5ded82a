/*
 * Runs the toaster as a cycle in which a bagel waits, sinks at a tap, pops out and is replaced.
 * `prepareNewBagle` fills `waitingBagel`, `onTouchBegan` passes it to `startToasting`, and the
 * lever's action sequence calls `pop`, which throws the bagel and prepares the next while
 * `bagelsOut` is below `maxBagels`. The lever's sequence is the clock of the whole cycle, so
 * stopping it stops the toasting. Setting up the toaster makes no bagel: the first must be
 * requested once the toaster has a parent.
 */
#include "game/objects/Toaster.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/input/Touch.h"
#include "engine/physics/PhysicsBody.h"
#include "game/day/Activity.h"
#include "game/day/GameLayer.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/Food.h"
#include "game/objects/PhysicsCategories.h"
#include "game/objects/PropTouchListener.h"

using engine::Vec2;

namespace {

// A missing stage or a missing breakfast counts as not active, so taps are then refused.
bool breakfastActive() {
    GameLayer* stage = FollowableObject::stage();
    Activity* breakfast = stage ? stage->activityOfType(Activity::Breakfast) : nullptr;
    return breakfast && breakfast->isActive();
}

void play(const char* file) {
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play(file, false, 1.0f);
}

}  // namespace

Toaster* Toaster::create() {
    auto* toaster = new Toaster();
    toaster->initToaster();
    toaster->autorelease();
    return toaster;
}

bool Toaster::initToaster() {
    init();
    toasterSprite = engine::Sprite::createWithSpriteFrameName("breakfast_toaster.png");
    addChild(toasterSprite, 3);
    lever = engine::Sprite::createWithSpriteFrameName("breakfast_toaster2.png");
    lever->setPosition(leverRest());
    addChild(lever, 2);

    engine::PhysicsBody* body = engine::PhysicsBody::createBox(toasterSprite->getContentSize(), material);
    body->setRotationEnable(false);
    PhysicsCategories::apply(body, PhysicsCategories::toaster);
    setPhysicsBody(body);

    addPropTouchListener(this, Swallow::no, &Toaster::onTouchBegan);
    return true;
}

float Toaster::toasterHeight() const { return toasterSprite->getContentSize().height; }

// The middle of the toaster picture's left edge, as the picture is centred on this node. Setup and
// `reset` both place the lever here.
Vec2 Toaster::leverRest() const { return Vec2{-0.5f * toasterSprite->getContentSize().width, 0}; }

bool Toaster::onTouchBegan(engine::Touch* touch) {
    if (!touch || !breakfastActive()) return false;
    // The picture's box is in the toaster's own space, so the touch is converted to that space.
    if (!toasterSprite->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()))) return false;
    Food* bagel = waitingBagel.get();
    // A tap during toasting, without a waiting bagel or after the last one changes nothing, yet
    // the touch is still accepted.
    if (!isToasting && bagelsOut < maxBagels && bagel) startToasting(bagel);
    return true;
}

void Toaster::startToasting(Food* bagel) {
    play("toaster1.mp3");
    FollowableObject::startFollow(bagel);
    FollowableObject::stopFollowAfter(lookTime);
    // Stays set until the lever is back up, not just until the pop. By then the next bagel may
    // already be waiting, and a tap must not start a second sequence on the moving lever.
    isToasting = true;

    const float push = pushFraction * toasterHeight();
    bagel->runAction(engine::MoveBy::create(pushTime, Vec2{0, -push}));
    // Bagel and lever sink together, by the same distance in the same time. The last move adds
    // back what the first took away, so the lever ends where it began: with a push of 40, down 40
    // and up 40.
    lever->runAction(engine::Sequence::create(
        engine::MoveBy::create(pushTime, Vec2{0, -push}), engine::DelayTime::create(toastTime),
        engine::CallFunc::create([this] { pop(); }), engine::MoveBy::create(returnTime, Vec2{0, push}),
        engine::CallFunc::create([this] { isToasting = false; })));
}

void Toaster::pop() {
    play("toaster2.mp3");
    if (Monster* monster = FollowableObject::stageMonster()) monster->wow();

    // The bagel may be gone by now; the count and the next bagel go ahead regardless.
    if (Food* bagel = waitingBagel.get()) {
        if (engine::PhysicsBody* body = bagel->getPhysicsBody()) {
            // The body was off while the bagel sat in the toaster and has to be on before the
            // impulse can move it.
            body->setEnabled(true);
            const float m = body->getMass();
            const float dsf = CustomGlobals::deviceScaleFactor;
            const uint32_t r1 = engine::platformRandom();
            const uint32_t r2 = engine::platformRandom();
            // Multiplying by the mass makes the change in speed the same for light and heavy
            // bagels: 500 to 3499 times the scale factor, to the right and up. A random 7200 gives
            // 7200 % 3000 + 500 = 1700.
            body->applyImpulse(Vec2{m * static_cast<float>(r1 % 3000 + 500) * dsf,
                                    m * static_cast<float>(r2 % 3000 + 500) * dsf});
        }
        // The bagel can be grabbed only after this delay. The callback receives it as its node and
        // uses nothing of the toaster, so it still works after a `reset`.
        bagel->runAction(engine::Sequence::create(engine::DelayTime::create(grabDelay),
                                                  engine::CallFuncN::create([](engine::Node* node) {
                                                      auto* food = static_cast<Food*>(node);
                                                      food->setLocalZOrder(3);
                                                      food->canTouch = true;
                                                  })));
    }
    // Must be cleared before the next bagel is prepared, because `prepareNewBagle` returns at once
    // while one is waiting.
    waitingBagel.reset();
    ++bagelsOut;
    if (bagelsOut < maxBagels) prepareNewBagle();
}

void Toaster::prepareNewBagle() {
    if (waitingBagel.get()) return;
    engine::Node* parent = getParent();
    if (!parent) return;
    // The low two bits give 0 to 3, so the designs run from 1 to 4.
    const int design = static_cast<int>(engine::platformRandom() & 3) + 1;
    Food* bagel = Food::createWithCircle("breakfast_bagle" + std::to_string(design) + ".png");
    bagel->setName("bagle");
    bagel->canTouch = false;
    bagel->onEaten = bagelHandOver;
    parent->addChild(bagel, 0);
    engine::PhysicsBody* body = bagel->getPhysicsBody();
    // With its body off, the bagel is moved by actions alone and neither falls nor collides until
    // `pop` turns the body on.
    if (body) body->setEnabled(false);
    PhysicsCategories::apply(body, PhysicsCategories::bagel);

    const float push = pushFraction * toasterHeight();
    // Starts low and rises by one push. On a canvas 1000 high with a push of 50 it goes from y 250
    // to 300, and toasting later lowers it to 250 again.
    bagel->setPosition(0.18f * CustomGlobals::canvasSize.width, 0.2f * CustomGlobals::canvasSize.height + push);
    bagel->runAction(engine::MoveBy::create(pushTime, Vec2{0, push}));
    waitingBagel = bagel;
}

void Toaster::reset() {
    stopAllActions();
    // This also discards a pending `pop` and the callback that ends the toasting, which is why the
    // flag and the lever's place are restored by hand below.
    lever->stopAllActions();
    // Lets go of the reference only; the bagel's node stays with its parent.
    waitingBagel.reset();
    isToasting = false;
    lever->setPosition(leverRest());
}
