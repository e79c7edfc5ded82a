/*
 * Runs the balloon as engine actions instead of frame updates. inflate and deflate read the
 * envelope's current scale, which is the only record of how full it is, move it one step and send
 * the gaze marker along; the stroke that reaches maxScale also starts flyAway. Running actions
 * serve as the lock: isBusy looks for them on the envelope (a step) and on the node itself (the
 * flight). The hose and its anchor come from the parent activity and are optional: without them
 * the envelope still grows and flies.
 */
#include "game/objects/HotAirBalloon.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/input/Touch.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/SpriteBatchNode.h"
#include "game/day/activities/ActivitySchoolHotAir.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/FollowableObject.h"
#include "game/objects/PropTouchListener.h"

using engine::Vec2;

namespace {

// Without a current audio engine the sound is dropped and the caller goes on.
void play(const char* file) {
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play(file);
}

// The gaze marker rises this many canvas heights per step of 0.1 above scale 1.
constexpr float gazeRisePerStep = 0.04f;

}  // namespace

HotAirBalloon* HotAirBalloon::create() {
    auto* node = new HotAirBalloon();
    node->init();
    node->autorelease();
    return node;
}

// The mask leaves 0 to 3 and the 1 turns that into a picture number: 6 & 3 is 2, so colour 3.
int HotAirBalloon::randomColour() { return static_cast<int>(engine::platformRandom() & 3) + 1; }

void HotAirBalloon::setColour(int c) {
    colour = c;
    balloon->setSpriteFrame("hotair_balloon" + std::to_string(c) + ".png");
    basket->setSpriteFrame("hotair_basket" + std::to_string(c) + ".png");
}

bool HotAirBalloon::init() {
    engine::Sprite::init();
    colour = randomColour();
    // The marker is not added as a child here: gazePoint gives places in the parent's space, so it
    // has to be the balloon's sibling.
    gazeTarget = FollowableObject::create();
    gazeTarget->setTag(Monster::idleFollowTag);

    basket = engine::Sprite::createWithSpriteFrameName("hotair_basket" + std::to_string(colour) + ".png");
    balloon = engine::Sprite::createWithSpriteFrameName("hotair_balloon" + std::to_string(colour) + ".png");
    // Anchored by its bottom middle to the basket's top edge, the envelope grows upwards and
    // sideways while its foot stays put.
    balloon->setAnchorPoint({0.5f, 0.0f});
    balloon->setPosition(0, 0.5f * basket->getContentSize().height);
    balloon->setGlobalZOrder(envelopeGlobalZOrder);
    balloon->setScale(minScale);
    addChild(balloon);
    basket->setPosition(Vec2{});
    addChild(basket);

    engine::PhysicsBody* body = engine::PhysicsBody::createBox(basket->getContentSize(), material);
    body->setRotationEnable(false);
    body->setEnabled(false);
    setPhysicsBody(body);

    addPropTouchListener(this, Swallow::yes, &HotAirBalloon::onTouchBegan);
    return true;
}

// A tap on the envelope lets one step of air out.
bool HotAirBalloon::onTouchBegan(engine::Touch* touch) {
    const auto* activity = dynamic_cast<const CustomLayer*>(getParent());
    if (!activity || !activity->isActive()) return false;
    if (!balloon->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()))) return false;
    // Once the last growth is over, a tap during the flight passes this test; deflate then refuses
    // it through isBusy, but the touch is still claimed.
    if (balloon->getNumberOfRunningActions() > 0) return false;
    deflate();
    return true;
}

bool HotAirBalloon::isBusy() const {
    return balloon->getNumberOfRunningActions() > 0 || getNumberOfRunningActions() > 0;
}

// Worked in the parent's space. At scale 0.9 the offset is 0.04 x -0.1 x 10, so 0.04 canvas
// heights below the envelope's foot; at 1.8 it is 0.32 above.
Vec2 HotAirBalloon::gazePoint(float scale) const {
    const Vec2 envelope = getPosition() + balloon->getPosition();
    return {envelope.x,
            envelope.y + CustomGlobals::canvasSize.height * gazeRisePerStep * (scale - 1.0f) * 10.0f};
}

void HotAirBalloon::watch(float scale, float endAfter) {
    FollowableObject::startFollow(gazeTarget);
    gazeTarget->stopAllActions();
    gazeTarget->runAction(engine::MoveTo::create(stepDuration, gazePoint(scale)));
    FollowableObject::stopFollowAfter(endAfter);
}

void HotAirBalloon::inflate() {
    if (isBusy()) return;
    const float s = balloon->getScale();
    // From empty, the marker starts at the envelope; otherwise it would glide in from wherever it
    // was last left.
    if (s == minScale) gazeTarget->setPosition(getPosition() + balloon->getPosition());
    if (!(s < maxScale)) return;

    play("inflate.mp3");
    auto* activity = dynamic_cast<ActivitySchoolHotAir*>(getParent());
    engine::SpriteBatchNode* links = activity ? activity->ropeBatch : nullptr;
    const size_t k = links ? links->getChildrenCount() : 0;
    // The envelope waits until the bulge has passed the whole hose: 30 links give 0.3 s. Without a
    // hose k is 0 and it grows at once.
    const float wait = static_cast<float>(k) * bulgeDelayPerLink;
    const auto next = static_cast<float>(static_cast<double>(s) + scaleStep);

    balloon->runAction(engine::Sequence::create(engine::DelayTime::create(wait),
                                                engine::ScaleTo::create(stepDuration, next)));
    // An anchor that is still moving, as after a flight, is left alone so that two moves do not
    // mix.
    if (activity && activity->ropeAnchor && activity->ropeAnchor->getNumberOfRunningActions() == 0) {
        activity->ropeAnchor->runAction(engine::Sequence::create(
            engine::DelayTime::create(wait),
            engine::MoveBy::create(stepDuration, {balloon->getContentSize().width * 0.02f, 0})));
    }
    if (links) {
        const std::vector<engine::Node*>& sprites = links->getChildren();
        for (size_t i = 0; i < sprites.size(); ++i) {
            // The last child bulges first, after one delay, and child 0 last, after k delays,
            // which is when the envelope starts to grow. i stays below k, so the unsigned
            // difference cannot wrap.
            sprites[i]->runAction(engine::Sequence::create(
                engine::DelayTime::create(static_cast<float>(k - i) * bulgeDelayPerLink),
                engine::ScaleTo::create(0.1f, 1.0f, 1.5f), engine::ScaleTo::create(0.1f, 1.0f, 1.0f)));
        }
    }
    watch(next, FollowableObject::followEndDelay);
    // The steps are rounded to float and may land slightly beside 1.8, hence >= and not ==.
    // flyAway has to follow watch, because it replaces the marker's move and the end of the
    // monster's gaze.
    if (next >= maxScale) flyAway();
}

