// Menus driven by touches through the headless director: a release on the item that was pressed
// calls back once, anything else does not; the pressed look; hidden menus, hidden ancestors and
// disabled items let touches through to what lies behind; layout and overlapping items; a
// callback that removes its own menu.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "support/CapturedLog.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// An invisible picture of a given size (an empty sprite), like the game's touch spots.
Sprite* picture(float width, float height) {
    // An empty sprite has no picture to take a size from, so the size is set by hand. The item
    // takes over this size, and with it the area in which it can be hit.
    Sprite* sprite = Sprite::create();
    sprite->setContentSize(Size{width, height});
    return sprite;
}

// Each test drives touches and then reads the counters. menu_ and item_ name only the latest menu
// made by addItem and hold no reference of their own, so they must not be used once that menu has
// left the tree and a frame has passed.
class MenuTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        scene_ = runScene();
        layer_ = Layer::create();
        scene_->addChild(layer_);
        // What lies behind the menu: the layer's own listener counts the touches it is offered.
        auto* behind = EventListenerTouchOneByOne::create();
        // Returning false leaves the touch unclaimed, so this listener counts each press that gets
        // past the menu without holding on to it.
        behind->onTouchBegan = [this](Touch*) {
            ++behindBegan_;
            return false;
        };
        // The listener ranks by its node's place in the scene graph. A menu added to layer_ is
        // drawn in front of it and is asked first, so behindBegan_ grows only when the menu has
        // let the press go by.
        director()->getEventDispatcher().addEventListenerWithSceneGraphPriority(behind, layer_);
    }
    // A 100x50 item at the canvas centre (960, 540) in a menu of its own on the layer.
    MenuItemSprite* addItem(Node* selected = nullptr, Node* disabled = nullptr) {
        // The images go to the item, which shows one of them at a time. Leaving out selected or
        // disabled gives an item with the normal image alone.
        item_ = MenuItemSprite::create(picture(100, 50), selected, disabled, [this](Ref* sender) {
            ++calls_;
            sender_ = sender;
        });
        // The item is given no position and so sits at the menu's origin, which is the canvas
        // centre. Its box therefore runs from 910 to 1010 across and from 515 to 565 up.
        menu_ = Menu::createWithItem(item_);
        layer_->addChild(menu_);
        return item_;
    }
    // The engine goes down first, then the shared texture cache is emptied, so that what one test
    // loaded, placeholders included, is not found by the next.
    void TearDown() override {
        EngineTest::TearDown();
        TextureCache::resetShared();
    }

public:  // the case tables reach in through a plain reference
    // Being a member, it is already capturing when SetUp runs, so a test that counts log lines
    // sees those of the whole set-up as well.
    testsupport::CapturedLog log_;
    Scene* scene_ = nullptr;
    Layer* layer_ = nullptr;
    Menu* menu_ = nullptr;
    MenuItemSprite* item_ = nullptr;
    int calls_ = 0;
    int behindBegan_ = 0;
    Ref* sender_ = nullptr;
};

// Measured against the box of 910..1010 by 515..565: nearEdge lies 5 inside the right and the top
// edge, offItem lies 35 above the top, and farAway is clear of everything.
const Vec2 onItem{960, 540}, nearEdge{1005, 560}, offItem{960, 600}, farAway{100, 100};

