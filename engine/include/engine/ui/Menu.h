#pragma once
// A container of menu items that turns touches into item callbacks.
//
// Placement: like a layer, a menu covers the canvas and ignores its anchor; by default it sits
// at the canvas centre, so an item at (0, 0) shows at the centre of the canvas, and a menu moved
// to P shows its items around P (set the position to (0, 0) to place items in canvas points).
// alignItemsHorizontally / Vertically lay the items out in a row or column centred on (0, 0).
//
// Touches: the menu holds a one-by-one touch listener bound to itself (scene-graph priority, so
// it is asked in drawing order, before the layers behind it) that swallows the touches it claims.
//   began      on a visible, enabled item (with a non-empty box; the topmost one when items
//              overlap): claimed, the item is selected (shows its selected image); elsewhere the
//              touch is not claimed and goes on to other listeners
//   moved      leaving the item unselects it, coming back selects it again
//   ended      on the item: unselected, then its callback runs once; elsewhere: unselected only
//   cancelled  unselected, no callback
// The menu takes no touch while it or any of its ancestors is hidden, while it is disabled
// (setEnabled(false)), or while another finger holds one of its items. Hit areas are the items'
// bounding boxes in the menu's space.

#include <initializer_list>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/ui/MenuItem.h"

namespace engine {

class EventListenerTouchOneByOne;
class Touch;

class Menu : public Layer {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithItem(MenuItem* item);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);

    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    void addItem(MenuItem* item) { addChild(item); }

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Side by side (centred on x = 0 and y = 0), with a gap between neighbours.
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(defaultPadding); }
    void alignItemsHorizontallyWithPadding(float padding);
    // Top to bottom (centred on x = 0 and y = 0), with a gap between neighbours.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(defaultPadding); }
    void alignItemsVerticallyWithPadding(float padding);

    // The item a finger holds, or null.
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }
    EventListenerTouchOneByOne* getTouchListener() const { return listener_.get(); }

    void onEnter() override;
    void onExit() override;

    static constexpr float defaultPadding = 5;

protected:
    Menu();
    ~Menu() override;

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    // The topmost visible, enabled item under the touch, or null.
    MenuItem* itemForTouch(const Touch* touch) const;
    bool touchIsOn(const Touch* touch, const MenuItem* item) const;
    void registerListener();

    RefPtr<EventListenerTouchOneByOne> listener_;
    WeakRef<MenuItem> selectedItem_;
    int trackedTouch_ = -1;
    bool tracking_ = false;
    bool enabled_ = true;
};

}  // namespace engine
