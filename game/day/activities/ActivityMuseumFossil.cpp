/*
 * Sets up the dig site and keeps the number of fossils within maxFossils. The fossils have no list
 * of their own: they are found among the activity's children by the name "fossil", and those
 * already on their way out by the tag of their leaving action. Both the name and the tag must
 * therefore stay in step with the code that sets them. Rifts call checkNumberOfFossil before
 * adding a fossil, and reset clears the fossils and both rifts.
 */
#include "game/day/activities/ActivityMuseumFossil.h"

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Ref.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Sprite.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/FollowableObject.h"
#include "game/objects/Fossil.h"
#include "game/objects/PhysicsCategories.h"
#include "game/objects/Rift.h"

namespace {

bool isFossil(const engine::Node* node) { return node->getName() == "fossil"; }

bool isLeaving(const engine::Node* node) {
    return node->getActionByTag(ActivityMuseumFossil::fossilLeavingActionTag) != nullptr;
}

// The children, each held while the caller looks at it.
std::vector<engine::RefPtr<engine::Node>> heldChildren(const engine::Node& parent) {
    // Works on a copy of the list, so removing a child during the caller's loop neither disturbs
    // the iteration nor frees the node being looked at.
    std::vector<engine::RefPtr<engine::Node>> children;
    for (engine::Node* child : parent.getChildren()) children.emplace_back(child);
    return children;
}

}  // namespace

ActivityMuseumFossil* ActivityMuseumFossil::create() {
    auto* activity = new ActivityMuseumFossil();
    if (!activity->init()) {
        delete activity;
        return nullptr;
    }
    activity->autorelease();
    return activity;
}

bool ActivityMuseumFossil::init() { return initActivity(MuseumFossil, outingSky); }

void ActivityMuseumFossil::load() {
    loadWithBox();
    const float w = CustomGlobals::canvasSize.width;
    const float h = CustomGlobals::canvasSize.height;

    addBackground(CustomGlobals::getProfiledResourceName("fossil_background", ""));

    engine::Sprite* rockBottom = engine::Sprite::createWithSpriteFrameName("fossil_rockbottom.png");
    rockBottom->setAnchorPoint({0, 0});
    rockBottom->setNormalizedPosition({0, 0});
    addChild(rockBottom);

    engine::Sprite* rockRight = engine::Sprite::createWithSpriteFrameName("fossil_rockright.png");
    rockRight->setAnchorPoint({1, 0});
    rockRight->setNormalizedPosition({1, 0});
    addChild(rockRight);

    addTable("fossil_table.png", {0.5f * w, 0});

    leftRift = Rift::create();
    leftRift->setPosition(0.15f * w, 0.3f * h);
    addChild(leftRift);
    rightRift = Rift::create();
    rightRift->setPosition(0.85f * w, 0.5f * h);
    addChild(rightRift);
}

void ActivityMuseumFossil::checkNumberOfFossil() {
    // Fossils already shrinking away are not counted, and as many of the oldest as needed leave, so
    // that with the new one at most maxFossils stay even when both rifts open at once.
    std::vector<engine::Node*> resting;
    const auto children = heldChildren(*this);
    for (const auto& child : children) {
        if (isFossil(child.get()) && !isLeaving(child.get())) resting.push_back(child.get());
    }
    // Counts in child order, the first being taken as the oldest. With maxFossils at 4, three
    // resting fossils give 0 + 4 > 3 and none leaves; four make one leave; five make two leave, so
    // three stay and the new one is the fourth.
    for (size_t k = 0; k + static_cast<size_t>(maxFossils) <= resting.size(); ++k) {
        engine::Node* oldest = resting[k];
        engine::Action* leave = engine::Sequence::create(
            engine::EaseElasticIn::create(engine::ScaleTo::create(leavingTime, 0), leavingPeriod),
            engine::CallFuncN::create([](engine::Node* fossil) {
                // Only the gaze on this fossil ends: the monster may be watching another prop.
                Monster* monster = FollowableObject::stageMonster();
                if (monster && monster->followTarget.get() == fossil) monster->stopFollow();
            }),
            engine::RemoveSelf::create());
        // The tag is on the whole sequence, so isLeaving holds from the start until the fossil is
        // removed. Without it, a second call within that second would count the same fossil again
        // and choose it again.
        leave->setTag(fossilLeavingActionTag);
        oldest->runAction(leave);
    }
}

// Takes fossils that are still shrinking as well, at once and without the leaving animation.
void ActivityMuseumFossil::removeFossils() {
    const auto children = heldChildren(*this);
    for (const auto& child : children) {
        if (isFossil(child.get())) child->removeFromParent();
    }
}

void ActivityMuseumFossil::reset() {
    Activity::reset();
    removeFossils();
    if (leftRift) leftRift->reset();
    if (rightRift) rightRift->reset();
}

void ActivityMuseumFossil::unload() {
    Activity::unload();
    // The null pointers make a later reset skip the rifts.
    leftRift = nullptr;
    rightRift = nullptr;
}
