#include "engine/input/EventDispatcher.h"

#include <algorithm>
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
        std::vector<RefPtr<EventListener>> claimers;
    };

    // Every listener registered, plus removed ones until the current dispatch ends.
    std::vector<RefPtr<EventListener>> listeners;
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode;
    std::map<int, TouchState> touches;
    int dispatching = 0;
    bool anyRemoved = false;
    unsigned long long nextOrder = 1;

    static bool isActive(const EventListener* listener) {
        if (!listener->registered_ || !listener->enabled_ || listener->paused_) return false;
        if (listener->sceneGraph_) return listener->node_ && listener->node_->isRunning();
        return true;
    }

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
        listener->node_ = nullptr;
        anyRemoved = true;
        compactIfIdle();
    }

    void compactIfIdle() {
        if (dispatching > 0 || !anyRemoved) return;
        anyRemoved = false;
        // Moving the removed ones out first: releasing them may run destructors that remove more.
        std::vector<RefPtr<EventListener>> removed;
        auto keep = std::stable_partition(listeners.begin(), listeners.end(),
                                          [](const RefPtr<EventListener>& l) { return l->registered_; });
        for (auto it = keep; it != listeners.end(); ++it) {
            (*it)->inList_ = false;
            removed.push_back(std::move(*it));
        }
        listeners.erase(keep, listeners.end());
    }

    // Draw order of the running scene's nodes that have listeners of this type.
    void collect(Node* node, EventListener::Type type, uint64_t& drawIndex, std::vector<Candidate>& out) {
        const std::vector<Node*>& children = node->getSortedChildren();
        size_t i = 0;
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

    // The order in which listeners of this type are offered an event (see the header).
    std::vector<EventListener*> order(EventListener::Type type) {
        std::vector<Candidate> fixed;
        for (const auto& listener : listeners) {
            if (listener->registered_ && !listener->sceneGraph_ && listener->type_ == type) {
                fixed.push_back({0, 0, listener->order_, listener.get()});
            }
        }
        std::sort(fixed.begin(), fixed.end(), [](const Candidate& a, const Candidate& b) {
            if (a.listener->fixedPriority_ != b.listener->fixedPriority_) {
                return a.listener->fixedPriority_ < b.listener->fixedPriority_;
            }
            return a.order < b.order;
        });

        std::vector<Candidate> graph;
        Director* director = Director::peekInstance();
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

        std::vector<EventListener*> result;
        result.reserve(fixed.size() + graph.size());
        size_t f = 0;
        for (; f < fixed.size() && fixed[f].listener->fixedPriority_ < 0; ++f) result.push_back(fixed[f].listener);
        for (const Candidate& c : graph) result.push_back(c.listener);
        for (; f < fixed.size(); ++f) result.push_back(fixed[f].listener);
        return result;
    }

    bool registerListener(EventListener* listener) {
        if (!listener) {
            log("EventDispatcher: a null listener is refused");
            return false;
        }
        if (listener->registered_) {
            log("EventDispatcher: the listener is already registered; refused");
            return false;
        }
        if (!listener->checkAvailable()) {
            log("EventDispatcher: the listener has no callback to call; refused");
            return false;
        }
        listener->registered_ = true;
        listener->order_ = nextOrder++;
        if (!listener->inList_) {
            listener->inList_ = true;
            listeners.emplace_back(listener);
        }
        return true;
    }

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

    void endTouch(int id, TouchState& state, bool cancelled) {
        state.active = false;
        std::vector<RefPtr<EventListener>> claimers;
        claimers.swap(state.claimers);
        RefPtr<Touch> touch = state.touch;
        for (const auto& listener : claimers) {
            if (!isActive(listener.get())) continue;
            auto* t = static_cast<EventListenerTouchOneByOne*>(listener.get());
            auto& callback = cancelled ? t->onTouchCancelled : t->onTouchEnded;
            if (callback) callback(touch.get());
        }
        (void)id;
    }

    void forgetOldTouches(int keepId) {
        if (touches.size() <= MaxRememberedTouches) return;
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
    for (auto& listener : impl_->listeners) {
        listener->registered_ = false;
        listener->inList_ = false;
        listener->node_ = nullptr;
    }
    impl_->byNode.clear();
    std::vector<RefPtr<EventListener>> listeners;
    listeners.swap(impl_->listeners);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!node) {
        log("EventDispatcher: a scene-graph listener needs a node; refused");
        return;
    }
    if (!impl_->registerListener(listener)) return;
    listener->sceneGraph_ = true;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    listener->paused_ = node->isPaused();
    impl_->byNode[node].push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!impl_->registerListener(listener)) return;
    listener->sceneGraph_ = false;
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
    for (const auto& listener : impl_->listeners) all.push_back(listener.get());
    for (EventListener* listener : all) impl_->unregister(listener);
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    impl_->forNodes(node, recursive, [](EventListener* listener) { listener->paused_ = true; });
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    impl_->forNodes(node, recursive, [](EventListener* listener) { listener->paused_ = false; });
}

