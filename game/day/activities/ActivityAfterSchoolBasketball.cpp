/*
 * Builds and runs a court whose balls and radio wait off screen with their physics bodies switched
 * off until turnOn() releases them. load() creates the nodes, and turnOn() starts timed actions on
 * the balls, the radio and the activity itself. score() raises scoreCount and shows it on the
 * board, while prepare() and reset() put it back to 0. reset() also returns the balls and the
 * radio to the spots load() gave them, which matters because the radio's rise is a relative move.
 * The node pointers are set in load() and cleared in unload(), hence the null checks in between.
 */
#include "game/day/activities/ActivityAfterSchoolBasketball.h"

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/Ball.h"
#include "game/objects/FollowableObject.h"
#include "game/objects/PhysicsCategories.h"
#include "game/objects/Radio.h"

using engine::Vec2;

namespace {

const engine::PhysicsMaterial hoopMaterial{5.0f, 0.5f, 5.0f};
const engine::PhysicsMaterial sensorMaterial{0.1f, 0.5f, 0.5f};
const engine::Color4B scoreColour{120, 120, 60, 255};
constexpr float scoreFontSize = 150.0f;
constexpr float ballDropStep = 0.2f;
constexpr float courtOnDelay = 1.0f;
constexpr float radioRiseTime = 0.5f;

Vec2 ballHome(int c) {
    return {0.5f * CustomGlobals::canvasSize.width + 0.2f * CustomGlobals::canvasSize.width * static_cast<float>(c),
            1.5f * CustomGlobals::visibleSize.height};
}

// Paired with the rise of 0.8 canvas heights in turnOn(): from -0.6 the radio's foot comes to rest
// at 0.2. Changing one number means checking the other.
Vec2 radioHome() { return {0.8f * CustomGlobals::canvasSize.width, -0.6f * CustomGlobals::canvasSize.height}; }

}  // namespace

ActivityAfterSchoolBasketball* ActivityAfterSchoolBasketball::create() {
    auto* activity = new ActivityAfterSchoolBasketball();
    if (!activity->init()) {
        // Deleted by hand, because the object has not been handed to the autorelease pool yet.
        delete activity;
        return nullptr;
    }
    activity->autorelease();
    return activity;
}

bool ActivityAfterSchoolBasketball::init() { return initActivity(AfterSchoolBasketball, outingSky); }

void ActivityAfterSchoolBasketball::load() {
    loadWithFloor();
    const float w = CustomGlobals::canvasSize.width;
    const float h = CustomGlobals::canvasSize.height;
    const float dsf = CustomGlobals::deviceScaleFactor;

    addBackground(CustomGlobals::getProfiledResourceName("basket_background", ""));

    engine::Sprite* board = engine::Sprite::createWithSpriteFrameName("basket_point.png");
    board->setAnchorPoint({1.0f, 0.5f});
    board->setGlobalZOrder(-1);
    addChild(board);
    board->setNormalizedPosition({1.0f, 0.55f});
    scoreLabel = engine::Label::createWithTTF("0", "CarterOne.ttf", scoreFontSize * dsf, engine::Size{},
                                              engine::TextHAlignment::Center);
    scoreLabel->setTextColor(scoreColour);
    // Set on the label as well as on the board, so that both are drawn before nodes left at 0. As
    // the board's child, the label still lands on top of it.
    scoreLabel->setGlobalZOrder(-1);
    board->addChild(scoreLabel);
    scoreLabel->setNormalizedPosition({0.45f, 0.4f});

    radio = Radio::create();
    radio->setName("radio");
    radio->setAnchorPoint({0.5f, 0.0f});
    // Off until the rise in turnOn() has ended, so that the physics does not act on the radio
    // while it waits or while the action moves it.
    radio->getPhysicsBody()->setEnabled(false);
    PhysicsCategories::apply(radio->getPhysicsBody(), PhysicsCategories::radio);
    radio->setPosition(radioHome());
    addChild(radio);

    for (int c = 0; c < balls; ++c) {
        Ball* ball = Ball::create();
        addChild(ball);
        ball->setPosition(ballHome(c));
        PhysicsCategories::apply(ball->getPhysicsBody(), PhysicsCategories::basketball);
        ball->getPhysicsBody()->setEnabled(false);
        // turnOn() and reset() find the balls among the children by this name; no separate list of
        // them is kept.
        ball->setName(ballName);
    }

    // Added after the balls, so that at equal z order the net, and then the hoop, are drawn in
    // front of a ball passing through.
    net = engine::Sprite::createWithSpriteFrameName("basket_basket2.png");
    addChild(net);
    net->setAnchorPoint({0.5f, 1.0f});
    net->setPosition(0.2f * w, 0.58f * h);

    hoop = engine::Sprite::createWithSpriteFrameName("basket_basket1.png");
    hoop->setAnchorPoint({0.5f, 0.0f});
    hoop->setPosition(0.17f * w, -0.2f * h);
    addChild(hoop);
    const engine::Size size = hoop->getContentSize();
    // The rim's radius follows the art profile like the hoop it sits on.
    engine::PhysicsBody* rim = engine::PhysicsBody::createCircle(rimRadius * dsf, hoopMaterial);
    rim->setDynamic(false);
    rim->setPositionOffset({0.4f * size.width, 0.23f * size.height});
    hoop->setPhysicsBody(rim);

    engine::Node* backboard = engine::Node::create();
    engine::PhysicsBody* boardBody =
        engine::PhysicsBody::createBox(engine::Size{0.1f * size.width, 0.4f * size.height}, hoopMaterial);
    boardBody->setDynamic(false);
    boardBody->setPositionOffset({0.2f * size.width, 0.8f * size.height});
    backboard->setPhysicsBody(boardBody);
    hoop->addChild(backboard);

    engine::Node* line = engine::Node::create();
    line->setName(sensorName);
    // The segment below runs from 0.2 to 0.7 of the hoop's width in this node's own space. With
    // the node at 0.1, it spans 0.3 to 0.8 of the hoop, at 0.65 of its height.
    line->setPosition(0.1f * size.width, 0.65f * size.height);
    engine::PhysicsBody* sensor =
        engine::PhysicsBody::createEdgeSegment({0.2f * size.width, 0}, {0.7f * size.width, 0}, sensorMaterial, 1);
    sensor->setDynamic(false);
    PhysicsCategories::apply(sensor, PhysicsCategories::basketSensor);
    line->setPhysicsBody(sensor);
    hoop->addChild(line);
}

