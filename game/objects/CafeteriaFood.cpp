/*
 * Carries one dish from the grab to the mouth or to a miss. A touch on the picture starts a
 * physics drag through DraggableObject; the release only raises `isReleased`, and the next
 * update() chooses startEating() or miss(), which both lower the flag so that a release is judged
 * once. The choice rests on state shared with the monster: its follow target must be this dish and
 * it must not be Eating already. After the flight park() restores the picture out of sight, while
 * `isEaten` bars further grabs.
 */
#include "game/objects/CafeteriaFood.h"

#include "engine/actions/Actions.h"
#include "engine/input/Touch.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/day/GameLayer.h"
#include "game/day/activities/ActivityCafeteria.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/monster/MonsterMouth.h"
#include "game/objects/PropTouchListener.h"

using engine::Vec2;

CafeteriaFood* CafeteriaFood::create(const std::string& frameName, const std::vector<Outline>& outlines, int, int) {
    auto* food = new CafeteriaFood();
    food->init(frameName, outlines);
    food->autorelease();
    return food;
}

void CafeteriaFood::init(const std::string& frameName, const std::vector<Outline>& outlines) {
    initWithSpriteFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName(frameName));
    setGlobalZOrder(globalZ);
    rotationEnabled = true;
    leanDirection = 1;
    dragForceFactor = dragForcePerMass;
    setTag(Monster::idleFollowTag);

    addPropTouchListener(this, Swallow::yes, &CafeteriaFood::onTouchBegan, &CafeteriaFood::onTouchMoved,
                                             &CafeteriaFood::onTouchEnded);

    engine::PhysicsBody* body = engine::PhysicsBody::create();
    body->setVelocityLimit(velocityLimit * CustomGlobals::deviceScaleFactor);
    body->setRotationEnable(rotationEnabled);
    body->setLinearDamping(linearDamping);
    const Vec2 half{getContentSize().width / 2, getContentSize().height / 2};
    // Moves each point by half the picture's size: in a 200 x 100 picture (0, 0) becomes (-100,
    // -50) and (200, 100) becomes (100, 50). An outline that yields no shape is skipped and the
    // others still count.
    for (const Outline& outline : outlines) {
        Outline centred;
        centred.reserve(outline.size());
        for (const Vec2& point : outline) centred.push_back(point - half);
        if (engine::PhysicsShape* shape = engine::PhysicsShape::createPolygon(centred, material)) body->addShape(shape);
    }
    setPhysicsBody(body);
    scheduleUpdate();
}

// --- Touches --------------------------------------------------------------------------------

bool CafeteriaFood::onTouchBegan(engine::Touch* touch) {
    GameLayer* layer = stage();
    const ActivityCafeteria* cafeteria = layer ? layer->cafeteriaActivity : nullptr;
    // The lock is shared by all draggable props, so a second finger cannot take this dish while
    // another prop is held.
    if (!touch || !cafeteria || !cafeteria->isActive() || draggingLock.isSet()) return false;
    Monster* monster = stageMonster();
    if (isEaten) {
        // A dish on its way into the mouth: the monster's gaze is left alone unless it is on it.
        if (monster && monster->followTarget.get() == this) monster->followTarget.reset();
        return false;
    }
    engine::Node* parent = getParent();
    if (!parent) return false;
    // In the parent's space here, because the bounding box is too. beginDrag() then overwrites it
    // with the touch's own location.
    touchLocation = parent->convertToNodeSpace(touch->getLocation());
    if (!getBoundingBox().containsPoint(touchLocation)) return false;
    // Comes before the actions are stopped, so a refused grab leaves the belt's motion running.
    if (!beginDrag(touch)) return false;

    // The belt lets go of the dish for good.
    stopAllActions();
    if (monster && monster->state != MonsterState::Eating) monster->openMouth(false);
    // Drops a release that update() has not judged yet; otherwise a dish back in the hand could be
    // eaten or missed.
    isReleased = false;
    return true;
}

void CafeteriaFood::onTouchMoved(engine::Touch* touch) { drag(touch); }