bool EventDispatcher::hasEventListenersForTarget(const Node* node) const { return impl_->byNode.count(node) > 0; }

size_t EventDispatcher::getListenerCount() const {
    size_t count = 0;
    for (const auto& listener : impl_->listeners) count += listener->registered_ ? 1 : 0;
    return count;
}

Touch* EventDispatcher::getTouch(int id) const {
    auto it = impl_->touches.find(id);
    return it == impl_->touches.end() ? nullptr : it->second.touch.get();
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, const Vec2& location) {
    if (!enabled_) return;
    Impl& impl = *impl_;
    ++impl.dispatching;
    // References into a std::map stay valid while handlers add other touches.
    Impl::TouchState& state = impl.touches[id];
    if (!state.touch) state.touch = Touch::create(id);
    RefPtr<Touch> touch = state.touch;
    switch (phase) {
        case TouchPhase::Began: {
            if (state.active) {
                log("EventDispatcher: touch %d began again before it ended; the first one is cancelled", id);
                impl.endTouch(id, state, true);
            }
            touch->begin(location);
            state.active = true;
            for (EventListener* listener : impl.order(EventListener::Type::TouchOneByOne)) {
                if (!Impl::isActive(listener)) continue;
                RefPtr<EventListener> keep(listener);
                auto* t = static_cast<EventListenerTouchOneByOne*>(listener);
                bool claimed = t->onTouchBegan(touch.get());
                if (!claimed || !listener->registered_) continue;
                state.claimers.emplace_back(listener);
                if (t->isSwallowTouches()) break;
            }
            break;
        }
        case TouchPhase::Moved: {
            if (!state.active) break;
            touch->moveTo(location);
            std::vector<RefPtr<EventListener>> claimers = state.claimers;
            for (const auto& listener : claimers) {
                if (!Impl::isActive(listener.get())) continue;
                auto* t = static_cast<EventListenerTouchOneByOne*>(listener.get());
                if (t->onTouchMoved) t->onTouchMoved(touch.get());
            }
            break;
        }
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            if (!state.active) break;
            touch->moveTo(location);
            impl.endTouch(id, state, phase == TouchPhase::Cancelled);
            break;
    }
    --impl.dispatching;
    impl.forgetOldTouches(id);
    impl.compactIfIdle();
}

void EventDispatcher::cancelAllTouches() {
    std::vector<std::pair<int, Vec2>> active;
    for (const auto& [id, state] : impl_->touches) {
        if (state.active) active.emplace_back(id, state.touch->getLocation());
    }
    for (const auto& [id, location] : active) dispatchTouch(TouchPhase::Cancelled, id, location);
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!enabled_) return;
    Impl& impl = *impl_;
    ++impl.dispatching;
    for (EventListener* listener : impl.order(EventListener::Type::Keyboard)) {
        if (!Impl::isActive(listener)) continue;
        RefPtr<EventListener> keep(listener);
        auto* k = static_cast<EventListenerKeyboard*>(listener);
        auto& callback = pressed ? k->onKeyPressed : k->onKeyReleased;
        if (callback) callback(key);
    }
    --impl.dispatching;
    impl.compactIfIdle();
}

}  // namespace engine