TEST_F(MenuTest, OnlyAReleaseOnThePressedItemCallsBack) {
    struct Step {
        TouchPhase phase;
        Vec2 at;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int calls;
    };
    // What counts is where the touch began and where it ended. Sliding off only suspends the
    // press, and coming back restores it. A touch that began outside was never claimed, so its
    // release on the item means nothing, and a cancel ends the press without a call even on the
    // item.
    const Case cases[] = {
        {"tap", {{TouchPhase::Began, onItem}, {TouchPhase::Ended, onItem}}, 1},
        {"tap near the edge", {{TouchPhase::Began, nearEdge}, {TouchPhase::Ended, nearEdge}}, 1},
        {"slide off and release outside",
         {{TouchPhase::Began, onItem}, {TouchPhase::Moved, offItem}, {TouchPhase::Ended, offItem}}, 0},
        {"slide off and back",
         {{TouchPhase::Began, onItem}, {TouchPhase::Moved, offItem}, {TouchPhase::Moved, onItem},
          {TouchPhase::Ended, onItem}},
         1},
        {"began outside, released on it", {{TouchPhase::Began, offItem}, {TouchPhase::Ended, onItem}}, 0},
        {"cancelled", {{TouchPhase::Began, onItem}, {TouchPhase::Cancelled, onItem}}, 0},
    };
    // One menu serves all the cases, so a press left over from one case would spoil the next. The
    // checks at the end of the loop rule that out.
    addItem();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls_ = 0;
        sender_ = nullptr;
        // Phases are dispatched one by one under the same touch id, 0, which lets a case hold any
        // sequence, a cancel included.
        for (const Step& step : c.steps) director()->getEventDispatcher().dispatchTouch(step.phase, 0, step.at);
        EXPECT_EQ(calls_, c.calls);
        // Where no call is expected, sender_ is still null from the reset above, so there is
        // nothing to compare.
        if (c.calls) {
            EXPECT_EQ(sender_, item_);
        }
        // The item's flag and the menu's pointer are separate records of the press, and both have
        // to be cleared however the touch ended.
        EXPECT_FALSE(item_->isSelected());
        EXPECT_EQ(menu_->getSelectedItem(), nullptr);
    }
}

TEST_F(MenuTest, AClaimedTouchIsSwallowedAndOthersPassBehind) {
    addItem();
    tap(onItem);
    EXPECT_EQ(calls_, 1);
    EXPECT_EQ(behindBegan_, 0) << "the menu swallows what it claims";
    tap(farAway);
    EXPECT_EQ(behindBegan_, 1) << "a touch off every item goes on";
}

// With a selected image given, just one of the two pictures may be visible at any moment. The test
// follows both through press, slide off, slide back and release.
TEST_F(MenuTest, TheSelectedImageShowsWhilePressed) {
    Sprite* selected = picture(100, 50);
    addItem(selected);
    Node* normal = item_->getNormalImage();
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(selected->isVisible());

    touchBegan(onItem);
    EXPECT_TRUE(item_->isSelected());
    EXPECT_TRUE(selected->isVisible());
    EXPECT_FALSE(normal->isVisible());
    // The finger is still down here. Only the look goes back to normal; the menu keeps the touch,
    // which is why the next move can press the item again.
    touchMoved(offItem);
    EXPECT_FALSE(selected->isVisible());
    EXPECT_TRUE(normal->isVisible());
    touchMoved(onItem);
    EXPECT_TRUE(selected->isVisible());
    touchEnded(onItem);
    EXPECT_FALSE(selected->isVisible());
    EXPECT_TRUE(normal->isVisible());
    EXPECT_EQ(calls_, 1);
}

// An image is a child of the item, so other code can take it away. The item has to notice this
// rather than keep a pointer to a node that is gone.
TEST_F(MenuTest, AnImageOtherCodeRemovedIsForgotten) {
    Sprite* selected = picture(100, 50);
    addItem(selected);
    item_->getNormalImage()->removeFromParent();
    stepFrames(1);  // the frame's pool lets the removed image go
    EXPECT_EQ(item_->getNormalImage(), nullptr);

    // The press now has no normal image to hide and the release none to bring back. Both must cope
    // with the null and still switch the selected image.
    touchBegan(onItem);
    EXPECT_TRUE(selected->isVisible());
    touchEnded(onItem);
    EXPECT_EQ(calls_, 1);
    EXPECT_FALSE(selected->isVisible());

    item_->setNormalImage(picture(100, 50));
    ASSERT_NE(item_->getNormalImage(), nullptr);
    EXPECT_TRUE(item_->getNormalImage()->isVisible());
    // The selected image and the new normal one. A leftover of the removed image would make it
    // three.
    EXPECT_EQ(item_->getChildrenCount(), 2u);
}

