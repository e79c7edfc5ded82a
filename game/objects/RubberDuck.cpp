/*
 * Connects a draggable duck with the monster on stage. The three touch handlers wrap the inherited
 * grab, drag and drop: a grab quacks, a move tests the finger against the monster's mouth, and a
 * release clears any disgust left over. Moves and releases of a finger other than the dragging one
 * are ignored. The body is chosen once, at creation, from the selected day and the current
 * activity, so both must be set before create is called.
 */
#include "game/objects/RubberDuck.h"

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/Touch.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/day/ContextManager.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/monster/MonsterMouth.h"
#include "game/objects/PropTouchListener.h"

using engine::Vec2;

namespace {

// The duck's outline in its picture's pixels from the bottom-left corner.
const std::vector<Vec2> tail{{182, 100}, {174, 50}, {124, 8}, {62, 12}, {26, 44}, {6, 102}, {34, 118}, {94, 118}};
// The outline begins at (94, 118) and ends at (182, 100), both corners of the tail, so the two
// polygons meet along that line without a gap.
const std::vector<Vec2> head{{94, 118}, {96, 150}, {134, 176}, {180, 154}, {182, 100}};

// The last morning activity's place in the plan.
constexpr int lastMorningIndex = 3;

}  // namespace

RubberDuck* RubberDuck::create() {
    auto* duck = new RubberDuck();
    duck->initDuck();
    duck->autorelease();
    return duck;
}

// Since this is not an override of init(), it can call initWithSpriteFrame without being entered a
// second time. The picture comes before the body, whose outline is centred with the content size.
bool RubberDuck::initDuck() {
    initWithSpriteFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName(frameName));
    rotationEnabled = true;
    setTag(Monster::idleFollowTag);
    initPhysicsBody();

    addPropTouchListener(this, Swallow::yes, &RubberDuck::onTouchBegan, &RubberDuck::onTouchMoved,
                                             &RubberDuck::onTouchEnded);
    return true;
}

engine::PhysicsBody* RubberDuck::makePolygonBody() const {
    const float dsf = CustomGlobals::deviceScaleFactor;
    const Vec2 half{0.5f * getContentSize().width, 0.5f * getContentSize().height};
    engine::PhysicsBody* body = engine::PhysicsBody::create();
    for (const std::vector<Vec2>* outline : {&tail, &head}) {
        std::vector<Vec2> points;
        points.reserve(outline->size());
        for (const Vec2& p : *outline) points.push_back(Vec2{p.x * dsf, p.y * dsf} - half);
        if (engine::PhysicsShape* shape = engine::PhysicsShape::createPolygon(points, material)) body->addShape(shape);
    }
    return body;
}

void RubberDuck::initPhysicsBody() {
    // Index 3 is still morning and index 4 the first evening place. On the school day the duck's
    // own outline is used at any index.
    const bool eveningShapes = ContextManager::selectedDay != static_cast<int>(DayType::School) &&
                               ContextManager::getCuttentActivityIndexBySelectedDay() > lastMorningIndex;
    engine::PhysicsBody* body = nullptr;
    if (eveningShapes) {
        body = engine::PhysicsShapeCache::getInstance().createBodyWithName(shapeName);
        if (!body) engine::log("duck: no body \"%s\" in the evening shapes, the duck's own outline instead", shapeName);
    }
    // Covers both the cases without evening shapes and a failed lookup, so the settings below
    // always have a body to work on.
    if (!body) body = makePolygonBody();
    body->setVelocityLimit(velocityLimit * CustomGlobals::deviceScaleFactor);
    body->setRotationEnable(true);
    body->setAngularDamping(angularDamping);
    body->setEnabled(false);
    setPhysicsBody(body);
}

// --- Touches --------------------------------------------------------------------------------

bool RubberDuck::onTouchBegan(engine::Touch* touch) {
    if (!grab(touch)) return false;
    quack();
    return true;
}

void RubberDuck::onTouchMoved(engine::Touch* touch) {
    if (isOtherTouch(touch)) return;
    drag(touch);
    Monster* monster = stageMonster();
    if (!monster || !monster->mouth || !touch) return;
    engine::Rect box = monster->mouth->getBoundingBox();
    // The mouth's box is in its parent's coordinates and the touch in world ones, so the origin is
    // converted; the size is carried over as it is.
    if (engine::Node* parent = monster->mouth->getParent()) box.origin = parent->convertToWorldSpace(box.origin);
    // The argument is true when the finger is off the mouth, which ends the disgust, and false
    // over it, which starts it. It is the finger that counts, not the duck's own position.
    monster->disgust(!box.containsPoint(touch->getLocation()));
}

void RubberDuck::onTouchEnded(engine::Touch* touch) {
    if (isOtherTouch(touch)) return;
    drop(touch);
    // The state test keeps an ordinary release from interrupting another reaction.
    if (Monster* monster = stageMonster(); monster && monster->state == MonsterState::Disgusted) monster->disgust(true);
}

// The monster reacts and the duck squashes on each call, but the sound is limited: quackAudioId
// doubles as a lock, and a second call within 0.2 s finds it taken and plays nothing.
void RubberDuck::quack() {
    if (Monster* monster = stageMonster()) {
        switch (engine::platformRandom() & 3) {
            case 1: monster->wow(); break;
            case 2: monster->ohh(); break;
            case 3: monster->surprise(); break;
            default: monster->lol(); break;
        }
    }
    if (quackAudioId == ContactObject::noSound) {
        if (engine::AudioEngine* audio = engine::AudioEngine::current()) {
            // The low two bits give 0 to 3, so the files run from 1 to 4. This draw is separate
            // from the reaction's, so sound and reaction combine freely.
            const std::string file = "rubberduck" + std::to_string((engine::platformRandom() & 3) + 1) + ".mp3";
            quackAudioId = audio->play(file);
        }
        // The lock is released by time, not by the end of the sound, so a longer squeak can
        // overlap the next one.
        runAction(engine::Sequence::create(engine::DelayTime::create(0.2f),
                                           engine::CallFunc::create([this] { quackAudioId = ContactObject::noSound; })));
    }
    runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 0.9f), engine::ScaleTo::create(0.2f, 1.0f)));
}
