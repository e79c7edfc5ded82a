/*
 * Stacks the clock's three pictures, with the still hands added over the second hand, and starts
 * the endless tick.
 */
#include "game/objects/Clock.h"

#include "engine/actions/Actions.h"
#include "engine/render/SpriteFrameCache.h"

Clock* Clock::create(const std::string& prefix) {
    auto* clock = new Clock();
    clock->initClock(prefix);
    clock->autorelease();
    return clock;
}

bool Clock::initClock(const std::string& prefix) {
    initWithSpriteFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName(prefix + "_clock1.png"));
    // Children are placed from the face's bottom-left corner, so a 100 x 100 face has them at (50,
    // 50).
    const engine::Vec2 centre{0.5f * getContentSize().width, 0.5f * getContentSize().height};
    secondHand = engine::Sprite::createWithSpriteFrameName(prefix + "_clock3.png");
    secondHand->setPosition(centre);
    addChild(secondHand);
    hands = engine::Sprite::createWithSpriteFrameName(prefix + "_clock2.png");
    hands->setPosition(centre);
    addChild(hands);
    // One round lasts 0.05 + 0.95 = 1 s, and 60 rounds of 6 degrees make a full turn.
    secondHand->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::RotateBy::create(tickTurn, tickAngle), engine::DelayTime::create(tickWait))));
    return true;
}
