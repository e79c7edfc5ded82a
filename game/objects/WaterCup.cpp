#include "game/objects/WaterCup.h"

#include "engine/render/SpriteFrameCache.h"

WaterCup* WaterCup::create() {
    auto* cup = new WaterCup();
    cup->initCup();
    cup->autorelease();
    return cup;
}

bool WaterCup::initCup() {
    initWithSpriteFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName("lunch_papercup.png"));
    const engine::Size size = getContentSize();
    water = engine::Sprite::createWithSpriteFrameName("lunch_water1.png");
    water->setPosition(-0.7f * size.width, 1.4f * size.height);
    addChild(water, -2);
    return true;
}
