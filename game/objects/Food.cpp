/*
 * Builds foods in three ways over one shared initialiser, sprinkles them with specks and feeds
 * them to the stage monster. A release only raises a flag; the next update reads it and takes one
 * of two paths, eating or missing, and both lower it again. The monster's Eating state, shared by
 * all foods, keeps a second food from being eaten during a bite. Eating ends in finishEating,
 * which hands over to the activity and removes the food.
 */
#include "game/objects/Food.h"

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/foundation/CustomGlobals.h"
#include "game/foundation/CustomLayer.h"
#include "game/monster/Monster.h"
#include "game/monster/MonsterMouth.h"
#include "game/objects/PropTouchListener.h"

using engine::Vec2;

// --- Making foods ---------------------------------------------------------------------------

Food* Food::createWithPolygon(const std::string& frameName, const std::vector<std::vector<Vec2>>& outlines) {
    auto* food = new Food();
    food->initFood(frameName);
    food->addSpeckClip(frameName);
    // Body shapes are measured from the picture's centre, while the outlines start at its
    // bottom-left corner. In a 200 x 100 picture the point (0, 0) becomes (-100, -50).
    const Vec2 half{food->getContentSize().width / 2, food->getContentSize().height / 2};
    engine::PhysicsBody* body = engine::PhysicsBody::create();
    for (const std::vector<Vec2>& outline : outlines) {
        std::vector<Vec2> centred;
        centred.reserve(outline.size());
        for (const Vec2& point : outline) centred.push_back(point - half);
        if (engine::PhysicsShape* shape = engine::PhysicsShape::createPolygon(centred, material)) body->addShape(shape);
    }
    setUpBody(body);
    food->setPhysicsBody(body);
    food->autorelease();
    return food;
}

Food* Food::createWithCircle(const std::string& frameName) {
    auto* food = new Food();
    food->initFood(frameName);
    food->addSpeckClip(frameName);
    engine::PhysicsBody* body = engine::PhysicsBody::createCircle(food->getContentSize().width / 2, material);
    setUpBody(body);
    food->setPhysicsBody(body);
    food->autorelease();
    return food;
}

// Unlike the other two factories, this one does not call setUpBody, so the given body keeps its
// own speed limit, rotation setting and material. With a null body the food is made without one.
Food* Food::createWithPhysicsBody(const std::string& frameName, engine::PhysicsBody* body) {
    auto* food = new Food();
    food->initFood(frameName);
    food->addSpeckClip(frameName);
    if (body) food->setPhysicsBody(body);
    food->autorelease();
    return food;
}

void Food::initFood(const std::string& frameName) {
    if (!frameName.empty()) initWithSpriteFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName(frameName));
    else init();
    rotationEnabled = true;
    leanDirection = 1;
    setTag(Monster::idleFollowTag);
    if (Monster* monster = stageMonster()) mouth = monster->mouth;
    addFoodTouchListener();
    scheduleUpdate();
}

void Food::addSpeckClip(const std::string& frameName) {
    engine::Sprite* stencil = engine::Sprite::createWithSpriteFrameName(frameName);
    stencil->setPosition(Vec2{getContentSize().width / 2, getContentSize().height / 2});
    speckClip = engine::ClippingNode::create(stencil);
    speckClip->setContentSize(getContentSize());
    speckClip->setAlphaThreshold(speckAlphaThreshold);
    addChild(speckClip);
}

void Food::setUpBody(engine::PhysicsBody* body) {
    if (!body) return;
    body->setVelocityLimit(velocityLimit * CustomGlobals::deviceScaleFactor);
    body->setRotationEnable(true);
}

void Food::addFoodTouchListener() {
    addPropTouchListener(this, Swallow::yes, &Food::onTouchBegan, &Food::onTouchMoved, &Food::onTouchEnded);
}

// --- Spice ----------------------------------------------------------------------------------

void Food::addSpice(const engine::Color3B& colour) {
    if (!speckClip) return;
    const engine::Size size = getContentSize();
    engine::Sprite* speck =
        engine::Sprite::create(CustomGlobals::getProfiledResourceName("dinner_white", "png"));
    // Each number is drawn in its own statement, which fixes the order of the draws. They give a
    // position from 1 to 100 % of each side, an opacity of 175 to 224 and a scale of 0.6 to 1.0.
    const uint32_t r1 = engine::platformRandom();
    const uint32_t r2 = engine::platformRandom();
    const uint32_t r3 = engine::platformRandom();
    const uint32_t r4 = engine::platformRandom();
    const uint32_t r5 = engine::platformRandom();
    speck->setPosition(Vec2{size.width * static_cast<float>(r1 % 100 + 1) * 0.01f,
                            size.height * static_cast<float>(r2 % 100 + 1) * 0.01f});
    speck->setRotation(static_cast<float>(r3 % 360));
    speck->setOpacity(static_cast<uint8_t>(r4 % 50 + 175));
    speck->setScale(static_cast<float>(r5 % 5 + 6) * 0.1f);
    speck->setColor(colour);
    speckClip->addChild(speck);

    // Counts the specks ever added, not those still held. With maxSpecks 100, the 99th call still
    // appends, and from the 100th on a random one of the 99 is replaced. The test for an empty
    // list prevents a modulo by zero when maxSpecks is 1 or less.
    ++speckCount;
    if (speckCount < maxSpecks || specks.empty()) {
        specks.emplace_back(speck);
        return;
    }
    const size_t replaced = engine::platformRandom() % specks.size();
    specks[replaced]->removeFromParent();
    specks[replaced] = speck;
}

