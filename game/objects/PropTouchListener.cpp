/*
 * Turns a prop's steps into a one-by-one touch listener and registers it with the director's
 * dispatcher. The header's template binds member functions and ends up here.
 */
#include "game/objects/PropTouchListener.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"

engine::EventListenerTouchOneByOne* addPropTouchListener(engine::Node* prop, Swallow swallow, PropTouchSteps steps) {
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow == Swallow::yes);
    listener->onTouchBegan = std::move(steps.began);
    listener->onTouchMoved = std::move(steps.moved);
    // The cancel handler copies the end step before the move below empties it; in the reverse
    // order a cancel would call an empty function.
    if (steps.ended) {
        listener->onTouchCancelled = [ended = steps.ended](engine::Touch* touch) {
            engine::log("%s", "onTouchCancelled");
            ended(touch);
        };
        listener->onTouchEnded = std::move(steps.ended);
    }
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, prop);
    return listener;
}
