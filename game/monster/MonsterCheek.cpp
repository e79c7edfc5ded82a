/*
 * Makes the cheek picture and places it from the rest point and offsets passed in; it stores none
 * of them, so the caller supplies them on each call.
 */
#include "game/monster/MonsterCheek.h"

#include "engine/actions/Actions.h"
#include "engine/render/SpriteFrameCache.h"

using namespace engine;

MonsterCheek* MonsterCheek::create() {
    auto* sprite = new MonsterCheek();
    sprite->initWithSpriteFrame(SpriteFrameCache::shared().getSpriteFrameByName("cheek1.png"));
    sprite->autorelease();
    return sprite;
}

void MonsterCheek::idleUpdate(const Vec2& rest, const Vec2& squash, float shiftX, const Vec2& holderSquash) {
    setPosition(rest.x + shiftX, rest.y - squash.y - holderSquash.y);
}

// Squash pulls the cheek towards the centre line: rest.x 80 with squash.x 0.05 gives 76, before
// shiftX and holderSquash.x.
void MonsterCheek::followUpdate(const Vec2& rest, const Vec2& squash, float shiftX, const Vec2& holderSquash) {
    setPosition(rest.x * (1 - squash.x) + shiftX - holderSquash.x, rest.y - squash.y - holderSquash.y);
}

void MonsterCheek::resetPosition(const Vec2& rest) { runAction(MoveTo::create(0.2f, rest)); }
