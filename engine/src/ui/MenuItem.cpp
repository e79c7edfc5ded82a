/*
 * Keeps a callback and two state flags on a menu node, and lets the sprite variant turn those
 * flags into a choice of child image. Selecting, deselecting or enabling sets the flag in the base
 * class first; the variant then works out again which child is visible. The variant built from
 * picture names makes the sprites and passes them to the same initialiser, so the image rules live
 * in one place.
 */
#include "engine/ui/MenuItem.h"

#include "engine/render/Sprite.h"
#include "ui/WidgetSupport.h"

namespace engine {

// --- MenuItem ------------------------------------------------------------------------------------

MenuItem::MenuItem() = default;

MenuItem* MenuItem::create(const MenuCallback& callback) {
    auto* item = new MenuItem();
    // A failed item has not reached the autorelease pool yet, so it is deleted directly.
    if (!item->init()) {
        delete item;
        return nullptr;
    }
    item->callback_ = callback;
    item->autorelease();
    return item;
}

bool MenuItem::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2{0.5f, 0.5f});
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove the item (and its menu): keep it alive while it runs.
    RefPtr<MenuItem> keep(this);
    // Running a local copy keeps the function object intact if callback_ is replaced during the
    // call.
    MenuCallback callback = callback_;
    callback(this);
}

void MenuItem::selected() { selected_ = true; }
void MenuItem::unselected() { selected_ = false; }

void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

// --- MenuItemSprite ------------------------------------------------------------------------------

MenuItemSprite::MenuItemSprite() = default;

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback) {
    auto* item = new MenuItemSprite();
    if (!item->initWithImages(normal, selected, disabled, callback)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback) {
    if (!MenuItem::init()) return false;
    callback_ = callback;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    // The normal image goes in first, so a repeated node stays there: passing A, A, null leaves A
    // as normal and no selected image.
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(WeakRef<Node>& slot, Node* image) {
    Node* old = slot.get();
    if (image == old) return;
    // One node cannot be two of the images: a repeat means "none of its own".
    if (image && (image == getNormalImage() || image == getSelectedImage() || image == getDisabledImage())) {
        image = nullptr;
    }
    // The slot is a weak reference, so the old image may already be gone or have moved to another
    // parent; it is removed only while it is still a child of this item.
    if (old && old->getParent() == this) removeChild(old, true);
    slot.reset();
    if (image) {
        if (image->getParent()) image->removeFromParentAndCleanup(false);
        image->setAnchorPoint(Vec2{0, 0});
        image->setPosition(Vec2{0, 0});
        addChild(image, 0);
        slot = image;
    }
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normalImage_, image);
    Node* normal = getNormalImage();
    // The slot is read again because replaceImage may have dropped the argument as a repeat.
    // Without a normal image the size falls back to the default.
    setContentSize(normal ? normal->getContentSize() : Size{});
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(selectedImage_, image); }
void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(disabledImage_, image); }

void MenuItemSprite::updateImagesVisibility() {
    Node* normal = getNormalImage();
    Node* selected = getSelectedImage();
    Node* disabled = getDisabledImage();
    // Normal stands in for a state that has no image of its own. A disabled item that is also
    // selected shows the disabled image, since the selected case requires enabled_.
    Node* shown = normal;
    if (!enabled_ && disabled) shown = disabled;
    if (enabled_ && selected_ && selected) shown = selected;
    for (Node* image : {normal, selected, disabled}) {
        if (image) image->setVisible(image == shown);
    }
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// --- MenuItemImage -------------------------------------------------------------------------------

Node* MenuItemImage::makeImage(const std::string& name) {
    // An empty name means no image for that state; it must not reach spriteForName, which would
    // try to make a sprite from it.
    return name.empty() ? nullptr : spriteForName(name);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const MenuCallback& callback) {
    auto* item = new MenuItemImage();
    if (!item->initWithImages(makeImage(normal), makeImage(selected), makeImage(disabled), callback)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

}  // namespace engine