void ActivityAfterSchoolBasketball::prepare() {
    Activity::prepare();
    scoreCount = 0;
    if (scoreLabel) scoreLabel->setString("0");
}

void ActivityAfterSchoolBasketball::turnOn() {
    const std::vector<engine::Node*>& children = getChildren();
    for (size_t index = 0; index < children.size(); ++index) {
        engine::Node* child = children[index];
        if (child->getName() != ballName) continue;
        // The delay grows with the position among all children, not among the balls, so nodes
        // ahead of the first ball count too. Neighbouring balls fall 0.2 s apart: children 6, 7
        // and 8 would drop after 1.2, 1.4 and 1.6 s.
        child->runAction(engine::Sequence::create(
            engine::DelayTime::create(ballDropStep * static_cast<float>(index)),
            engine::CallFuncN::create([](engine::Node* ball) {
                if (engine::PhysicsBody* body = ball->getPhysicsBody()) body->setEnabled(true);
            })));
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(courtOnDelay),
                                       engine::CallFunc::create([this] { Activity::turnOn(); })));
    if (radio) {
        radio->runAction(engine::Sequence::create(
            engine::MoveBy::create(radioRiseTime, {0, 0.8f * CustomGlobals::canvasSize.height}),
            engine::CallFunc::create([this] { radio->getPhysicsBody()->setEnabled(true); })));
    }
}

void ActivityAfterSchoolBasketball::score() {
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play("net.mp3", false, 1.0f);
    // At 999 the count stays put, while the sound, the net and the cheer still run.
    if (scoreCount < maxScore) ++scoreCount;
    if (scoreLabel) scoreLabel->setString(std::to_string(scoreCount));
    if (net) {
        // The scales are absolute targets, not factors, so the net ends at its normal size even
        // when baskets follow each other quickly.
        net->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::ScaleTo::create(0.25f, 0.9f, 1.1f),
                                                engine::ScaleTo::create(0.25f, 1.0f)));
    }
    if (Monster* monster = FollowableObject::stageMonster()) {
        switch (engine::platformRandom() % 3) {
            case 0: monster->lol(); break;
            case 1: monster->wow(); break;
            default: monster->ohh(); break;
        }
    }
}

void ActivityAfterSchoolBasketball::silenceRadio() {
    if (radio) radio->stopBeat();
}

void ActivityAfterSchoolBasketball::turnOff() {
    Activity::turnOff();
    silenceRadio();
}

void ActivityAfterSchoolBasketball::reset() {
    Activity::reset();
    if (radio) {
        radio->getPhysicsBody()->setEnabled(false);
        radio->setPosition(radioHome());
    }
    int c = 0;
    for (engine::Node* child : getChildren()) {
        if (child->getName() != ballName) continue;
        // Cancels a drop still waiting from turnOn(). Otherwise its callback would switch the body
        // on again after the reset and the ball would fall early.
        child->stopAllActions();
        child->setPosition(ballHome(c++));
        if (engine::PhysicsBody* body = child->getPhysicsBody()) {
            body->setEnabled(false);
            // Without this the next drop would start with the speed of the last throw.
            body->setVelocity({0, 0});
        }
    }
    scoreCount = 0;
    if (scoreLabel) scoreLabel->setString("0");
}

void ActivityAfterSchoolBasketball::unload() {
    // Done before the base class unloads and the pointer is cleared, because the radio holds the
    // id of the running beat. The music gets its volume back only if it is switched on.
    if (radio) {
        if (engine::AudioEngine* audio = engine::AudioEngine::current()) {
            if (radio->beatAudioId != engine::AudioEngine::InvalidId) audio->stop(radio->beatAudioId);
            if (CustomGlobals::isMusicOn) audio->setVolume(CustomGlobals::musicId, CustomGlobals::musicVolume);
        }
        radio->beatAudioId = engine::AudioEngine::InvalidId;
        radio->isPlaying = false;
    }
    Activity::unload();
    radio = nullptr;
    net = nullptr;
    hoop = nullptr;
    scoreLabel = nullptr;
}
