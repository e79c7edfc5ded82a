#pragma once
// Base of event listeners. A listener is registered with the EventDispatcher either against a node
// ("scene-graph priority": it takes the node's place in the drawing order, and it is active only
// while the node is running and not paused) or with a fixed priority. The dispatcher retains its
// listeners; a node's clean-up and destruction remove the listeners bound to it.

#include "engine/base/Ref.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard };

    Type getType() const { return type_; }

    // A disabled listener is skipped (it stays registered).
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    // Paused with its node (Node::pause, EventDispatcher::pauseEventListenersForTarget).
    bool isPaused() const { return paused_; }
    bool isRegistered() const { return registered_; }

    // The node of a scene-graph listener (null for fixed-priority ones and once removed).
    Node* getSceneGraphNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    bool isSceneGraphListener() const { return sceneGraph_; }

    // Whether the listener has what it needs to be registered (a touch listener needs a began).
    virtual bool checkAvailable() const = 0;

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool paused_ = false;
    bool registered_ = false;
    bool sceneGraph_ = false;
    bool inList_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    unsigned long long order_ = 0;
};

}  // namespace engine
