/*
 * Holds menu items as children and turns one finger at a time into a press on one of them. A touch
 * that begins on an item is claimed, moving off and back toggles the item's selected state, and a
 * release over it activates it. tracking_, trackedTouch_ and selectedItem_ describe that press and
 * are cleared together when it ends, is cancelled or the menu leaves the scene. The listener is
 * made during initialisation and registered again on entering if it was dropped.
 */
#include "engine/ui/Menu.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "ui/WidgetSupport.h"

namespace engine {

Menu::Menu() = default;

// The handlers capture a plain this, which would dangle if the listener outlived the menu.
Menu::~Menu() {
    if (listener_) {
        // The node's destruction unregisters the listener; make sure it can never call back here.
        listener_->onTouchBegan = [](Touch*) { return false; };
        listener_->onTouchMoved = nullptr;
        listener_->onTouchEnded = nullptr;
        listener_->onTouchCancelled = nullptr;
    }
}

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithArray(std::vector<MenuItem*>(items)); }

Menu* Menu::createWithItem(MenuItem* item) { return createWithArray(std::vector<MenuItem*>{item}); }

// The menu joins the autorelease pool only after it is set up, so a failed one can be deleted
// directly.
Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (!menu->initWithArray(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    const Size& canvas = Director::getInstance()->getWinSize();
    // With the menu at the middle of the canvas, an item at (0, 0) sits in the centre, which the
    // align methods build on.
    setPosition(Vec2{canvas.width * 0.5f, canvas.height * 0.5f});
    for (MenuItem* item : items) {
        // Null items are skipped, so a list with a failed item still gives a menu.
        if (item) addChild(item);
    }
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch) { return onTouchBegan(touch); };
    listener_->onTouchMoved = [this](Touch* touch) { onTouchMoved(touch); };
    listener_->onTouchEnded = [this](Touch* touch) { onTouchEnded(touch); };
    listener_->onTouchCancelled = [this](Touch* touch) { onTouchCancelled(touch); };
    registerListener();
    return true;
}

// Called from both initialisation and onEnter(); the check keeps the listener from being added
// twice.
void Menu::registerListener() {
    if (listener_ && !listener_->isRegistered()) {
        Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_.get(), this);
    }
}

void Menu::onEnter() {
    Layer::onEnter();
    // A clean-up (removal with clean-up) drops the listener; a menu added again takes touches again.
    registerListener();
}

void Menu::onExit() {
    // Drops a press in progress without activating its item. If tracking_ stayed true,
    // onTouchBegan() would refuse new touches when the menu is shown again.
    if (tracking_) {
        if (MenuItem* item = selectedItem_.get()) item->unselected();
        selectedItem_.reset();
        tracking_ = false;
        trackedTouch_ = -1;
    }
    Layer::onExit();
}

// --- Layout --------------------------------------------------------------------------------------

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Starting at -padding cancels the one padding too many: widths 40 and 60 with padding 10 give
    // -10 + 50 + 70 = 110. Hidden children take up room too.
    float width = -padding;
    for (Node* child : getChildren()) width += child->getBoundingBox().size.width + padding;
    float x = -width * 0.5f;
    for (Node* child : getChildren()) {
        float w = child->getBoundingBox().size.width;
        // x is the child's left edge, and the anchor share of its width leads to its position. In
        // the example x starts at -55, so centred anchors land at -35 and 25, and the row ends at
        // 55.
        child->setPosition(Vec2{x + w * child->getAnchorPoint().x, 0});
        x += w + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    float height = -padding;
    for (Node* child : getChildren()) height += child->getBoundingBox().size.height + padding;
    // Starts at the top edge and works down, as y grows upwards. Heights 20 and 30 with padding 10
    // total 60, so y starts at 30.
    float y = height * 0.5f;
    for (Node* child : getChildren()) {
        float h = child->getBoundingBox().size.height;
        // 1 - anchor.y is the part of the child above its anchor. In the example, centred anchors
        // land at 20 and -15.
        child->setPosition(Vec2{0, y - h * (1 - child->getAnchorPoint().y)});
        y -= h + padding;
    }
}

// --- Touches -------------------------------------------------------------------------------------

bool Menu::touchIsOn(const Touch* touch, const MenuItem* item) const {
    Rect area = item->rect();
    // An item without area cannot be hit, even by a touch exactly on its corner.
    if (area.size.width <= 0 || area.size.height <= 0) return false;
    return area.containsPoint(convertToNodeSpace(touch->getLocation()));
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    const std::vector<Node*>& children = getSortedChildren();
    // Goes backwards through the sorted children, so where items overlap the last one is tried
    // first. Hidden and disabled items are passed over and don't block one beneath them.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (touchIsOn(touch, item)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // One press at a time: a second finger is refused until the first is done.
    if (tracking_ || !enabled_ || !isShownWithAncestors(*this)) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    tracking_ = true;
    trackedTouch_ = touch->getId();
    selectedItem_ = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!tracking_ || touch->getId() != trackedTouch_) return;
    MenuItem* item = selectedItem_.get();
    // The item can be gone while its touch goes on; the press then stays tracked until the touch
    // ends.
    if (!item) return;
    bool on = touchIsOn(touch, item);
    // Comparing with isSelected() calls the item just when the finger crosses its edge, not on
    // each move.
    if (on && !item->isSelected()) item->selected();
    if (!on && item->isSelected()) item->unselected();
}

void Menu::onTouchEnded(Touch* touch) {
    if (!tracking_ || touch->getId() != trackedTouch_) return;
    // The callback may remove this menu: keep it alive until the handler returns.
    RefPtr<Menu> keep(this);
    RefPtr<MenuItem> item(selectedItem_.get());
    // Cleared before activate(), so a callback that removes the menu makes onExit() find no press
    // to undo.
    tracking_ = false;
    trackedTouch_ = -1;
    selectedItem_.reset();
    if (!item) return;
    // Tested before unselected(), which could change the item's area.
    bool on = touchIsOn(touch, item.get());
    item->unselected();
    if (on) item->activate();
}

// Ends the press like a release, but the item is not activated.
void Menu::onTouchCancelled(Touch* touch) {
    if (!tracking_ || touch->getId() != trackedTouch_) return;
    tracking_ = false;
    trackedTouch_ = -1;
    if (MenuItem* item = selectedItem_.get()) item->unselected();
    selectedItem_.reset();
}

}  // namespace engine