void CafeteriaFood::onTouchEnded(engine::Touch* touch) {
    if (isOtherTouch(touch)) return;
    // The monster's follow is ended through stopFollowAfter(), not on the spot: the mouth test
    // still needs followTarget to be this dish.
    drop(touch);
    isReleased = true;
}

// --- Eating ---------------------------------------------------------------------------------

engine::Rect CafeteriaFood::mouthBoxInWorld() const {
    Monster* monster = stageMonster();
    MonsterMouth* mouth = monster ? monster->mouth : nullptr;
    if (!mouth) return {};
    const engine::Size size = mouth->getContentSize();
    // The mouth's own rectangle goes through its whole transform, so the place and scale of its
    // parent nodes count too.
    return mouth->getNodeToWorldTransform().apply(engine::Rect{0, 0, size.width, size.height});
}

Vec2 CafeteriaFood::centreInWorld() const {
    const engine::Rect box = getBoundingBox();
    const Vec2 centre{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
    return getParent() ? getParent()->convertToWorldSpace(centre) : centre;
}

void CafeteriaFood::update(float dt) {
    DraggableObject::update(dt);
    if (!isReleased) return;
    Monster* monster = stageMonster();
    // Judged once, where the dish is in this frame: a dish thrown at the mouth that gets there
    // later is a miss. The mouth and parent tests also guard startEating(), which uses both
    // unchecked.
    const bool bite = monster && monster->mouth && getParent() && mouthBoxInWorld().containsPoint(centreInWorld()) &&
                      monster->followTarget.get() == this && monster->state != MonsterState::Eating;
    if (bite) startEating();
    else miss();
}

void CafeteriaFood::startEating() {
    Monster* monster = stageMonster();
    MonsterMouth* mouth = monster->mouth;
    monster->stopFollow();
    isEaten = true;

    // The mouth's position is in its own parent's space, but MoveTo works in the dish's, so it
    // goes through world coordinates. The factor below then turns a y of 400 into 440.
    Vec2 target = getParent()->convertToNodeSpace(mouth->getParent()->convertToWorldSpace(mouth->getPosition()));
    target.y *= mouthAimFactor;

    stopAllActions();
    if (engine::PhysicsBody* body = getPhysicsBody()) body->setVelocity(Vec2{});
    // Set before the flight, so that no other dish can be bitten during it.
    monster->state = MonsterState::Eating;

    // The monster may be gone before the flight ends; the callback then does nothing.
    const engine::WeakRef<Monster> eater(monster);
    runAction(engine::Sequence::create(engine::MoveTo::create(flightTime, target), engine::Hide::create(),
                                       engine::CallFunc::create([eater] {
                                           if (Monster* m = eater.get()) m->eat();
                                       })));
    // Runs beside the flight. From scale 1 the dish is at 0.4 when it is hidden at 0.3 s, and the
    // rest of the shrinking goes unseen until park() at 0.5 s.
    runAction(engine::Sequence::create(engine::ScaleTo::create(shrinkTime, 0.0f),
                                       engine::CallFunc::create([this] { park(); })));
    isReleased = false;
}

void CafeteriaFood::miss() {
    isReleased = false;
    Monster* monster = stageMonster();
    if (!monster || monster->state == MonsterState::Eating) return;
    monster->openMouth(true);
    // Runs on the monster, so it does not depend on the dish, and the node handed to the callback
    // is the monster, which makes the cast valid.
    monster->runAction(engine::Sequence::create(
        engine::DelayTime::create(disappointmentDelay),
        engine::CallFuncN::create([](engine::Node* node) { static_cast<Monster*>(node)->disappointment(); })));
}

// Below the screen, where the activity's sweep replaces the dish.
void CafeteriaFood::park() {
    if (Monster* monster = stageMonster(); monster && monster->mouth) monster->mouth->darkenTeeth();
    // With the body off, the simulation cannot pull the dish away from its parking place.
    if (engine::PhysicsBody* body = getPhysicsBody()) body->setEnabled(false);
    setPositionY(-CustomGlobals::visibleSize.height);
    // Undoes the ScaleTo and Hide of the flight, which left the dish hidden at scale 0.
    setScale(1.0f);
    setOpacity(255);
    setVisible(true);
}
