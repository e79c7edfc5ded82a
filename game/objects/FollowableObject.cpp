/*
 * Steers the stage monster's gaze for props, reaching the monster through the current scene on
 * each call, so no pointer to it is kept here. Following is the monster's followTarget; a delayed
 * end is a tagged action on the monster itself, which start, cancel and a newer delayed end find
 * by that tag.
 */
#include "game/objects/FollowableObject.h"

#include "engine/actions/Actions.h"
#include "engine/render/TextureCache.h"
#include "game/day/GameLayer.h"
#include "game/day/GameScene.h"
#include "game/monster/Monster.h"

FollowableObject* FollowableObject::create() {
    auto* object = new FollowableObject();
    engine::Texture2D* texture = engine::TextureCache::shared().addImage("dirt.png");
    object->initWithTexture(texture, engine::Rect{engine::Vec2{}, texture->getContentSize()}, false);
    object->setVisible(false);
    object->autorelease();
    return object;
}

GameLayer* FollowableObject::stage() {
    GameScene* scene = GameScene::sharedInstance();
    return scene ? scene->gameLayer : nullptr;
}

Monster* FollowableObject::stageMonster() {
    GameLayer* layer = stage();
    return layer ? layer->monster : nullptr;
}

void FollowableObject::startFollow(engine::Node* target) {
    Monster* monster = stageMonster();
    if (!monster) return;
    // Without this, an end left by the previous prop would cut the new follow short: released at 0
    // s and grabbed again at 1 s, the gaze would drop at 2 s.
    monster->stopActionByTag(Monster::stopFollowActionTag);
    monster->followTarget = target;
}

void FollowableObject::stopFollowNow() {
    if (Monster* monster = stageMonster()) monster->stopFollow();
}

void FollowableObject::stopFollowAfter(float seconds) {
    Monster* monster = stageMonster();
    if (!monster) return;
    monster->stopActionByTag(Monster::stopFollowActionTag);
    // The action runs on the monster and receives it as its node, so the prop that asked may be
    // gone by then.
    engine::Action* end = engine::Sequence::create(engine::DelayTime::create(seconds),
                                                   engine::CallFuncN::create([](engine::Node* node) {
                                                       static_cast<Monster*>(node)->stopFollow();
                                                   }));
    end->setTag(Monster::stopFollowActionTag);
    monster->runAction(end);
}

void FollowableObject::cancelPendingStopFollow() {
    if (Monster* monster = stageMonster()) monster->stopActionByTag(Monster::stopFollowActionTag);
}
