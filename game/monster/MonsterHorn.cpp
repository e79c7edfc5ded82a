/*
 * Makes a tinted horn picture and places it from the rest point and offsets the caller passes in
 * on each call, keeping no placement state itself.
 */
#include "game/monster/MonsterHorn.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/render/SpriteFrameCache.h"

using namespace engine;

MonsterHorn* MonsterHorn::create(int horn, const Color3B& colour) {
    auto* sprite = new MonsterHorn();
    sprite->initWithSpriteFrame(SpriteFrameCache::shared().getSpriteFrameByName("ant" + std::to_string(horn) + "_1.png"));
    sprite->setColor(colour);
    sprite->autorelease();
    return sprite;
}

void MonsterHorn::idleUpdate(const Vec2& rest, const Vec2& squash, float shiftX, const Vec2& holderSquash) {
    setPosition(rest.x + shiftX, rest.y - squash.y - holderSquash.y);
}

// With rest.x 100, squash.x 0.05, shiftX 4 and holderSquash.x 2, x is 95 + 4 - 2 = 97; idleUpdate
// would give 104, as it leaves the horizontal squash out.
void MonsterHorn::followUpdate(const Vec2& rest, const Vec2& squash, float shiftX, const Vec2& holderSquash) {
    setPosition(rest.x * (1 - squash.x) + shiftX - holderSquash.x, rest.y - squash.y - holderSquash.y);
}

void MonsterHorn::resetPosition(const Vec2& rest) { runAction(MoveTo::create(0.2f, rest)); }
