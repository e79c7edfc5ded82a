#include "game/objects/Blanket.h"

#include "engine/render/SpriteFrameCache.h"

bool Blanket::isActivated = false;

Blanket* Blanket::create() {
    auto* blanket = new Blanket();
    blanket->initBlanket();
    blanket->autorelease();
    return blanket;
}

bool Blanket::initBlanket() {
    isActivated = false;
    return initWithSpriteFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName("wakeup_blanket.png"));
}