// Without a selected or disabled image the normal one has to stay visible in those states, or the
// item would vanish while pressed or disabled.
TEST_F(MenuTest, ASingleImageServesEveryState) {
    addItem();
    Node* normal = item_->getNormalImage();
    touchBegan(onItem);
    EXPECT_TRUE(normal->isVisible());
    touchEnded(onItem);
    item_->setEnabled(false);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_EQ(item_->getContentSize(), (Size{100, 50}));
}

TEST_F(MenuTest, HiddenOrDisabledMenusAndItemsTakeNoTouch) {
    struct Case {
        const char* name;
        // A plain function pointer: the lambdas capture nothing and get the fixture as an
        // argument, hence the public members.
        void (*apply)(MenuTest&);
    };
    // Each case blocks the menu in a different way, and the press must then reach the layer's
    // listener. In "ancestor hidden" the hidden node is the very layer that listener belongs to,
    // and it still counts 1: hiding a node stops menus below it but not a plain listener. Scaling
    // to 0 leaves a box with no area to hit.
    const Case cases[] = {
        {"menu hidden", [](MenuTest& t) { t.menu_->setVisible(false); }},
        {"ancestor hidden", [](MenuTest& t) { t.layer_->setVisible(false); }},
        {"item hidden", [](MenuTest& t) { t.item_->setVisible(false); }},
        {"item disabled", [](MenuTest& t) { t.item_->setEnabled(false); }},
        {"menu disabled", [](MenuTest& t) { t.menu_->setEnabled(false); }},
        {"item scaled to nothing", [](MenuTest& t) { t.item_->setScale(0); }},
        {"menu paused", [](MenuTest& t) { t.menu_->pause(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lines undo the case before. The old menu must go, as a second one at the same spot
        // could take the tap, and the layer must be shown again because "ancestor hidden" changed
        // the layer and not the menu.
        layer_->removeAllChildren();
        layer_->setVisible(true);
        addItem();
        calls_ = behindBegan_ = 0;
        c.apply(*this);
        tap(onItem);
        EXPECT_EQ(calls_, 0);
        EXPECT_EQ(behindBegan_, 1) << "the touch goes on to what is behind";
    }
}

// Of the three images one is shown at a time. Enabling the item again must bring back the normal
// image, not the selected one, and make it answer taps as before.
TEST_F(MenuTest, ADisabledItemShowsItsDisabledImage) {
    Sprite* selected = picture(100, 50);
    Sprite* disabled = picture(100, 50);
    addItem(selected, disabled);
    item_->setEnabled(false);
    EXPECT_TRUE(disabled->isVisible());
    EXPECT_FALSE(item_->getNormalImage()->isVisible());
    tap(onItem);
    EXPECT_EQ(calls_, 0);
    item_->setEnabled(true);
    EXPECT_FALSE(disabled->isVisible());
    EXPECT_TRUE(item_->getNormalImage()->isVisible());
    tap(onItem);
    EXPECT_EQ(calls_, 1);
}

TEST_F(MenuTest, ItemsInARowAreHitEachByItsOwnBox) {
    std::vector<int> hits;
    std::vector<MenuItem*> keys;
    for (int i = 0; i < 3; ++i) {
        // The index is copied and the list is shared, so each item records its own number in the
        // order of the taps. The list has to outlive every tap on the row.
        auto record = [&hits, i](Ref*) { hits.push_back(i); };
        keys.push_back(MenuItemSprite::create(picture(100, 100), nullptr, nullptr, record));
    }
    Menu* row = Menu::createWithArray(keys);
    row->alignItemsHorizontallyWithPadding(45);
    row->setPosition(400, 300);
    layer_->addChild(row);
    // 3 x 100 + 2 x 45 = 390 wide, centred on the menu's position.
    EXPECT_FLOAT_EQ(keys[0]->getPositionX(), -145);
    // The row starts at -195, and half an item further, 50, is the first centre at -145. Each next
    // centre lies 100 + 45 = 145 to the right.
    EXPECT_FLOAT_EQ(keys[1]->getPositionX(), 0);
    EXPECT_FLOAT_EQ(keys[2]->getPositionX(), 145);
    // Taps are in canvas coordinates, so the menu's (400, 300) is added to an item's place. The
    // boxes span 205..305, 350..450 and 495..595 across, and 250..350 up. The second and third
    // taps are off centre but inside, while 472 falls between 450 and 495.
    tap({400 - 145, 300});
    tap({400, 330});
    tap({400 + 145 + 40, 260});
    tap({400 + 72, 300});  // in the gap
    EXPECT_EQ(hits, (std::vector<int>{0, 1, 2}));

    // Overlapping items: the one drawn on top takes the touch.
    hits.clear();
    // Items 1 and 2 now share the centre (400, 300), and both boxes hold the tap. The higher local
    // z-order decides, and only one of them may record a hit.
    keys[2]->setPosition(0, 0);
    keys[2]->setLocalZOrder(5);
    tap({400, 300});
    EXPECT_EQ(hits, (std::vector<int>{2}));
}

TEST_F(MenuTest, AScaledOrTintedItemHitsWithItsBoundingBox) {
    addItem();
    // The point 1050 is outside the plain box, which ends at 1010, so this tap counts only if the
    // hit test includes the scale.
    item_->setScale(2);
    tap({1050, 540});  // inside 860..1060 once doubled
    EXPECT_EQ(calls_, 1);
    // The tint is set on the item, while the image is its child. The displayed colour is therefore
    // the one to read, as it includes what comes down from the parent.
    item_->setColor(Color3B{10, 20, 30});
    EXPECT_EQ(item_->getNormalImage()->getDisplayedColor(), (Color3B{10, 20, 30})) << "tint reaches the image";
}

TEST_F(MenuTest, ACallbackMayRemoveItsOwnMenu) {
    addItem();
    // This replaces the callback from addItem. It takes the menu out of the tree while that menu
    // is still handling the release, so menu and item have to stay alive until the call has
    // returned.
    item_->setCallback([this](Ref*) {
        ++calls_;
        menu_->removeFromParent();
    });
    tap(onItem);
    EXPECT_EQ(calls_, 1);
    stepFrames(1);
    EXPECT_EQ(layer_->getChildrenCount(), 0u);
    // After the frame menu_ and item_ may be dangling, so only the layer and the counter are
    // looked at. The count stays 1 because nothing is left to hit.
    tap(onItem);
    EXPECT_EQ(calls_, 1);
}

TEST_F(MenuTest, AMenuAddedAgainAfterACleanUpTakesTouchesAgain) {
    addItem();
    // Leaving the tree drops the parent's reference, so the test holds its own meanwhile. It gives
    // that up only after addChild, when the layer holds the menu again; released earlier, the menu
    // could be destroyed first.
    menu_->retain();
    // The clean-up also takes away what the menu had registered for touches, so adding it back has
    // to set that up anew.
    menu_->removeFromParentAndCleanup(true);
    tap(onItem);
    EXPECT_EQ(calls_, 0);
    layer_->addChild(menu_);
    menu_->release();
    tap(onItem);
    EXPECT_EQ(calls_, 1);
}

TEST_F(MenuTest, MenusSitAtTheCanvasCentreAndItemsCanComeFromImageNames) {
    Menu* menu = Menu::create();
    EXPECT_EQ(menu->getPosition(), (Vec2{960, 540}));
    EXPECT_TRUE(menu->isIgnoreAnchorPointForPosition());
    // A name that is no loaded frame is read as an image file: missing, it shows a placeholder.
    MenuItemImage* item = MenuItemImage::create("nosuchbutton.png", "", "", nullptr);
    ASSERT_NE(item->getNormalImage(), nullptr);
    // An empty name means no image at all, not a missing one. Only the first name is looked for,
    // hence a single log line below.
    EXPECT_EQ(item->getSelectedImage(), nullptr);
    // The item takes the placeholder's size, 64x64, so around the centre it covers 928..992 and
    // the tap below lands on it.
    EXPECT_EQ(item->getContentSize(), (Size{64, 64}));
    menu->addItem(item);
    layer_->addChild(menu);
    EXPECT_EQ(log_.count(), 1u) << log_.text();
    tap(onItem);  // no callback: nothing happens, nothing breaks
    EXPECT_EQ(behindBegan_, 0) << "an item without a callback still claims its touches";
}

}  // namespace
