/*
 * Cracks a rock tap by tap and, on the breaking tap, replaces it with debris and a gem. A touch
 * goes through the inherited grab first; an accepted one raises the stage, and the stage selects
 * both the picture and the collision outline, which must stay in step. breakApart then works on
 * the rock's parent: debris and gem become siblings of the hidden rock, and the activity supplies
 * the gem list, the collection slots and the next rock. Without that activity the debris and gem
 * still appear, but no slot opens and no rock follows.
 */
#include "game/objects/Rock.h"

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/day/activities/ActivitySchoolMinerals.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/Gem.h"
#include "game/objects/PhysicsCategories.h"
#include "game/objects/PropTouchListener.h"

using engine::Vec2;

namespace {

using Outline = std::vector<Vec2>;

// Outlines in picture pixels from the bottom-left corner of the rock's pictures (all of one size).
const std::vector<Outline>& outlinesOfStage(int stage) {
    static const std::vector<Outline> whole{
        {{96, 4}, {12, 218}, {52, 310}, {242, 378}, {448, 322}, {516, 132}, {344, 4}, {96, 4}}};
    static const std::vector<Outline> cracked{
        {{96, 4}, {12, 218}, {52, 310}, {242, 378}, {448, 322}, {516, 132}, {344, 4}, {220, 2}, {96, 4}}};
    // The halves share the edge x = 255, so together they still cover the rock without a gap.
    static const std::vector<Outline> split{
        {{96, 4}, {12, 218}, {52, 310}, {150, 346}, {255, 374}, {255, 4}, {96, 4}},
        {{255, 4}, {255, 374}, {448, 322}, {516, 132}, {344, 4}, {255, 4}}};
    switch (stage) {
        case 2: return cracked;
        case 3: return split;
        default: return whole;
    }
}

const Outline& debrisOutline(char piece) {
    static const Outline a{{14, 205}, {240, 210}, {295, 365}, {242, 376}, {150, 346}, {54, 308}, {14, 218}, {14, 205}};
    static const Outline b{{96, 6}, {258, 6}, {240, 208}, {16, 200}, {40, 110}, {96, 6}};
    static const Outline c{{262, 6}, {344, 6}, {514, 132}, {448, 320}, {300, 370}, {242, 212}};
    return piece == 'a' ? a : piece == 'b' ? b : c;
}

// Turns picture pixels into body coordinates, which are measured from the picture's centre. With a
// scale factor of 1 and a picture of 520 x 380, the pixel (96, 4) becomes (96 - 260, 4 - 190) =
// (-164, -186).
Outline centred(const Outline& pixels, engine::Size picture) {
    const float dsf = CustomGlobals::deviceScaleFactor;
    Outline points;
    points.reserve(pixels.size());
    for (const Vec2& p : pixels) points.push_back({dsf * p.x - picture.width / 2, dsf * p.y - picture.height / 2});
    return points;
}

void play(const char* file) {
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play(file);
}

}  // namespace

Rock* Rock::create() {
    auto* rock = new Rock();
    rock->init();
    rock->autorelease();
    return rock;
}

std::string Rock::frameName(const std::string& suffix) const {
    return "stone" + std::to_string(type) + "_" + suffix + ".png";
}

bool Rock::init() {
    rotationEnabled = true;
    // Sprite::initWithSpriteFrame would call this initialiser again.
    engine::Sprite::init();
    // The picture has to be set before the shapes are made, because the outlines are centred with
    // the content size it gives. A missing frame falls back to the placeholder.
    engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(frameName(std::to_string(stage)));
    setSpriteFrame(frame ? frame : engine::SpriteFrameCache::shared().getPlaceholderFrame());
    setName("rock");
    setTag(Monster::idleFollowTag);

    engine::PhysicsBody* body = engine::PhysicsBody::create();
    // Attached while still empty: setShapesOfStage fetches the body through getPhysicsBody.
    setPhysicsBody(body);
    setShapesOfStage(1);
    body->setVelocityLimit(velocityLimit * CustomGlobals::deviceScaleFactor);
    body->setRotationEnable(true);
    body->setLinearDamping(linearDamping);
    // The rock stays out of the simulation until someone enables the body, as breakApart does for
    // the rock that follows.
    body->setEnabled(false);

    addPropTouchListener(this, Swallow::yes, &Rock::onTouchBegan, &Rock::drag, &Rock::drop);
    return true;
}

// Swaps the collision outline on the existing body, so the body's velocity limit and damping
// settings stay. The masks are applied last, when the new shapes are on the body. An outline that
// yields no shape is skipped.
void Rock::setShapesOfStage(int shown) {
    engine::PhysicsBody* body = getPhysicsBody();
    body->removeAllShapes();
    for (const Outline& outline : outlinesOfStage(shown)) {
        if (engine::PhysicsShape* shape = engine::PhysicsShape::createPolygon(centred(outline, getContentSize()), material))
            body->addShape(shape);
    }
    PhysicsCategories::apply(body, PhysicsCategories::rock);
}