// --- Touches --------------------------------------------------------------------------------

bool Food::onTouchBegan(engine::Touch* touch) {
    if (!canTouch) return false;
    if (!grab(touch)) return false;
    if (Monster* monster = stageMonster(); monster && monster->state != MonsterState::Eating) {
        if (isTreat) monster->loveEyesOnOpen = true;
        monster->openMouth(false);
    }
    // A new grab before the next frame withdraws the earlier release, so a food in the hand is not
    // tested.
    isReleased = false;
    return true;
}

void Food::onTouchMoved(engine::Touch* touch) { drag(touch); }

void Food::onTouchEnded(engine::Touch* touch) {
    if (isOtherTouch(touch)) return;
    drop(touch);
    // The test on the next frame requires the monster to have this food as its followTarget still;
    // a release that cleared the target at once would turn every bite into a miss.
    isReleased = true;
}

// --- Eating ---------------------------------------------------------------------------------

MonsterMouth* Food::eatingMouth() const {
    MonsterMouth* own = mouth.get();
    // A mouth that has left the running scene no longer has a useful place on screen, so the stage
    // monster's present one takes over.
    if (own && own->isRunning()) return own;
    Monster* monster = stageMonster();
    return monster ? monster->mouth : own;
}

engine::Rect Food::mouthBoxInWorld() const {
    MonsterMouth* m = eatingMouth();
    if (!m) return {};
    const engine::Size size = m->getContentSize();
    return m->getNodeToWorldTransform().apply(engine::Rect{0, 0, size.width, size.height});
}

bool Food::isInMouth() const {
    engine::Node* parent = getParent();
    if (!parent || !eatingMouth()) return false;
    return mouthBoxInWorld().containsPoint(parent->convertToWorldSpace(getPosition()));
}

bool Food::wouldBeEaten() const {
    Monster* monster = stageMonster();
    return monster && isInMouth() && monster->followTarget.get() == this && monster->state != MonsterState::Eating;
}

void Food::update(float dt) {
    DraggableObject::update(dt);
    if (!isReleased) return;
    if (wouldBeEaten()) startEating();
    else miss();
}

void Food::startEating() {
    // None of these is checked for null, because wouldBeEaten has just proved all three. Call this
    // only straight after that test.
    Monster* monster = stageMonster();
    MonsterMouth* m = eatingMouth();
    engine::Node* parent = getParent();
    monster->stopFollow();

    // The mouth and the food may have different parents, so the position goes through world space.
    // The factor then turns a y of 400 into 440.
    Vec2 target = parent->convertToNodeSpace(m->getParent()->convertToWorldSpace(m->getPosition()));
    target.y *= mouthAimFactor;

    // This has to come before the two runAction calls below, or it would stop them too. The body
    // is then taken out of the simulation so that physics cannot pull the food off its flight.
    stopAllActions();
    if (engine::PhysicsBody* body = getPhysicsBody()) {
        body->setVelocity(Vec2{});
        body->setEnabled(false);
        if (engine::PhysicsWorld* world = body->getWorld()) world->removeBody(body);
    }

    // Set now, not when eat() runs 0.3 s later, so that another food released in between is
    // neither eaten nor counted as a miss.
    monster->state = MonsterState::Eating;
    engine::WeakRef<Monster> eater(monster);
    // The two sequences run side by side: at 0.3 s the food is hidden at 40 % of its size, and at
    // 0.5 s finishEating removes it. Keep flightTime below shrinkTime, so that eat() is called
    // before the food goes.
    runAction(engine::Sequence::create(engine::MoveTo::create(flightTime, target), engine::Hide::create(),
                                       engine::CallFunc::create([eater] {
                                           if (Monster* m = eater.get()) m->eat();
                                       })));
    runAction(engine::Sequence::create(engine::ScaleTo::create(shrinkTime, 0.0f),
                                       engine::CallFunc::create([this] { finishEating(); })));
    isReleased = false;
    if (onBite) onBite(this);
}

void Food::miss() {
    isReleased = false;
    Monster* monster = stageMonster();
    if (!monster || monster->state == MonsterState::Eating) return;
    monster->openMouth(true);
    // The wait runs on the monster and captures nothing of the food, so it still completes if the
    // food is removed meanwhile.
    monster->runAction(engine::Sequence::create(
        engine::DelayTime::create(disappointmentDelay),
        engine::CallFuncN::create([](engine::Node* node) { static_cast<Monster*>(node)->disappointment(); })));
}

void Food::finishEating() {
    // The handler or removeEaten may drop the last reference to the food, which is still used
    // below. A handler that has already called removeEaten does no harm, since the second call
    // finds no parent.
    const engine::RefPtr<Food> keep(this);
    if (MonsterMouth* m = eatingMouth()) m->darkenTeeth();
    const auto* activity = dynamic_cast<const CustomLayer*>(getParent());
    if (onEaten && activity && activity->isActive()) onEaten(this);
    removeEaten();
}

void Food::removeEaten() {
    // Another food may have been grabbed during the bite; its follow must stay.
    if (Monster* monster = stageMonster(); monster && monster->followTarget.get() == this) monster->followTarget.reset();
    if (getParent()) removeFromParent();
}
