/*
 * Builds and walks a tree of reference-counted nodes: a parent holds one reference to each child,
 * while the child's back pointer holds none. Position, scale and rotation setters only mark a
 * cached matrix as stale; it is rebuilt when next read, and visit() multiplies the matrices
 * together on the way down. Opacity and colour are pushed to the children as soon as they change.
 * Enter, exit and cleanup calls run down the tree over retained snapshots, because their callbacks
 * may change the child lists. Actions and timers live in the Director's managers under the node's
 * address, and running_ together with paused_ decides whether they may run.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/render/IdleTextures.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {

// A higher number means a later arrival, which settles the order of siblings with equal z. This
// counter and the next are plain integers, so nodes must not be changed from two threads at once.
uint64_t nextOrderOfArrival = 1;
// One counter serves all nodes, so no two changes get the same number. A stored revision that
// still matches means this node itself has not changed, but says nothing about its ancestors.
uint64_t nextTransformRevision = 1;

// A retained copy of a child list, for walks whose callbacks may change the list.
class ChildrenSnapshot {
public:
    explicit ChildrenSnapshot(const std::vector<Node*>& children) : nodes_(children) {
        // The references keep a node alive when a callback removes it in mid-walk. It may still
        // have left the parent by then, so the walks below test parent_ == this before each call.
        for (Node* node : nodes_) node->retain();
    }
    ~ChildrenSnapshot() {
        // This can be the last reference to a node that was removed during the walk, so the node
        // may be destroyed here, once the loop is over.
        for (Node* node : nodes_) node->release();
    }
    // A copy would hold the same pointers without having retained them, and both destructors would
    // then release them.
    ChildrenSnapshot(const ChildrenSnapshot&) = delete;
    ChildrenSnapshot& operator=(const ChildrenSnapshot&) = delete;
    auto begin() const { return nodes_.begin(); }
    auto end() const { return nodes_.end(); }

private:
    std::vector<Node*> nodes_;
};

// Whether `candidate` is `node` or one of its ancestors (making it a child of `node` would close a loop).
bool isSelfOrAncestor(const Node* candidate, const Node* node) {
    for (const Node* p = node; p; p = p->getParent()) {
        if (p == candidate) return true;
    }
    return false;
}

const char* nameForLog(const Node* node) { return node->getName().empty() ? "(unnamed)" : node->getName().c_str(); }

}  // namespace

Node::Node() = default;

Node* Node::create() {
    Node* node = new Node();
    return autoreleasedIfInit(node, node->init());
}

bool Node::init() { return true; }

Node::~Node() {
    // A node dies only when nothing holds it, so it is not running and has no parent.
    for (Node* child : children_) {
        // Somebody else may still hold the child, which then outlives this node, so its back
        // pointer is cleared first. Children get no onExit() or cleanup() from here.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    for (Component* component : components_) {
        component->onRemove();
        component->release();
    }
    components_.clear();
    // peekInstance() can give null, for instance for a node that dies after the Director, and then
    // there are no managers to leave.
    if (Director* director = Director::peekInstance()) {
        director->getActionManager().removeAllActionsFromTarget(this);
        director->getScheduler().forgetTarget(this);
        director->getEventDispatcher().removeEventListenersForTarget(this, false);
    }
}

// --- Transform -----------------------------------------------------------------------------

void Node::markTransformDirty() {
    transformDirty_ = true;
    // The two flags have different readers: updateNodeToParentTransform() clears transformDirty_,
    // visit() clears transformUpdated_. Reading the matrix between two frames therefore does not
    // hide the change from the next draw.
    transformUpdated_ = true;
    transformRevision_ = nextTransformRevision++;
}

void Node::markLinearDirty() {
    // Rotation, scale and skew alter a, b, c and d. Position and anchor alter only tx and ty, so
    // their setters skip this flag and a node that merely moves costs no trigonometry.
    linearDirty_ = true;
    markTransformDirty();
}

void Node::setPosition(const Vec2& position) {
    // Cleared before the equality test, so an explicit position ends the tie to the parent's size
    // even when it equals the current one.
    hasNormalizedPosition_ = false;
    if (position_ == position) return;
    position_ = position;
    markTransformDirty();
}

// Places the node at a fraction of the parent's content size: (0.5, 0.25) in a 400 x 200 parent
// gives (200, 50). Without a parent only the fraction is kept, and addChild() applies it later.
void Node::setNormalizedPosition(const Vec2& fraction) {
    normalizedPosition_ = fraction;
    if (parent_) {
        const Size& size = parent_->getContentSize();
        setPosition(Vec2{size.width * fraction.x, size.height * fraction.y});
    }
    // Must come after setPosition(), which resets this flag.
    hasNormalizedPosition_ = true;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchorPoint_ == anchor) return;
    anchorPoint_ = anchor;
    // Cached in points, and kept in step by this method and setContentSize(). For a 100 x 50 node
    // an anchor of (0.5, 0.5) becomes (50, 25).
    anchorPointInPoints_ = Vec2{contentSize_.width * anchor.x, contentSize_.height * anchor.y};
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const { return anchorPointInPoints_; }

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignoreAnchorPointForPosition_ == ignore) return;
    ignoreAnchorPointForPosition_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    if (contentSize_ == size) return;
    contentSize_ = size;
    anchorPointInPoints_ = Vec2{size.width * anchorPoint_.x, size.height * anchorPoint_.y};
    markTransformDirty();
    // Children placed by fraction depend on this size. Feeding each its own stored fraction
    // recomputes the position and leaves the flag set, while children with a plain position stay
    // put.
    for (Node* child : children_) {
        if (child->hasNormalizedPosition_) child->setNormalizedPosition(child->normalizedPosition_);
    }
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
    if (scaleX_ == scaleX && scaleY_ == scaleY) return;
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    markLinearDirty();
}

void Node::setSkewX(float degrees) {
    if (skewX_ == degrees) return;
    skewX_ = degrees;
    markLinearDirty();
}

void Node::setSkewY(float degrees) {
    if (skewY_ == degrees) return;
    skewY_ = degrees;
    markLinearDirty();
}

void Node::setRotation(float degrees) {
    if (rotation_ == degrees) return;
    rotation_ = degrees;
    markLinearDirty();
}

void Node::updateLinearPart() const {
    // Local point -> parent: translate(origin) * rotate * scale * skew * translate(-anchor).
    if (rotation_ != trigRotation_) {
        float radians = degreesToRadians(rotation_);
        cosRotation_ = std::cos(radians);
        sinRotation_ = std::sin(radians);
        trigRotation_ = rotation_;
    }
    // An unrotated node uses exact constants and does not read the cached pair.
    float cosR = 1, sinR = 0;
    if (rotation_ != 0) {
        cosR = cosRotation_;
        sinR = sinRotation_;
    }
    // Clockwise rotation with y up: (1, 0) turns to (cos, -sin).
    AffineTransform m{cosR * scaleX_, -sinR * scaleX_, sinR * scaleY_, cosR * scaleY_, 0, 0};
    // The skew is the right-hand factor, so it acts on a point before scale and rotation. With
    // skewX at 45 degrees the tangent is 1 and (0, 10) moves to (10, 10).
    if (skewX_ != 0 || skewY_ != 0) {
        if (skewX_ != trigSkewX_) {
            tanSkewX_ = std::tan(degreesToRadians(skewX_));
            trigSkewX_ = skewX_;
        }
        if (skewY_ != trigSkewY_) {
            tanSkewY_ = std::tan(degreesToRadians(skewY_));
            trigSkewY_ = skewY_;
        }
        AffineTransform skew{1, tanSkewY_, tanSkewX_, 1, 0, 0};
        m = m * skew;
    }
    // Only the linear part is stored. The translation depends on it as well as on the anchor, so
    // updateNodeToParentTransform() fills in tx and ty afterwards.
    transform_.a = m.a;
    transform_.b = m.b;
    transform_.c = m.c;
    transform_.d = m.d;
    linearDirty_ = false;
}

// Chooses tx and ty so that the anchor point lands on the origin computed here. With anchor (50,
// 25), position (200, 100) and scale 2, tx is 200 - 100 = 100 and ty is 100 - 50 = 50; the anchor
// then maps to (100 + 100, 50 + 50), which is the position again.
const AffineTransform& Node::updateNodeToParentTransform() const {
    if (linearDirty_) updateLinearPart();
    const Vec2& anchor = anchorPointInPoints_;
    // With the flag set, an unscaled and unrotated node has its corner (0, 0) at position_, yet
    // scale and rotation still work about the anchor.
    Vec2 origin = ignoreAnchorPointForPosition_ ? position_ + anchor : position_;
    transform_.tx = origin.x - (transform_.a * anchor.x + transform_.c * anchor.y);
    transform_.ty = origin.y - (transform_.b * anchor.x + transform_.d * anchor.y);
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor is multiplied in on the left, so the nearest parent acts on the point first
    // and the root last. A node without a parent gets just its own matrix.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // The anchor offset is in this node's own units, so it is subtracted after the conversion; the
    // reverse method adds it before converting. With the anchor at (50, 25), node point (60, 30)
    // becomes (10, 5).
    return convertToNodeSpace(worldPoint) - anchorPointInPoints_;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + anchorPointInPoints_);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2{};
}

Rect Node::getBoundingBox() const {
    // The result is in the parent's space and covers this node's own content size; children that
    // reach beyond it are not counted.
    return getNodeToParentTransform().apply(Rect{0, 0, contentSize_.width, contentSize_.height});
}

// --- Display -------------------------------------------------------------------------------

void Node::setVisible(bool visible) {
    // Only a change from hidden to visible counts. The old value is read before it is overwritten,
    // and the new one is stored before the reload, so code called there already sees the node as
    // visible.
    const bool shown = visible && !visible_;
    visible_ = visible;
    if (shown) reloadTexturesShownBy(*this);
}

void Node::setOpacity(uint8_t opacity) {
    // The requested value is kept apart from the displayed one, so the product can be worked out
    // afresh whenever the parent's changes, with no rounding loss piling up.
    realOpacity_ = opacity;
    refreshDisplayedOpacity();
}

void Node::setColor(const Color3B& color) {
    realColor_ = color;
    refreshDisplayedColor();
}

void Node::refreshDisplayedOpacity() {
    // 255 is the neutral factor, used when there is no parent or the parent does not cascade.
    updateDisplayedOpacity(parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255);
}

void Node::refreshDisplayedColor() {
    updateDisplayedColor(parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::WHITE);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is computed as int and cannot exceed 255 after the division: 128 under a parent
    // at 128 gives 16384 / 255 = 64, rounded down. A node with cascading off ends the walk, and
    // its children keep their values.
    displayedOpacity_ = static_cast<uint8_t>(realOpacity_ * parentOpacity / 255);
    if (cascadeOpacity_) {
        for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
    }
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Each channel is scaled like opacity, so white leaves it unchanged: 200 under 100 gives 20000
    // / 255 = 78.
    displayedColor_ = Color3B{static_cast<uint8_t>(realColor_.r * parentColor.r / 255),
                              static_cast<uint8_t>(realColor_.g * parentColor.g / 255),
                              static_cast<uint8_t>(realColor_.b * parentColor.b / 255)};
    if (cascadeColor_) {
        for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacity_ == enabled) return;
    cascadeOpacity_ = enabled;
    // Switching off hands the children the neutral factor; otherwise they would keep the last
    // dimming they were given. This node's own displayed value does not change.
    for (Node* child : children_) child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColor_ == enabled) return;
    cascadeColor_ = enabled;
    for (Node* child : children_) child->updateDisplayedColor(enabled ? displayedColor_ : Color3B::WHITE);
}

void Node::setLocalZOrder(int z) {
    if (localZOrder_ == z) return;
    localZOrder_ = z;
    if (parent_) {
        // A fresh number puts the node behind no sibling of its new z: it is drawn after those
        // already there. Without a parent only z is stored, since insertChild() gives a number on
        // adding.
        orderOfArrival_ = nextOrderOfArrival++;
        parent_->markChildrenOrderDirty();
    }
}

// The child lists are sorted by local z alone, so no order is marked stale here.
void Node::setGlobalZOrder(float z) { globalZOrder_ = z; }

// --- Children ------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->getLocalZOrder() : 0); }

// The tag and the name are given only to a child that can be added; the add itself logs a refusal.
void Node::addChild(Node* child, int localZOrder, int tag) {
    // Set before the add, so that an onEnter() run by the add can already read it. The name
    // overload does the same.
    if (child && !child->parent_) child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child && !child->parent_) child->setName(name);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        logTagged(LogLevel::Warning, "scene", "addChild: a null child is refused");
        return;
    }
    if (child->parent_) {
        logTagged(LogLevel::Warning, "scene",
                  "addChild: node '%s' already has a parent; refused (use moveToParent)", nameForLog(child));
        return;
    }
    if (isSelfOrAncestor(child, this)) {
        logTagged(LogLevel::Warning, "scene", "addChild: node '%s' cannot be added under itself; refused",
                  nameForLog(child));
        return;
    }
    // This reference belongs to children_. detachChild(), removeAllChildrenWithCleanup() or the
    // destructor gives it back.
    child->retain();
    insertChild(child, localZOrder);
    // These three steps need parent_, so they follow insertChild(), and they come before onEnter()
    // so that it finds the final position, opacity and colour.
    if (child->hasNormalizedPosition_) child->setNormalizedPosition(child->normalizedPosition_);
    child->refreshDisplayedOpacity();
    child->refreshDisplayedColor();
    if (running_ && !child->running_) {
        child->onEnter();
        // onEnter() may have moved the child to another parent, hence the second test. If this
        // node's own transition is still under way, its later onEnterTransitionDidFinish() reaches
        // the child instead.
        if (transitionFinished_ && child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int localZOrder) {
    // Neither retains nor checks anything; the caller has done both.
    children_.push_back(child);
    child->parent_ = this;
    // The child's own matrix is unchanged, but under a new parent its place in the world is not,
    // so the revision moves on.
    child->transformRevision_ = nextTransformRevision++;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival++;
    childrenOrderDirty_ = true;
}

void Node::moveToParent(Node* newParent, int localZOrder) {
    if (!newParent) {
        logTagged(LogLevel::Warning, "scene",
                  "moveToParent: node '%s' needs a parent to move to; refused", nameForLog(this));
        return;
    }
    if (isSelfOrAncestor(this, newParent)) {
        logTagged(LogLevel::Warning, "scene", "moveToParent: node '%s' cannot move under itself; refused",
                  nameForLog(this));
        return;
    }
    if (newParent == parent_) {
        // Under the same parent only the order changes, with no exit or enter calls.
        setLocalZOrder(localZOrder);
        return;
    }
    // Between leaving the old list and joining the new one, this may be the only reference that
    // keeps the node alive.
    retain();
    // Passing false skips cleanup(), so actions and timers survive the move: onExit() pauses them
    // and onEnter() under a running parent resumes them.
    if (parent_) parent_->removeChild(this, false);
    newParent->addChild(this, localZOrder);
    release();
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children only, in the order they were added and not in drawing order. With
    // duplicate tags the earliest added wins.
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    // The pointer is only compared with the list and not followed until it is found there, so a
    // node that is no child of this one is ignored.
    if (!child || std::find(children_.begin(), children_.end(), child) == children_.end()) return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // Keeps the child alive through the callbacks, which may drop the list's reference. They run
    // while parent_ is still set, so getScene() works inside them.
    child->retain();
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // Found after the callbacks above, which may have changed the list.
    auto it = std::find(children_.begin(), children_.end(), child);
    // When a callback has already removed the child, the list's reference is gone too and only the
    // one taken above is left to release.
    if (it != children_.end()) {
        children_.erase(it);
        // sortedChildren_ holds unretained pointers and still contains this child, so it has to be
        // rebuilt before its next use.
        childrenOrderDirty_ = true;
        child->parent_ = nullptr;
        child->transformRevision_ = nextTransformRevision++;
        child->refreshDisplayedOpacity();
        child->refreshDisplayedColor();
        child->release();
    }
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> leaving;
    // Emptying the list first means callbacks see no children, cannot remove one of these nodes a
    // second time through this parent, and may add new ones that stay.
    leaving.swap(children_);
    childrenOrderDirty_ = true;
    for (Node* child : leaving) {
        if (child->running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        child->transformRevision_ = nextTransformRevision++;
        child->refreshDisplayedOpacity();
        child->refreshDisplayedColor();
        child->release();
    }
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenOrderDirty_) return;
    sortedChildren_.assign(children_.begin(), children_.end());
    std::sort(sortedChildren_.begin(), sortedChildren_.end(), [](const Node* a, const Node* b) {
        // Arrival numbers are not shared between siblings, so the order is fully settled although
        // std::sort is not stable. The (z, arrival) pairs (0, 5), (-1, 9), (0, 3) come out as (-1,
        // 9), (0, 3), (0, 5).
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenOrderDirty_ = false;
}

const std::vector<Node*>& Node::getSortedChildren() const {
    sortChildrenIfNeeded();
    // Refers to the cache itself, which the next sort overwrites; a caller that changes children
    // while walking needs its own copy.
    return sortedChildren_;
}

// --- Life cycle ----------------------------------------------------------------------------

void Node::onEnter() {
    if (running_) return;
    transitionFinished_ = false;
    // Set before any callback, so a child added by one enters at once through addChild(). The
    // running_ test in the walk below then keeps it from entering twice.
    running_ = true;
    // A node paused by pause() stays so on entering; its actions and timers wait for resume().
    if (!paused_) {
        Director* director = Director::getInstance();
        director->getActionManager().resumeTarget(this);
        director->getScheduler().resumeTarget(this);
    }
    for (Component* component : components_) component->onEnter();
    ChildrenSnapshot children(children_);
    for (Node* child : children) {
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    // Set first, so a child added during this walk gets its own call from addChild().
    transitionFinished_ = true;
    ChildrenSnapshot children(children_);
    for (Node* child : children) {
        if (child->parent_ == this && child->running_) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    ChildrenSnapshot children(children_);
    for (Node* child : children) {
        if (child->parent_ == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    if (!running_) return;
    // Cleared before the callbacks, so a child they add to this node is not entered while it is
    // leaving.
    running_ = false;
    transitionFinished_ = false;
    if (Director* director = Director::peekInstance()) {
        // Paused and not removed, so that a later onEnter() can carry on where they stopped.
        director->getActionManager().pauseTarget(this);
        director->getScheduler().pauseTarget(this);
    }
    for (Component* component : components_) component->onExit();
    ChildrenSnapshot children(children_);
    for (Node* child : children) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
}

void Node::cleanup() {
    if (Director* director = Director::peekInstance()) {
        // Unlike onExit() this drops actions, timers and listeners for good, for this node and
        // then for the nodes below it.
        director->getActionManager().removeAllActionsFromTarget(this);
        director->getScheduler().unscheduleAllForTarget(this);
        director->getEventDispatcher().removeEventListenersForTarget(this, false);
    }
    for (Component* component : components_) component->onCleanup();
    ChildrenSnapshot children(children_);
    for (Node* child : children) {
        if (child->parent_ == this) child->cleanup();
    }
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->parent_) root = root->parent_;
    // Gives null when the topmost node is not a Scene, as in a detached subtree. A Scene without a
    // parent gives itself.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

// --- Actions -------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        logTagged(LogLevel::Warning, "scene", "runAction: a null action is refused (node '%s')", nameForLog(this));
        return nullptr;
    }
    // The last argument starts the action paused when the node is not running or is paused;
    // onEnter() or resume() then sets it going.
    Director::getInstance()->getActionManager().addAction(action, this, !running_ || paused_);
    return action;
}

void Node::stopAllActions() {
    if (Director* director = Director::peekInstance()) director->getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (!action) return;
    if (Director* director = Director::peekInstance()) director->getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (Director* director = Director::peekInstance()) director->getActionManager().removeActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    Director* director = Director::peekInstance();
    return director ? director->getActionManager().getActionByTag(tag, this) : nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    Director* director = Director::peekInstance();
    return director ? director->getActionManager().getNumberOfRunningActionsInTarget(this) : 0;
}

size_t Node::getNumberOfRunningActionsByTag(int tag) const {
    Director* director = Director::peekInstance();
    return director ? director->getActionManager().getNumberOfRunningActionsInTargetByTag(this, tag) : 0;
}

// --- Scheduling ----------------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    Scheduler& scheduler = Director::getInstance()->getScheduler();
    scheduler.scheduleUpdate(this, priority);
    // Without this a timer added before onEnter() would tick at once. The pause covers the whole
    // target, which is right because its other timers should be waiting too.
    if (!running_ || paused_) scheduler.pauseTarget(this);
}

void Node::unscheduleUpdate() {
    if (Director* director = Director::peekInstance()) director->getScheduler().unscheduleUpdate(this);
}

bool Node::isUpdateScheduled() const {
    Director* director = Director::peekInstance();
    return director && director->getScheduler().isUpdateScheduled(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, RepeatForever, 0, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Scheduler& scheduler = Director::getInstance()->getScheduler();
    scheduler.schedule(std::move(callback), this, interval, repeat, delay, key);
    if (!running_ || paused_) scheduler.pauseTarget(this);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // Goes through the five-argument overload, so a callback scheduled on a node that has not
    // entered waits as well.
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    if (Director* director = Director::peekInstance()) director->getScheduler().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    Director* director = Director::peekInstance();
    return director && director->getScheduler().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    if (Director* director = Director::peekInstance()) director->getScheduler().unscheduleAllForTarget(this);
}

void Node::pause() {
    // Remembered so that leaving and entering the tree again does not undo the pause. Children are
    // not paused by this call.
    paused_ = true;
    Director* director = Director::getInstance();
    director->getActionManager().pauseTarget(this);
    director->getScheduler().pauseTarget(this);
    director->getEventDispatcher().pauseEventListenersForTarget(this, false);
}

void Node::resume() {
    paused_ = false;
    Director* director = Director::getInstance();
    // Outside a running tree only the flag and the listeners change here; actions and timers start
    // when onEnter() finds paused_ false.
    if (running_) {
        director->getActionManager().resumeTarget(this);
        director->getScheduler().resumeTarget(this);
    }
    director->getEventDispatcher().resumeEventListenersForTarget(this, false);
}

// --- Components ----------------------------------------------------------------------------

void Node::addComponent(Component* component) {
    if (!component) {
        logTagged(LogLevel::Warning, "scene", "addComponent: a null component is refused");
        return;
    }
    if (component->getOwner()) {
        logTagged(LogLevel::Warning, "scene", "addComponent: the component already belongs to a node; refused");
        return;
    }
    component->retain();
    components_.push_back(component);
    component->onAdd(this);
    // A component added late catches up on the onEnter() call that the others had, and always
    // after onAdd().
    if (running_) component->onEnter();
}

void Node::removeComponent(Component* component) {
    auto it = std::find(components_.begin(), components_.end(), component);
    if (it == components_.end()) return;
    // Taken off the list before its callbacks, so they no longer find it among the components. The
    // release comes last because it may destroy the component.
    components_.erase(it);
    if (running_) component->onExit();
    component->onRemove();
    component->release();
}

// --- Drawing -------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    // Hides the whole subtree. transformUpdated_ is left as it is, so a move made while hidden is
    // still reported on the first visit after showing.
    if (!visible_) return;
    uint32_t flags = parentFlags;
    if (transformUpdated_) {
        // Passed on to the children too, whose world matrix changes with this one even when their
        // own has not.
        flags |= FlagTransformDirty;
        transformUpdated_ = false;
    }
    AffineTransform world = parentTransform * getNodeToParentTransform();
    // Both tests are needed: an empty sorted list may just mean that children were added and not
    // yet sorted in.
    if (sortedChildren_.empty() && !childrenOrderDirty_) {
        draw(renderer, world, flags);  // a leaf, as most nodes are
        return;
    }
    sortChildrenIfNeeded();
    // One index runs through both loops, so children below zero are drawn behind this node and the
    // rest in front. With z values -2, 0 and 3, the order is -2, the node itself, 0, 3.
    size_t i = 0;
    for (; i < sortedChildren_.size() && sortedChildren_[i]->localZOrder_ < 0; ++i) {
        sortedChildren_[i]->visit(renderer, world, flags);
    }
    draw(renderer, world, flags);
    for (; i < sortedChildren_.size(); ++i) sortedChildren_[i]->visit(renderer, world, flags);
}

void Node::draw(Renderer&, const AffineTransform&, uint32_t) {}

void Node::forEachHeldTexture(const std::function<void(Texture2D*)>&) const {}

}  // namespace engine