void HotAirBalloon::flyAway() {
    const float w = CustomGlobals::canvasSize.width;
    const float h = CustomGlobals::canvasSize.height;

    FollowableObject::startFollow(gazeTarget);
    gazeTarget->stopAllActions();
    gazeTarget->runAction(engine::MoveTo::create(stepDuration, gazePoint(maxScale)));
    if (Monster* monster = FollowableObject::stageMonster()) {
        if (engine::platformRandom() & 1) monster->wow();
        else monster->surprise();
        // An end already waiting under this tag would cut the gaze short. The new one comes after
        // 3 s, when the curve is flown.
        monster->stopActionByTag(Monster::stopFollowActionTag);
        engine::Action* end = engine::Sequence::create(
            engine::DelayTime::create(3.0f),
            engine::CallFuncN::create([](engine::Node* node) { static_cast<Monster*>(node)->stopFollow(); }),
            engine::DelayTime::create(0.2f),
            engine::CallFuncN::create([](engine::Node* node) { static_cast<Monster*>(node)->lol(); }));
        end->setTag(Monster::stopFollowActionTag);
        monster->runAction(end);
    }
    if (engine::PhysicsBody* body = getPhysicsBody()) body->setEnabled(false);

    const engine::BezierConfig path{{0.2f * w, 0.3f * h}, {0.3f * w, 0.6f * h}, {1.5f * w, 1.5f * h}};
    gazeTarget->runAction(engine::BezierTo::create(3.0f, path));
    const Vec2 home{-0.2f * w, 0.4f * h};
    // Timeline: 3 s along the curve, 4 s across the sky, 0.5 s sliding in, 7.5 s together. The
    // sequence runs on this node, so isBusy holds throughout, and the body stays disabled until
    // the last step.
    runAction(engine::Sequence::create(
        engine::BezierTo::create(3.0f, path), engine::CallFunc::create([this] {
            balloon->setGlobalZOrder(skyGlobalZOrder);
            basket->setGlobalZOrder(skyGlobalZOrder);
        }),
        engine::Place::create({0.5f * w, 0.4f * h}), engine::CallFuncN::create([](engine::Node* node) {
            // This scales the whole node, so basket and envelope shrink together and the envelope
            // keeps its own full scale inside it.
            node->setScale(0.5f);
        }),
        engine::MoveBy::create(4.0f, {w, 0}), engine::CallFunc::create([this, home] {
            // The balloon is now at x = 1.5 w, past the right edge, so its pictures can change
            // unseen. Setting the envelope back to minScale is what makes the new balloon count as
            // empty.
            setScale(1.0f);
            balloon->setScale(minScale);
            balloon->setGlobalZOrder(renewedGlobalZOrder);
            basket->setGlobalZOrder(renewedGlobalZOrder);
            setColour(randomColour());
            gazeTarget->setPosition(home);
        }),
        engine::Place::create(home), engine::MoveBy::create(0.5f, {0.4f * w, 0}), engine::CallFunc::create([this] {
            if (engine::PhysicsBody* body = getPhysicsBody()) body->setEnabled(true);
        })));

    if (auto* activity = dynamic_cast<ActivitySchoolHotAir*>(getParent()); activity && activity->ropeAnchor) {
        // The anchor reaches the middle in 0.5 s and waits 7 s, so it turns back at 7.5 s, just as
        // the new balloon has arrived.
        activity->ropeAnchor->runAction(engine::Sequence::create(
            engine::MoveTo::create(0.5f, {0.5f * w, 0.5f * h}), engine::DelayTime::create(7.0f),
            engine::MoveTo::create(1.0f, {0.3f * w, 0.4f * h})));
    }
}

void HotAirBalloon::deflate() {
    if (isBusy()) return;
    const float s = balloon->getScaleY();
    if (s == minScale) gazeTarget->setPosition(getPosition() + balloon->getPosition());
    if (!(s > minScale)) return;

    play("deflate.mp3");
    auto* activity = dynamic_cast<ActivitySchoolHotAir*>(getParent());
    // Takes back the 0.02 envelope widths a stroke gave the anchor. No bulge runs here, so anchor
    // and envelope move at once.
    if (activity && activity->ropeAnchor && activity->ropeAnchor->getNumberOfRunningActions() == 0) {
        activity->ropeAnchor->runAction(
            engine::MoveBy::create(stepDuration, {balloon->getContentSize().width * -0.02f, 0}));
    }
    const auto next = static_cast<float>(static_cast<double>(s) - scaleStep);
    balloon->runAction(engine::ScaleTo::create(stepDuration, next));
    watch(next, FollowableObject::followEndDelay);
}
