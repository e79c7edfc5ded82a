#pragma once
// The touch listener of a prop, in one call: a one-by-one listener at the prop's scene-graph
// priority, bound to the prop's own steps for a touch's start, move and end.
//
//   addPropTouchListener(this, Swallow::yes, &Fossil::onTouchBegan, &Fossil::drag, &Fossil::onTouchEnded);
//
// A step left out (nullptr) leaves its event unhandled. A prop that handles the end handles the
// cancel the same way, after the log line "onTouchCancelled"; a prop without an end step has no
// cancel either. Swallow::yes: a touch the prop claims is not offered to the listeners behind it.
// The listener calls the prop through a plain pointer: the dispatcher drops it with the prop.

#include <functional>
#include <type_traits>
#include <utility>

namespace engine {
class EventListenerTouchOneByOne;
class Node;
class Touch;
}  // namespace engine

enum class Swallow : bool { no = false, yes = true };

// A prop's step for the start of a touch (true claims the touch), and for the other phases.
template <class Prop>
using TouchBeganStep = bool (std::type_identity_t<Prop>::*)(engine::Touch*);
template <class Prop>
using TouchStep = void (std::type_identity_t<Prop>::*)(engine::Touch*);

// The same steps as calls, for the listener built below.
struct PropTouchSteps {
    std::function<bool(engine::Touch*)> began;
    std::function<void(engine::Touch*)> moved;
    std::function<void(engine::Touch*)> ended;
};

engine::EventListenerTouchOneByOne* addPropTouchListener(engine::Node* prop, Swallow swallow, PropTouchSteps steps);

template <class Prop>
engine::EventListenerTouchOneByOne* addPropTouchListener(Prop* prop, Swallow swallow, TouchBeganStep<Prop> began,
                                                         TouchStep<Prop> moved = nullptr,
                                                         TouchStep<Prop> ended = nullptr) {
    PropTouchSteps steps;
    steps.began = [prop, began](engine::Touch* touch) { return (prop->*began)(touch); };
    if (moved) steps.moved = [prop, moved](engine::Touch* touch) { (prop->*moved)(touch); };
    if (ended) steps.ended = [prop, ended](engine::Touch* touch) { (prop->*ended)(touch); };
    return addPropTouchListener(prop, swallow, std::move(steps));
}
