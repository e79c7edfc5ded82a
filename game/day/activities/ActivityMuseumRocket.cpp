#include "game/day/activities/ActivityMuseumRocket.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/FollowableObject.h"
#include "game/objects/Goal.h"
#include "game/objects/PhysicsCategories.h"
#include "game/objects/Shape.h"

namespace {

constexpr int pieceGlobalZOrder = 2;
constexpr int placedGlobalZOrder = 1;
void playOnce(const char* file) {
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play(file, false, 1.0f);
}

std::string pieceFrame(int design, int piece, const char* suffix) {
    return "rocket_" + std::to_string(design) + "_" + std::to_string(piece + 1) + suffix + ".png";
}

}  // namespace

ActivityMuseumRocket* ActivityMuseumRocket::create() {
    auto* activity = new ActivityMuseumRocket();
    if (!activity->init()) {
        delete activity;
        return nullptr;
    }
    activity->autorelease();
    return activity;
}

bool ActivityMuseumRocket::init() { return initActivity(MuseumRocket, outingSky); }

void ActivityMuseumRocket::load() {
    loadWithBox();
    const float w = CustomGlobals::canvasSize.width;

    addBackground(CustomGlobals::getProfiledResourceName("rocket_background", ""));

    engine::Sprite* top = engine::Sprite::createWithSpriteFrameName("rocket_top.png");
    top->setAnchorPoint({0.5f, 1});
    top->setGlobalZOrder(-1);
    top->setNormalizedPosition({0.5f, 1});
    addChild(top);

    engine::Sprite* monitor = engine::Sprite::createWithSpriteFrameName("rocket_monitor1.png");
    monitor->setScale(0.8f);
    monitor->setNormalizedPosition({0.87f, 0.54f});
    addChild(monitor);

    addTable("rocket_table.png", {0.5f * w, 0});
}

void ActivityMuseumRocket::turnOn() {
    addRocketShapeGoal();
    Activity::turnOn();
}

void ActivityMuseumRocket::turnOff() {
    cleanActivity();
    Activity::turnOff();
}

void ActivityMuseumRocket::reset() {
    Activity::reset();
    cleanActivity();
}

void ActivityMuseumRocket::addRocketShapeGoal() {
    shapes.clear();
    goals.clear();
    const float vw = CustomGlobals::visibleSize.width;
    const float h = CustomGlobals::canvasSize.height;
    const int design = static_cast<int>(engine::platformRandom() % 3) + 1;

    for (int e = 0; e < piecesPerRocket; ++e) {
        Shape* piece = Shape::create(pieceFrame(design, e, ""), e);
        piece->setPosition(0.5f * vw + 0.1f * vw * static_cast<float>(e), 1.2f * h);
        piece->setGlobalZOrder(pieceGlobalZOrder);
        piece->setName("rocketPiece");
        addChild(piece);
        shapes.push_back(piece);
    }

    const float h1 = shapes.size() > 1 ? shapes[1]->getContentSize().height : 0;
    const float h2 = shapes.size() > 2 ? shapes[2]->getContentSize().height : 0;
    const engine::Vec2 places[] = {
        {0.2f * vw, 0.28f * h}, {0.2f * vw, 0.25f * h}, {0.19f * vw, 0.245f * h + 0.5f * h1 + 0.5f * h2}};
    for (int i = 0; i < piecesPerRocket && i < 3; ++i) {
        Goal* goal = Goal::create(pieceFrame(design, i, "silh"), i);
        goal->setPosition(places[i]);
        addChild(goal);
        goals.push_back(goal);
    }
}

bool ActivityMuseumRocket::checkShapeNearGoal(Shape* piece) {
    if (!piece) return false;
    for (Goal* goal : goals) {
        if (goal->shapeId != piece->shapeId) continue;
        engine::Rect area = goal->getBoundingBox();
        area.size.width *= snapAreaFactor;
        area.size.height *= snapAreaFactor;
        if (!area.containsPoint(piece->getPosition())) continue;

        if (engine::PhysicsBody* body = piece->getPhysicsBody()) body->setEnabled(false);
        piece->runAction(engine::EaseElasticOut::create(engine::MoveTo::create(snapTime, goal->getPosition()), snapPeriod));
        piece->runAction(engine::EaseSineInOut::create(engine::RotateTo::create(snapTime, 0)));

        const engine::RefPtr<Shape> heldPiece(piece);
        const engine::RefPtr<Goal> heldGoal(goal);
        runAction(engine::Sequence::create(engine::DelayTime::create(soundDelay),
                                           engine::CallFunc::create([] { playOnce("buildingrocket_01.mp3"); }),
                                           engine::DelayTime::create(countDelay),
                                           engine::CallFunc::create([this, heldPiece, heldGoal] {
                                               heldGoal->setOpacity(0);
                                               heldPiece->setGlobalZOrder(placedGlobalZOrder);
                                               ++placedCount;
                                               checkRocketIsReady();
                                           })));
        return true;
    }
    return false;
}

void ActivityMuseumRocket::checkRocketIsReady() {
    if (placedCount != piecesPerRocket || shapes.empty()) return;
    Shape* base = shapes.front();
    for (Shape* piece : shapes) {
        if (piece->shapeId == 0 || piece == base) continue;
        const engine::Vec2 onScreen = piece->getParent()->convertToWorldSpace(piece->getPosition());
        piece->moveToParent(base);
        piece->setPosition(base->convertToNodeSpace(onScreen));
    }

    engine::ParticleSystem* flame = engine::ParticleSystem::create("volcanoErupt.plist");
    flame->setScale(CustomGlobals::deviceScaleFactor);
    flame->setPositionType(engine::ParticleSystem::PositionType::Grouped);
    flame->setRotation(180);
    flame->setNormalizedPosition({0.5f, 0.5f});
    base->addChild(flame);

    if (Monster* monster = FollowableObject::stageMonster()) {
        switch (engine::platformRandom() & 3) {
            case 1: monster->wow(); break;
            case 2: monster->ohh(); break;
            case 3: monster->surprise(); break;
            default: monster->lol(); break;
        }
    }
    playOnce("Rocket_flies_away.mp3");

    base->runAction(engine::EaseSineIn::create(
        engine::MoveBy::create(flightTime, {0, flightHeight * CustomGlobals::canvasSize.height})));
    // The end of the flight runs on the activity, not on the rocket that leaves: the next rocket
    // must come whatever becomes of the rocket's own actions when it is removed.
    engine::Action* end = engine::Sequence::create(engine::DelayTime::create(flightTime),
                                                   engine::CallFunc::create([this] { finishFlight(); }));
    end->setTag(flightActionTag);
    runAction(end);
}

void ActivityMuseumRocket::finishFlight() {
    cleanActivity();
    addRocketShapeGoal();
}

void ActivityMuseumRocket::cleanActivity() {
    placedCount = 0;
    std::vector<engine::RefPtr<engine::Node>> children;
    for (engine::Node* child : getChildren()) children.emplace_back(child);
    for (const auto& child : children) {
        const std::string& name = child->getName();
        if (name == "rocketPiece" || name == "goal") child->removeFromParent();
    }
    shapes.clear();
    goals.clear();
}
