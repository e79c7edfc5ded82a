/*
 * Builds an autoreleased sprite from a named frame and stores the shape id on it; a caller keeps
 * it by adding it to a parent.
 */
#include "game/objects/Goal.h"

#include "engine/render/SpriteFrameCache.h"

Goal* Goal::create(const std::string& frame, int shapeId) {
    auto* goal = new Goal();
    goal->init(frame, shapeId);
    goal->autorelease();
    return goal;
}

bool Goal::init(const std::string& frame, int id) {
    initWithSpriteFrame(engine::SpriteFrameCache::shared().getSpriteFrameByName(frame));
    shapeId = id;
    setName("goal");
    return true;
}