bool Rock::onTouchBegan(engine::Touch* touch) {
    if (!grab(touch)) return false;
    if (stage > breakStage) return true;
    play("rocktap.mp3");
    // Starting at stage 1, the first tap leads to 2, the second to 3 and the third to 4, which
    // equals breakStage and breaks the rock.
    ++stage;

    engine::ParticleSystem* dirt = engine::ParticleSystem::create("dirt.plist");
    dirt->setScale(CustomGlobals::deviceScaleFactor);
    dirt->setAutoRemoveOnFinish(true);
    dirt->setNormalizedPosition({0.5f, 0.5f});
    dirt->setPositionType(engine::ParticleSystem::PositionType::Grouped);
    addChild(dirt);

    if (stage == 2 || stage == 3) setShapesOfStage(stage);
    if (stage != breakStage) {
        setSpriteFrame(frameName(std::to_string(stage)));
        return true;
    }
    breakApart();
    return true;
}

void Rock::breakApart() {
    // Holds a reference until the method returns, so the rock outlives the calls below even if one
    // of them drops the last other reference.
    engine::RefPtr<Rock> keep(this);
    auto* activity = dynamic_cast<ActivitySchoolMinerals*>(getParent());
    engine::Node* parent = getParent();
    // The breaking tap's drag ends here: a hidden rock is held by no finger and watched by no one.
    abandonDrag();
    if (Monster* monster = stageMonster(); monster && monster->followTarget.get() == this) monster->stopFollow();
    // Hiding a node does not stop its body from colliding; taking the shapes away does.
    getPhysicsBody()->removeAllShapes();
    setVisible(false);
    // A rock without a parent has nowhere to put debris or a gem, so it just hides.
    if (!parent) return;

    const float dsf = CustomGlobals::deviceScaleFactor;
    const engine::Size size = getContentSize();
    const Vec2 at = getPosition();
    // Paired by index with the pieces: a flies up and left, b down and left, c up and right,
    // roughly the way each lies from the rock's centre.
    const Vec2 velocities[] = {{-debrisSpeed, debrisSpeed}, {-debrisSpeed, -debrisSpeed}, {debrisSpeed, debrisSpeed}};
    const char pieces[] = {'a', 'b', 'c'};
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* piece =
            engine::Sprite::createWithSpriteFrameName(frameName(std::to_string(stage) + pieces[i]));
        // The pieces' outlines are centred with the whole rock's size, so giving all three the
        // rock's position makes them start where they lay in the unbroken rock.
        piece->setPosition(at);
        engine::PhysicsBody* body =
            engine::PhysicsBody::createPolygon(centred(debrisOutline(pieces[i]), size), material);
        body->setVelocityLimit(debrisVelocityLimit * dsf);
        body->setRotationEnable(rotationEnabled);
        body->setLinearDamping(linearDamping);
        body->setVelocity(velocities[i] * dsf);
        piece->setPhysicsBody(body);
        parent->addChild(piece);
        piece->runAction(
            engine::Sequence::create(engine::DelayTime::create(debrisLifetime), engine::RemoveSelf::create()));
        PhysicsCategories::apply(body, PhysicsCategories::rockDebris);
    }

    // k counts from 0 and indexes the collection slots, while Gem counts its kinds from 1: k = 0
    // creates gem 1 and opens gemFrames[0].
    const int k = static_cast<int>(engine::platformRandom() % Gem::numberOfKinds);
    Gem* gem = Gem::create(k + 1);
    if (engine::PhysicsBody* body = gem->getPhysicsBody()) body->setContactTestBitmask(PhysicsCategories::gem.contactTest);
    gem->setPosition(at);
    parent->addChild(gem);
    if (activity) activity->gems.insert(activity->gems.begin(), gem);

    play("gemappears.mp3");

    if (activity && k < static_cast<int>(activity->gemFrames.size())) {
        engine::Sprite* slot = activity->gemFrames[static_cast<size_t>(k)];
        // A scale of exactly 0 marks a kind not found yet. The pop takes the slot to 1, so later
        // gems of this kind leave it alone.
        if (slot->getScale() == 0.0f) {
            slot->runAction(engine::EaseElasticOut::create(engine::ScaleTo::create(1.0f, 1.0f), 0.7f));
            engine::ParticleSystem* discover = engine::ParticleSystem::create("mineralDiscover.plist");
            discover->setScale(dsf);
            discover->setPositionType(engine::ParticleSystem::PositionType::Free);
            discover->setAutoRemoveOnFinish(true);
            discover->setPosition(Vec2{});
            slot->addChild(discover);
        }
    }

    if (Monster* monster = stageMonster()) {
        switch (engine::platformRandom() % 3) {
            case 0: monster->lol(); break;
            case 1: monster->wow(); break;
            default: monster->ohh(); break;
        }
    }

    if (activity) {
        // A new rock comes with its body disabled, so it is switched on here; generateRock may
        // also return none.
        if (Rock* next = activity->generateRock())
            if (engine::PhysicsBody* body = next->getPhysicsBody()) body->setEnabled(true);
    }
}
