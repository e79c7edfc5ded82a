/*
 * Delivers touches and key events to registered listeners in priority order. Registration puts a
 * listener in one owning list and, if it is tied to a node, in an index by node. An event borrows
 * a call list for its nesting depth, fills it with references, and skips listeners that are
 * inactive when their turn comes. The begin of a touch records who claimed it, and its moves and
 * end go to those claimers. Removal during a dispatch only marks the listener; the owning list is
 * compacted once the outermost event is over.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/input/EventListener.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// Finger ids remembered after their touch ended (so old Touch pointers stay valid) up to this many.
constexpr size_t MaxRememberedTouches = 32;

// The keys one listener is sorted by. Fixed-priority entries leave the first two at 0 and compare
// the listener's own priority instead.
struct Candidate {
    float globalZ;
    uint64_t drawIndex;
    unsigned long long order;
    EventListener* listener;
};

}  // namespace

struct EventDispatcher::Impl {
    struct TouchState {
        RefPtr<Touch> touch;
        bool active = false;
        unsigned begins = 0;  // how many touches this finger began (tells one touch from the next)
        // Listeners that returned true for this touch's begin, in the order they were called. The
        // references keep them alive until the touch ends.
        std::vector<RefPtr<EventListener>> claimers;
    };
    using CallList = std::vector<RefPtr<EventListener>>;

    // One event being delivered: counts the nesting (a handler may dispatch another event) and
    // lends that depth's list of listeners to call. The lists are kept between events, so that
    // dispatching allocates nothing once they have grown.
    class Dispatch {
    public:
        explicit Dispatch(Impl& impl) : impl_(impl) {
            // Depth grows one step at a time, so one new list is enough: with two lists and two
            // events running, the third event uses index 2 and adds a list.
            if (impl.callLists.size() <= static_cast<size_t>(impl.dispatching)) impl.callLists.emplace_back();
            calls_ = &impl.callLists[static_cast<size_t>(impl.dispatching++)];
        }
        ~Dispatch() {
            // Dropping the references may destroy listeners, so this happens while the depth still
            // counts: an event sent from a destructor then gets another list than the one being
            // cleared.
            calls_->clear();
            --impl_.dispatching;
        }
        Dispatch(const Dispatch&) = delete;
        Dispatch& operator=(const Dispatch&) = delete;
        CallList& calls() { return *calls_; }

    private:
        Impl& impl_;
        CallList* calls_;
    };

    // Every listener registered, plus removed ones until the current dispatch ends.
    std::vector<RefPtr<EventListener>> listeners;
    // Plain pointers, kept valid by the owning list above. A node whose last listener goes loses
    // its entry, so having an entry means having listeners.
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode;
    std::map<int, TouchState> touches;
    std::deque<CallList> callLists;  // by nesting depth; a deque keeps them in place as it grows
    // Scratch space for order(), which is done with it before any handler runs, so nested events
    // can share it.
    std::vector<Candidate> fixedCandidates, graphCandidates;
    int dispatching = 0;
    // Set when the owning list may hold listeners that are no longer registered.
    bool anyRemoved = false;
    unsigned long long nextOrder = 1;

    // Asked just before each call rather than when the list is built, because an earlier handler
    // of the same event may have removed, disabled or paused the listener, or taken its node off
    // the running scene.
    static bool isActive(const EventListener* listener) {
        if (!listener->registered_ || !listener->enabled_ || listener->paused_) return false;
        if (listener->sceneGraph_) return listener->node_ && listener->node_->isRunning();
        return true;
    }

    // Takes the listener out of the node index at once, but out of the owning list only when no
    // event is being delivered. A second call for the same listener does nothing.
    void unregister(EventListener* listener) {
        if (!listener->registered_) return;
        listener->registered_ = false;
        if (listener->sceneGraph_ && listener->node_) {
            auto it = byNode.find(listener->node_);
            if (it != byNode.end()) {
                auto& list = it->second;
                list.erase(std::remove(list.begin(), list.end(), listener), list.end());
                if (list.empty()) byNode.erase(it);
            }
        }
        // Cleared only now, since the lookup above needs the node.
        listener->node_ = nullptr;
        anyRemoved = true;
        // This may release the last reference, so the listener must not be touched afterwards.
        compactIfIdle();
    }

    void compactIfIdle() {
        if (dispatching > 0 || !anyRemoved) return;
        // Reset before anything is released, so that a removal made by a destructor sets it again
        // and is not lost.
        anyRemoved = false;
        // Moving the removed ones out first: releasing them may run destructors that remove more.
        std::vector<RefPtr<EventListener>> removed;
        // Moves the removed ones to the back and keeps the order of the rest: A, removed B, C
        // becomes A, C, B.
        auto keep = std::stable_partition(listeners.begin(), listeners.end(),
                                          [](const RefPtr<EventListener>& l) { return l->registered_; });
        for (auto it = keep; it != listeners.end(); ++it) {
            (*it)->inList_ = false;
            removed.push_back(std::move(*it));
        }
        // The emptied tail goes before `removed` is destroyed at the end of the function, so
        // destructors that call back in find a consistent list.
        listeners.erase(keep, listeners.end());
    }

    // Draw order of the running scene's nodes that have listeners of this type.
    void collect(Node* node, EventListener::Type type, uint64_t& drawIndex, std::vector<Candidate>& out) {
        const std::vector<Node*>& children = node->getSortedChildren();
        size_t i = 0;
        // Children below zero are drawn before their parent, the others after it. With children at
        // -1 and 2, the first gets index 0, the parent 1 and the second 2. The sorted order lets
        // this loop stop at the first child that is not negative.
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collect(children[i], type, drawIndex, out);
        uint64_t index = drawIndex++;
        auto it = byNode.find(node);
        if (it != byNode.end()) {
            for (EventListener* listener : it->second) {
                if (listener->type_ == type) out.push_back({node->getGlobalZOrder(), index, listener->order_, listener});
            }
        }
        for (; i < children.size(); ++i) collect(children[i], type, drawIndex, out);
    }

    // The listeners of this type in the order they are offered an event (see the header).
    void order(EventListener::Type type, CallList& out) {
        std::vector<Candidate>& fixed = fixedCandidates;
        fixed.clear();
        for (const auto& listener : listeners) {
            if (listener->registered_ && !listener->sceneGraph_ && listener->type_ == type) {
                fixed.push_back({0, 0, listener->order_, listener.get()});
            }
        }
        // Lower priority numbers come first; equal ones go in order of registration.
        std::sort(fixed.begin(), fixed.end(), [](const Candidate& a, const Candidate& b) {
            if (a.listener->fixedPriority_ != b.listener->fixedPriority_) {
                return a.listener->fixedPriority_ < b.listener->fixedPriority_;
            }
            return a.order < b.order;
        });

        std::vector<Candidate>& graph = graphCandidates;
        graph.clear();
        Director* director = Director::peekInstance();
        // With no running scene, scene-graph listeners are left out and only fixed ones are
        // offered the event.
        if (!byNode.empty() && director && director->getRunningScene()) {
            uint64_t drawIndex = 0;
            collect(director->getRunningScene(), type, drawIndex, graph);
            // Topmost first: higher global z, then later in the drawing order.
            std::sort(graph.begin(), graph.end(), [](const Candidate& a, const Candidate& b) {
                if (a.globalZ != b.globalZ) return a.globalZ > b.globalZ;
                if (a.drawIndex != b.drawIndex) return a.drawIndex > b.drawIndex;
                return a.order < b.order;
            });
        }

        out.clear();
        size_t f = 0;
        // Negative priorities go ahead of the scene graph, zero and above behind it: priorities
        // -1, 0 and 5 give -1, the graph listeners, 0, 5.
        for (; f < fixed.size() && fixed[f].listener->fixedPriority_ < 0; ++f) out.emplace_back(fixed[f].listener);
        for (const Candidate& c : graph) out.emplace_back(c.listener);
        for (; f < fixed.size(); ++f) out.emplace_back(fixed[f].listener);
    }

    // The checks shared by both ways of adding. A refusal leaves the listener's registration
    // fields as they were; after true the caller must still set its node, priority and pause
    // state.
    bool registerListener(EventListener* listener) {
        if (!listener) {
            logTagged(LogLevel::Warning, "input", "EventDispatcher: a null listener is refused");
            return false;
        }
        if (listener->registered_) {
            logTagged(LogLevel::Warning, "input", "EventDispatcher: the listener is already registered; refused");
            return false;
        }
        if (!listener->checkAvailable()) {
            logTagged(LogLevel::Warning, "input", "EventDispatcher: the listener has no callback to call; refused");
            return false;
        }
        listener->registered_ = true;
        // A fresh number each time, so a listener that is removed and added again goes behind its
        // equals.
        listener->order_ = nextOrder++;
        // A listener removed during the current dispatch is still in the list; a second entry
        // would make it be called twice.
        if (!listener->inList_) {
            listener->inList_ = true;
            listeners.emplace_back(listener);
        }
        return true;
    }

    // Runs the work on the node's listeners and, if recursive, on those of its whole subtree,
    // going down through nodes that have none themselves.
    void forNodes(Node* node, bool recursive, const std::function<void(EventListener*)>& work) {
        auto it = byNode.find(node);
        if (it != byNode.end()) {
            std::vector<EventListener*> list = it->second;  // the work may change the map
            for (EventListener* listener : list) work(listener);
        }
        if (recursive) {
            for (Node* child : node->getChildren()) forNodes(child, true, work);
        }
    }

    // Offers a new touch to the listeners in order until one that claims it swallows it. `calls`
    // (here and below) is the dispatch's list to call listeners from.
    void beginTouch(TouchState& state, const Vec2& location, CallList& calls) {
        RefPtr<Touch> touch = state.touch;
        if (state.active) {
            logTagged(LogLevel::Warning, "input",
                      "EventDispatcher: touch %d began again before it ended; the first one is cancelled",
                      touch->getId());
            // The old claimers get their cancel before the new touch starts, and the claim list is
            // left empty for it.
            endTouch(state, true, calls);
        }
        touch->begin(location);
        state.active = true;
        ++state.begins;
        order(EventListener::Type::TouchOneByOne, calls);
        for (const auto& listener : calls) {
            if (!isActive(listener.get())) continue;
            auto* t = static_cast<EventListenerTouchOneByOne*>(listener.get());
            // The active flag alone can't show a restart: if begins is 3 here and the handler ends
            // the touch and begins it again, the flag is true as before but begins is 4.
            const unsigned begun = state.begins;
            bool claimed = t->onTouchBegan(touch.get());
            // A handler that ended (or began again) this finger's touch: it is over.
            if (!state.active || state.begins != begun) break;
            // A listener that removed itself in its handler gets no claim. One that declines never
            // swallows, whatever its setting.
            if (!claimed || !listener->registered_) continue;
            state.claimers.push_back(listener);
            if (t->isSwallowTouches()) break;
        }
    }

    void moveTouch(TouchState& state, const Vec2& location, CallList& calls) {
        if (!state.active) return;
        RefPtr<Touch> touch = state.touch;
        touch->moveTo(location);
        // Works on a copy, because a handler that ends this touch empties the claimers while the
        // loop runs.
        calls.assign(state.claimers.begin(), state.claimers.end());
        for (const auto& listener : calls) {
            if (!isActive(listener.get())) continue;
            auto* t = static_cast<EventListenerTouchOneByOne*>(listener.get());
            if (t->onTouchMoved) t->onTouchMoved(touch.get());
        }
    }

    // Delivers the touch's end to its claimers.
    void endTouch(TouchState& state, bool cancelled, CallList& calls) {
        // The state is settled before the first callback, so a handler may begin the same finger
        // again without its new claims being wiped here.
        state.active = false;
        calls.assign(state.claimers.begin(), state.claimers.end());
        state.claimers.clear();
        RefPtr<Touch> touch = state.touch;
        for (const auto& listener : calls) {
            if (!isActive(listener.get())) continue;
            auto* t = static_cast<EventListenerTouchOneByOne*>(listener.get());
            auto& callback = cancelled ? t->onTouchCancelled : t->onTouchEnded;
            if (callback) callback(touch.get());
        }
    }

    // Only between events: an outer dispatch may still be using its touch's state.
    void forgetOldTouches(int keepId) {
        if (dispatching > 0 || touches.size() <= MaxRememberedTouches) return;
        // Drops idle touches from the lowest id up until 32 are left; with 33 remembered, one
        // goes. Active touches and the finger just handled are spared, so the count can stay above
        // the limit.
        for (auto it = touches.begin(); it != touches.end() && touches.size() > MaxRememberedTouches;) {
            if (!it->second.active && it->first != keepId) {
                it = touches.erase(it);
            } else {
                ++it;
            }
        }
    }
};

EventDispatcher::EventDispatcher() : impl_(std::make_unique<Impl>()) {}

EventDispatcher::~EventDispatcher() {
    // Drop claims first: they hold listeners too.
    impl_->touches.clear();
    // Others may hold references to these listeners, so they are reset to a state in which they
    // can be registered again.
    for (auto& listener : impl_->listeners) {
        listener->registered_ = false;
        listener->inList_ = false;
        listener->node_ = nullptr;
    }
    impl_->byNode.clear();
    std::vector<RefPtr<EventListener>> listeners;
    // Swapped out so that the member list is already empty when the releases run destructors.
    listeners.swap(impl_->listeners);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!node) {
        logTagged(LogLevel::Warning, "input", "EventDispatcher: a scene-graph listener needs a node; refused");
        return;
    }
    if (!impl_->registerListener(listener)) return;
    listener->sceneGraph_ = true;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    // A listener added to a paused node stays silent until the node's listeners are resumed.
    listener->paused_ = node->isPaused();
    impl_->byNode[node].push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!impl_->registerListener(listener)) return;
    listener->sceneGraph_ = false;
    // The listener may have been tied to a node in an earlier registration, so the fields of that
    // mode are reset.
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->paused_ = false;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener) impl_->unregister(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    impl_->forNodes(node, recursive, [this](EventListener* listener) { impl_->unregister(listener); });
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> all;
    // A snapshot, since removing can compact the list being walked.
    for (const auto& listener : impl_->listeners) all.push_back(listener.get());
    for (EventListener* listener : all) impl_->unregister(listener);
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    // Marks only listeners registered now; later ones take their state from the node when they are
    // added.
    impl_->forNodes(node, recursive, [](EventListener* listener) { listener->paused_ = true; });
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    impl_->forNodes(node, recursive, [](EventListener* listener) { listener->paused_ = false; });
}

bool EventDispatcher::hasEventListenersForTarget(const Node* node) const { return impl_->byNode.count(node) > 0; }

size_t EventDispatcher::getListenerCount() const {
    size_t count = 0;
    // Removed listeners can linger in the list during a dispatch, so its size would count too
    // many.
    for (const auto& listener : impl_->listeners) count += listener->registered_ ? 1 : 0;
    return count;
}

// Also finds touches that have ended, until they are forgotten; null for an unknown id.
Touch* EventDispatcher::getTouch(int id) const {
    auto it = impl_->touches.find(id);
    return it == impl_->touches.end() ? nullptr : it->second.touch.get();
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, const Vec2& location) {
    if (!enabled_) return;
    Impl& impl = *impl_;
    if (!std::isfinite(location.x) || !std::isfinite(location.y)) {
        // No place on the canvas: nothing begins or moves there; an end happens where the touch last was.
        logTagged(LogLevel::Warning, "input", "EventDispatcher: touch %d at (%g, %g) is not a finite point", id,
                  static_cast<double>(location.x), static_cast<double>(location.y));
        Touch* touch = getTouch(id);
        if (phase == TouchPhase::Began || phase == TouchPhase::Moved || !touch) return;
        dispatchTouch(phase, id, touch->getLocation());
        return;
    }
    {
        // The inner scope ends the dispatch before the two clean-up calls below, which do nothing
        // while an event counts as running.
        Impl::Dispatch dispatch(impl);
        // References into a std::map stay valid while handlers add other touches.
        Impl::TouchState& state = impl.touches[id];
        // One Touch object serves a finger id for touch after touch.
        if (!state.touch) state.touch = Touch::create(id);
        switch (phase) {
            case TouchPhase::Began: impl.beginTouch(state, location, dispatch.calls()); break;
            case TouchPhase::Moved: impl.moveTouch(state, location, dispatch.calls()); break;
            case TouchPhase::Ended:
            case TouchPhase::Cancelled:
                // An end for a finger that is not down is ignored, so claimers don't hear of the
                // same end twice.
                if (!state.active) break;
                state.touch->moveTo(location);
                impl.endTouch(state, phase == TouchPhase::Cancelled, dispatch.calls());
                break;
        }
    }
    impl.forgetOldTouches(id);
    impl.compactIfIdle();
}

void EventDispatcher::cancelAllTouches() {
    // Collected first, because handlers and the clean-up after each event can change the map. A
    // touch that an earlier handler has already ended is skipped by dispatchTouch.
    std::vector<std::pair<int, Vec2>> active;
    for (const auto& [id, state] : impl_->touches) {
        if (state.active) active.emplace_back(id, state.touch->getLocation());
    }
    for (const auto& [id, location] : active) dispatchTouch(TouchPhase::Cancelled, id, location);
}

// Offers the key to each active keyboard listener in turn; unlike a touch, it can't be swallowed.
void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!enabled_) return;
    Impl& impl = *impl_;
    {
        Impl::Dispatch dispatch(impl);
        Impl::CallList& calls = dispatch.calls();
        impl.order(EventListener::Type::Keyboard, calls);
        for (const auto& listener : calls) {
            if (!Impl::isActive(listener.get())) continue;
            auto* k = static_cast<EventListenerKeyboard*>(listener.get());
            auto& callback = pressed ? k->onKeyPressed : k->onKeyReleased;
            if (callback) callback(key);
        }
    }
    impl.compactIfIdle();
}

}  // namespace engine
