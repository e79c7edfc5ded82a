#pragma once
// Items of a Menu: a node with a callback, run when a touch that began on the item is released
// on it.
//
// MenuItem is the base: enabled flag, selected state (while a finger is on it), callback. Its
// anchor is (0.5, 0.5) and its hit area is its bounding box in the menu's space.
//
// MenuItemSprite shows one of three image nodes (any node: a sprite, an empty sprite with a
// content size, an invisible colour layer): the normal one, the selected one while pressed, the
// disabled one while disabled. A missing selected or disabled image shows the normal one instead,
// so an item made from a single image uses it for every state. The images are the item's
// children, placed at its bottom-left corner (anchor (0, 0) for nodes that honour anchors); the
// item's content size is the normal image's. Colour and opacity cascade to the images, so an item
// can be tinted or faded as a whole.
//
// MenuItemImage builds the sprites from names: each name is a frame of the SpriteFrameCache when
// one by that name is loaded, otherwise an image file (an empty name means no image).

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

using MenuCallback = std::function<void(Ref* sender)>;

class MenuItem : public Node {
public:
    static MenuItem* create(const MenuCallback& callback = nullptr);
    bool init() override;

    // Runs the callback with this item as the sender (only while enabled).
    virtual void activate();
    // A finger went down on the item / left it or was lifted.
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    void setCallback(const MenuCallback& callback) { callback_ = callback; }
    const MenuCallback& getCallback() const { return callback_; }

    // The area a touch must fall in, in the parent's (the menu's) space: the bounding box.
    virtual Rect rect() const { return getBoundingBox(); }

protected:
    MenuItem();
    bool selected_ = false;
    bool enabled_ = true;
    MenuCallback callback_;
};

class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected = nullptr, Node* disabled = nullptr,
                                  const MenuCallback& callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, const MenuCallback& callback) {
        return create(normal, selected, nullptr, callback);
    }
    bool initWithImages(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback);

    // Replacing an image removes the old one; the content size follows the normal image.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    // Null once an image has been destroyed (removed by other code).
    Node* getNormalImage() const { return normalImage_.get(); }
    Node* getSelectedImage() const { return selectedImage_.get(); }
    Node* getDisabledImage() const { return disabledImage_.get(); }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite();
    void replaceImage(WeakRef<Node>& slot, Node* image);
    void updateImagesVisibility();

    // Children of the item, but other code may remove them: held weakly.
    WeakRef<Node> normalImage_;
    WeakRef<Node> selectedImage_;
    WeakRef<Node> disabledImage_;
};

class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected = {},
                                 const std::string& disabled = {}, const MenuCallback& callback = nullptr);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const MenuCallback& callback) {
        return create(normal, selected, {}, callback);
    }

    void setNormalImageName(const std::string& name) { setNormalImage(makeImage(name)); }
    void setSelectedImageName(const std::string& name) { setSelectedImage(makeImage(name)); }
    void setDisabledImageName(const std::string& name) { setDisabledImage(makeImage(name)); }

    // A sprite for a frame name or an image file; null for an empty name.
    static Node* makeImage(const std::string& name);

protected:
    MenuItemImage() = default;
};

}  // namespace engine
