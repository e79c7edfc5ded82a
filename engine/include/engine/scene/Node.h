#pragma once
// The scene graph's node: a transform (position of the anchor in the parent's space, anchor point,
// content size, scale, skew, rotation), display state (visible, opacity, colour, cascading on
// request), z-order, tag and name, children, life cycle, actions, timers and per-frame update.
//
// Coordinates: canvas points, origin bottom left, y up. Rotation in degrees, positive clockwise on
// screen. Skew in degrees: a positive x-skew moves the top to the right (x' = x + tan(skewX) * y).
// Children sit relative to the bottom-left corner of the parent's content box.
//
// Children are kept in insertion order (`getChildren()`); they are drawn sorted by local z-order,
// ties in insertion order; negative z draws before the parent. Mutating children from inside an
// action, a timer, a touch or a contact callback is safe.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Component;
class Director;
class PhysicsBody;
class Renderer;
class Scene;
class Texture2D;
class Touch;

class Node : public Ref {
public:
    static constexpr int InvalidTag = -1;
    // Bits of visit()'s flags: the node's transform changed since the previous visit (its own or an
    // ancestor's), so cached world-space data must be refreshed.
    static constexpr uint32_t FlagTransformDirty = 1u;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- Transform -------------------------------------------------------------------------
    const Vec2& getPosition() const { return position_; }
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    // Position as a fraction of the parent's content size (applied when set, and again when the
    // node is added to a parent).
    void setNormalizedPosition(const Vec2& fraction);

    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    virtual void setAnchorPoint(const Vec2& anchor);
    Vec2 getAnchorPointInPoints() const;
    // Layers and scenes ignore their anchor for positioning: their position is their bottom-left.
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }
    void setIgnoreAnchorPointForPosition(bool ignore);

    const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& size);

    // getScale() returns scaleX (use the X/Y getters when they differ).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX) { setScale(scaleX, scaleY_); }
    void setScaleY(float scaleY) { setScale(scaleX_, scaleY); }

    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);

    float getRotation() const { return rotation_; }
    virtual void setRotation(float degrees);

    // A number that changes whenever the local transform changes or the node moves to another
    // parent, larger than any such number given before (anywhere). The largest among a node and its
    // ancestors is unchanged for as long as its node-to-world transform is.
    uint64_t getTransformRevision() const { return transformRevision_; }

    // Local space -> parent space, and the inverse.
    const AffineTransform& getNodeToParentTransform() const {
        return transformDirty_ ? updateNodeToParentTransform() : transform_;
    }
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, measured from the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;

    // The content box under the node-to-parent transform, in the parent's space.
    virtual Rect getBoundingBox() const;

    // --- Display ---------------------------------------------------------------------------
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible);

    uint8_t getOpacity() const { return realOpacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setOpacity(uint8_t opacity);
    const Color3B& getColor() const { return realColor_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    virtual void setColor(const Color3B& color);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool enabled);
    // Called by the parent when its displayed values change; subclasses refresh their look here.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    int getLocalZOrder() const { return localZOrder_; }
    // A node whose z-order changes counts as the newest among its new equals.
    virtual void setLocalZOrder(int z);
    float getGlobalZOrder() const { return globalZOrder_; }
    virtual void setGlobalZOrder(float z);
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

    // --- Children --------------------------------------------------------------------------
    // Adding a node that already has a parent is refused with a log line (use moveToParent).
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // Moves this node under a new parent keeping its actions, timers, update and listeners (no
    // clean-up; the node exits its old place and enters the new one if that one is running).
    void moveToParent(Node* newParent, int localZOrder);
    void moveToParent(Node* newParent) { moveToParent(newParent, localZOrder_); }

    Node* getParent() const { return parent_; }
    // Insertion order.
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;

    // "Clean-up" stops the node's actions, timers, update and listeners, recursively.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    // Children sorted for drawing (local z, then arrival). Valid until the children change.
    const std::vector<Node*>& getSortedChildren() const;

    // --- Life cycle ------------------------------------------------------------------------
    // A node is running between onEnter and onExit: only then do its actions, timers, update and
    // listeners run. Overrides must call the base.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops actions, timers, update and listeners of this node and its children.
    virtual void cleanup();
    // The scene this node is in, or null.
    Scene* getScene() const;

    // --- Actions ---------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    // Stops every action with this tag on the node.
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag) { stopActionByTag(tag); }
    // The first running action with this tag, or null.
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    size_t getNumberOfRunningActionsByTag(int tag) const;

    // --- Scheduling ------------------------------------------------------------------------
    // Per-frame update(dt), ordered by priority then registration.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    bool isUpdateScheduled() const;
    virtual void update(float dt);

    // Timers by key. interval 0 = every frame; repeat = extra runs after the first (RepeatForever
    // for none); delay before the first run.
    static constexpr unsigned RepeatForever = 0xffffffffu;
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Pauses / resumes this node's actions, timers, update and listeners.
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return paused_; }

    // --- Physics ---------------------------------------------------------------------------
    // Defined by the physics module. The node retains its body. (The node's destructor releases
    // only its components: a body that is not one of them must be released by the physics module.)
    void setPhysicsBody(PhysicsBody* body);
    PhysicsBody* getPhysicsBody() const { return physicsBody_; }

    // --- Components ------------------------------------------------------------------------
    // Extensions told of the node's life cycle (the physics body is one).
    void addComponent(Component* component);
    void removeComponent(Component* component);
    const std::vector<Component*>& getComponents() const { return components_; }

    // --- Drawing ---------------------------------------------------------------------------
    // Visits the subtree: children with negative z, this node's draw, the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags);
    // Queues this node's own drawing with its world transform. The base draws nothing.
    virtual void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags);
    // Calls `visit` once for each hold this node itself (not its children) has on a texture:
    // what the idle-texture sweep counts against a texture's holders (see IdleTextures.h). The base
    // holds none.
    virtual void forEachHeldTexture(const std::function<void(Texture2D*)>& visit) const;

    // Arbitrary user value.
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }

protected:
    Node();
    void markTransformDirty();
    // Rotation, scale or skew changed.
    void markLinearDirty();
    void updateLinearPart() const;
    const AffineTransform& updateNodeToParentTransform() const;
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, bool cleanup);
    void markChildrenOrderDirty() { childrenOrderDirty_ = true; }
    void sortChildrenIfNeeded() const;
    void refreshDisplayedOpacity();
    void refreshDisplayedColor();

    // What every visit and every move reads comes first, within the object's first cache lines: a
    // frame walks thousands of nodes.
    // The node-to-parent transform. Its rotation, scale and skew part (a, b, c, d) is kept until
    // one of those changes (linearDirty_); a move or a new anchor only recomputes tx and ty.
    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;
    mutable bool linearDirty_ = true;
    // The local transform changed since the last visit (becomes FlagTransformDirty).
    mutable bool transformUpdated_ = true;
    mutable bool childrenOrderDirty_ = false;
    bool visible_ = true;
    bool ignoreAnchorPointForPosition_ = false;
    bool hasNormalizedPosition_ = false;
    uint8_t realOpacity_ = 255, displayedOpacity_ = 255;
    Color3B realColor_, displayedColor_;
    int localZOrder_ = 0;
    float globalZOrder_ = 0;
    mutable std::vector<Node*> sortedChildren_;
    Vec2 position_;
    Vec2 anchorPointInPoints_;
    uint64_t transformRevision_ = 0;

    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float skewX_ = 0, skewY_ = 0;
    float rotation_ = 0;
    // The sines, cosines and tangents behind the linear part, for the angles they were taken of.
    mutable float trigRotation_ = 0, cosRotation_ = 1, sinRotation_ = 0;
    mutable float trigSkewX_ = 0, tanSkewX_ = 0, trigSkewY_ = 0, tanSkewY_ = 0;

    bool cascadeOpacity_ = false, cascadeColor_ = false;
    bool running_ = false;
    bool paused_ = false;
    // Whether the enter transition of the scene this node entered has finished.
    bool transitionFinished_ = false;

    uint64_t orderOfArrival_ = 0;
    int tag_ = InvalidTag;
    std::string name_;

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    Vec2 normalizedPosition_;

    PhysicsBody* physicsBody_ = nullptr;
    std::vector<Component*> components_;
    void* userData_ = nullptr;

    friend class Director;
    friend class PhysicsBody;  // clears physicsBody_ when the body component is removed
};

// Something attached to a node and told of its life cycle. The node retains its components.
class Component : public Ref {
public:
    Node* getOwner() const { return owner_; }
    virtual void onAdd(Node* owner) { owner_ = owner; }
    virtual void onRemove() { owner_ = nullptr; }
    virtual void onEnter() {}
    virtual void onExit() {}
    virtual void onCleanup() {}

protected:
    Component() = default;
    Node* owner_ = nullptr;
};

// Helper for `create` functions: constructs, initialises, autoreleases; null if init fails.
template <class T, class... Args>
T* createAndInit(Args&&... args) {
    T* object = new T();
    if (object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine
