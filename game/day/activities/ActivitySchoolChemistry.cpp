#include "game/day/activities/ActivitySchoolChemistry.h"

#include "engine/actions/Actions.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "game/foundation/CustomGlobals.h"
#include "game/objects/PhysicsCategories.h"
#include "game/objects/Volcano.h"
#include "game/objects/VolcanoWheel.h"

using engine::Vec2;

namespace {

constexpr float slideIn = 0.5f;
const engine::PhysicsMaterial tableMaterial{0.1f, 0.5f, 0.5f};
const engine::Color4B labelColour{120, 120, 60, 255};

}  // namespace

ActivitySchoolChemistry* ActivitySchoolChemistry::create() {
    auto* activity = new ActivitySchoolChemistry();
    if (!activity->init()) {
        delete activity;
        return nullptr;
    }
    activity->autorelease();
    return activity;
}

bool ActivitySchoolChemistry::init() { return initActivity(SchoolChemistry, morningSky); }

void ActivitySchoolChemistry::load() {
    loadWithBox();
    const float h = CustomGlobals::canvasSize.height;

    addBackground(CustomGlobals::getProfiledResourceName("chem_background", ""));

    table = engine::Sprite::createWithSpriteFrameName("chem_table.png");
    table->setAnchorPoint({0.5f, 0.0f});
    addChild(table);
    const engine::Size size = table->getContentSize();
    engine::PhysicsBody* edge =
        engine::PhysicsBody::createEdgeBox(engine::Size{size.width, 0.05f * size.height}, tableMaterial, 1);
    PhysicsCategories::apply(edge, PhysicsCategories::tableEdges);
    table->setPhysicsBody(edge);

    dropSprite = engine::Sprite::createWithSpriteFrameName("drop.png");
    addChild(dropSprite);
    dropCounter = engine::Sprite::createWithSpriteFrameName("chem_dropcounter.png");
    dropCounter->setAnchorPoint({0.0f, 0.5f});
    dropCounter->setPosition(0, 0.65f * h);
    addChild(dropCounter);
    const engine::Size counter = dropCounter->getContentSize();
    dropSprite->setAnchorPoint({0.5f, 1.0f});
    dropSprite->setScale(0.0f);
    dropHome = {dropCounter->getPositionX() + 0.78f * counter.width,
                dropCounter->getPositionY() - 0.4f * counter.height};
    dropSprite->setPosition(dropHome);

    dropCounterLabel =
        engine::Label::createWithTTF("0", "CarterOne.ttf", 90 * CustomGlobals::deviceScaleFactor);
    dropCounterLabel->setTextColor(labelColour);
    dropCounterLabel->setNormalizedPosition({0.775f, 0.6f});
    dropCounterLabel->setHorizontalAlignment(engine::TextHAlignment::Center);
    dropCounter->addChild(dropCounterLabel);

    volcano = Volcano::create();
    addChild(volcano);
    wheel = VolcanoWheel::create();
    wheel->setName("wheel");
    addChild(wheel);
    if (engine::PhysicsBody* body = wheel->getPhysicsBody()) {
        body->setEnabled(false);
        body->setContactTestBitmask(PhysicsCategories::volcanoWheel.contactTest);
        body->setCategoryBitmask(PhysicsCategories::volcanoWheel.category);
    }
    placeProps();
}

void ActivitySchoolChemistry::placeProps() {
    const float w = CustomGlobals::canvasSize.width;
    const float h = CustomGlobals::canvasSize.height;
    table->setPosition(0.5f * CustomGlobals::visibleSize.width, -0.8f * h);
    volcano->setPosition(0.205f * w, -h);
    wheel->setPosition(0.775f * w, -0.6f * h);
}

void ActivitySchoolChemistry::prepare() {
    Activity::prepare();
    dropCounterLabel->setString("0");
    volcano->sugarCount = 0;
}

void ActivitySchoolChemistry::turnOn() {
    const float h = CustomGlobals::canvasSize.height;
    volcano->runAction(engine::MoveBy::create(slideIn, {0, 1.2f * h}));
    table->runAction(engine::Sequence::create(engine::MoveBy::create(slideIn, {0, 0.8f * h}),
                                              engine::CallFunc::create([this] {
                                                  isDropReady = true;
                                                  Activity::turnOn();
                                              })));
    wheel->runAction(engine::Sequence::create(engine::MoveBy::create(slideIn, {0, h}), engine::CallFunc::create([this] {
                                                  if (engine::PhysicsBody* body = wheel->getPhysicsBody())
                                                      body->setEnabled(true);
                                              })));
}

void ActivitySchoolChemistry::silence() {
    if (volcano) volcano->stopSound();
    // A drop on its way would arrive after the activity has gone: it goes back to the counter.
    if (dropSprite) {
        dropSprite->stopAllActions();
        dropSprite->setScale(0.0f);
        dropSprite->setPosition(dropHome);
    }
}

void ActivitySchoolChemistry::turnOff() {
    silence();
    Activity::turnOff();
}

void ActivitySchoolChemistry::reset() {
    placeProps();
    wheel->wheel->stopAllActions();
    wheel->wheel->setRotation(0);
    if (engine::PhysicsBody* body = wheel->getPhysicsBody()) body->setEnabled(false);
    dropCounterLabel->setString("0");
    volcano->sugarCount = 0;
    volcano->reset();
}

void ActivitySchoolChemistry::unload() {
    silence();
    Activity::unload();
    table = nullptr;
    wheel = nullptr;
    volcano = nullptr;
    dropCounter = nullptr;
    dropSprite = nullptr;
    dropCounterLabel = nullptr;
}
