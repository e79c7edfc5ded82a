/*
 * Builds the bar's buttons and overlays, and turns a press into a move of the stage, a move of the
 * curtain or a photo. The callbacks share one gate, the active state together with
 * photoInProgress, and a press that passes it switches the bar off first. A photo runs as a chain
 * in which each link starts the next: capture, flash, framed picture, drop, endPhoto(). A failed
 * capture leaves the chain early and restores the state by itself, so that branch and endPhoto()
 * must be kept in step.
 */
#include "game/day/MenuGameLayer.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/day/Activity.h"
#include "game/day/GameLayer.h"
#include "game/day/GameScene.h"
#include "game/day/TransitionLayer.h"
#include "game/foundation/CustomGlobals.h"
#include "game/foundation/FileOperations.h"
#include "game/objects/DraggableObject.h"

namespace {

constexpr float bounceScale = 1.2f;
constexpr float bounceHalf = 0.25f;
constexpr float flashIn = 0.025f;
constexpr float flashHold = 0.25f;
constexpr float overlayFade = 0.025f;
constexpr float failedDimFade = 0.05f;
constexpr float frameRotation = 9.0f;
// Shares of the visible size: on a 1000 x 500 screen the frame is 900 x 450 and the photo must fit
// in 850 x 425, which leaves at least 25 at the sides and 12.5 above and below.
constexpr float frameShare = 0.9f;
constexpr float photoShare = 0.85f;
constexpr float photoShown = 1.5f;
constexpr float photoDrop = 1.0f;
constexpr float dropPeriod = 0.7f;
// The photo button stands this far left of the back button once back and next are in.
constexpr float photoOffsetFromBack = 0.2f;

GameLayer* stage() {
    GameScene* scene = GameScene::sharedInstance();
    return scene ? scene->gameLayer : nullptr;
}

TransitionLayer* curtain() {
    GameScene* scene = GameScene::sharedInstance();
    return scene ? scene->transitionLayer : nullptr;
}

}  // namespace

MenuGameLayer::MenuGameLayer() = default;
MenuGameLayer::~MenuGameLayer() = default;

MenuGameLayer* MenuGameLayer::create() {
    auto* layer = new MenuGameLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

MenuGameLayer* MenuGameLayer::ofStage() {
    GameScene* scene = GameScene::sharedInstance();
    return scene && scene->gameLayer ? scene->gameLayer->menuGameLayer : nullptr;
}

bool MenuGameLayer::init() {
    if (!CustomLayer::init()) return false;
    const engine::Size& visible = CustomGlobals::visibleSize;
    const engine::Size& canvas = CustomGlobals::canvasSize;

    homeButton = addButton("mainmenubutton.png", false, &MenuGameLayer::homeButtonCallback, {}, {});
    const engine::Size home = homeButton->getContentSize();
    // The item sits at (0, 0) in a menu of its own, so it is the menu that gets placed. A 100 x 80
    // picture has its centre at x = 48 and 38 below the top, which puts its edges 2 units past the
    // left and top of the screen.
    homeButton->getParent()->setPosition(0.5f * home.width - 2, visible.height - 0.5f * home.height + 2);
    photoButton = addButton("camerabutton.png", false, &MenuGameLayer::photoButtonCallback,
                            {0.915f * visible.width, 0.92f * visible.height},
                            {0.915f * visible.width, 0.88f * visible.height});
    backButton = addButton("nextbutton.png", true, &MenuGameLayer::backButtonCallback,
                           {0.815f * canvas.width, 0.92f * visible.height},
                           {0.815f * canvas.width, 0.88f * visible.height});
    nextButton = addButton("nextbutton.png", false, &MenuGameLayer::nextButtonCallback,
                           {0.915f * canvas.width, 0.92f * visible.height},
                           {0.915f * canvas.width, 0.88f * visible.height});
    backButton->setScale(0);
    nextButton->setScale(0);

    flashLayer = addOverlay(engine::Color4B{255, 255, 255, 255});
    // The alpha given here does not last: addOverlay() sets the opacity to 0, and afterCaptured()
    // fades to dimOpacity once there is a photo to show.
    dimLayer = addOverlay(engine::Color4B{0, 0, 0, dimOpacity});

    logo = engine::Sprite::createWithSpriteFrameName("logoh.png");
    logo->setAnchorPoint({0.5f, 1.0f});
    logo->setPosition(0.15f * visible.width, visible.height);
    logo->setVisible(false);
    addChild(logo);

    deactivate();

    // Registered on the dimming, so that it is asked before every prop's listener.
    touchBlockerRef_ = engine::EventListenerTouchOneByOne::create();
    touchBlocker = touchBlockerRef_.get();
    touchBlocker->setSwallowTouches(true);
    // Claiming a touch and swallowing it keeps it from the listeners asked later, so this one has
    // to stay disabled outside a photo or the game beneath would get no touches.
    touchBlocker->onTouchBegan = [](engine::Touch*) { return true; };
    touchBlocker->setEnabled(false);
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(touchBlocker,
                                                                                                 dimLayer);
    return true;
}

// Puts the picture in an item and the item at (0, 0) in a menu of its own. A position set on an
// item later is therefore an offset from the button's place, not a place on the screen. Device
// type 1 takes the first of the two positions.
engine::MenuItemSprite* MenuGameLayer::addButton(const char* frame, bool mirrored,
                                                 void (MenuGameLayer::*callback)(engine::Ref*),
                                                 engine::Vec2 tallScreenPosition, engine::Vec2 position) {
    engine::Sprite* image = engine::Sprite::createWithSpriteFrameName(frame);
    if (mirrored) image->setFlippedX(true);
    engine::MenuItemSprite* item =
        engine::MenuItemSprite::create(image, nullptr, nullptr, [this, callback](engine::Ref* sender) {
            (this->*callback)(sender);
        });
    engine::Menu* menu = engine::Menu::createWithItem(item);
    item->setPosition(0, 0);
    menu->setPosition(CustomGlobals::deviceType == 1 ? tallScreenPosition : position);
    addChild(menu, buttonZOrder);
    return item;
}

engine::LayerColor* MenuGameLayer::addOverlay(const engine::Color4B& colour) {
    engine::LayerColor* overlay =
        engine::LayerColor::create(colour, CustomGlobals::canvasSize.width, 2 * CustomGlobals::canvasSize.height);
    overlay->setPosition(0, 0);
    overlay->setOpacity(0);
    overlay->setGlobalZOrder(overlayGlobalZOrder);
    addChild(overlay, overlayZOrder);
    return overlay;
}

void MenuGameLayer::bounce(engine::Node* button) {
    // An action still running on the button suppresses the bounce, since two scalings at once
    // would work against each other. One bounce goes from 1 to 1.2 and back in 0.5 s.
    if (!button || button->getNumberOfRunningActions() != 0) return;
    button->runAction(engine::Sequence::create(engine::ScaleTo::create(bounceHalf, bounceScale),
                                               engine::ScaleTo::create(bounceHalf, 1.0f)));
}

void MenuGameLayer::playClick() {
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play(clickSound, false, 1.0f);
}

void MenuGameLayer::deactivateStage() {
    GameLayer* layer = stage();
    if (!layer) return;
    layer->deactivate();
    for (Activity* activity : layer->activities) activity->deactivate();
}

void MenuGameLayer::homeButtonCallback(engine::Ref* /*sender*/) {
    if (!isActive() || photoInProgress) return;
    DraggableObject::draggingLock.clear();
    deactivate();
    bounce(homeButton);
    playClick();
    deactivateStage();
    if (TransitionLayer* transition = curtain()) transition->moveFromGameToMenu();
}

void MenuGameLayer::backButtonCallback(engine::Ref* /*sender*/) {
    // A refused press returns before anything changes, so the bar stays active and a drag in
    // progress goes on.
    if (!isActive() || photoInProgress || DraggableObject::draggingLock) return;
    deactivate();
    DraggableObject::draggingLock.clear();
    bounce(backButton);
    playClick();
    deactivateStage();
    if (GameLayer* layer = stage()) layer->moveToPreviousActivity();
}

void MenuGameLayer::nextButtonCallback(engine::Ref* /*sender*/) {
    if (!isActive() || photoInProgress || DraggableObject::draggingLock) return;
    deactivate();
    DraggableObject::draggingLock.clear();
    bounce(nextButton);
    playClick();
    deactivateStage();
    if (GameLayer* layer = stage()) layer->moveToNextActivity();
}

void MenuGameLayer::showButtons(bool shown) {
    // Visibility is separate from scale: back and next stay unseen at scale 0 even when shown
    // here. The logo is the opposite of the buttons, visible just while they are hidden.
    for (engine::Node* button : {static_cast<engine::Node*>(homeButton), static_cast<engine::Node*>(photoButton),
                                 static_cast<engine::Node*>(backButton), static_cast<engine::Node*>(nextButton)}) {
        button->setVisible(shown);
    }
    logo->setVisible(!shown);
}

void MenuGameLayer::photoButtonCallback(engine::Ref* /*sender*/) {
    if (!isActive() || photoInProgress) return;
    deactivate();
    bounce(photoButton);
    // An activity's delayed turn-on may activate the bar again while the photo runs; this flag
    // still refuses presses then.
    photoInProgress = true;
    showButtons(false);
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play(flashSound, false, 1.0f);

    // The photo is the next frame drawn: the scene with the logo, without the buttons, and without
    // the flash, which starts only once that frame is taken (a new action moves by a whole frame on
    // its first step, so a flash started now would veil the photo, or whiten it where a frame lasts
    // longer than the fade-in).
    engine::WeakRef<MenuGameLayer> self(this);
    engine::captureScreen(captureFile, [self](bool succeeded, const std::string& outputFile) {
        if (MenuGameLayer* bar = self.get()) bar->flashAfterCapture(succeeded, outputFile);
    });
    // Stays enabled until endPhoto() or the failed branch of afterCaptured() switches it off; a
    // new way out of the photo must do the same or touches stay blocked.
    touchBlocker->setEnabled(true);
}

void MenuGameLayer::flashAfterCapture(bool succeeded, const std::string& outputFile) {
    if (!succeeded) {
        afterCaptured(false, outputFile);
        return;
    }
    engine::WeakRef<MenuGameLayer> self(this);
    // The file name is copied into the function, which runs 0.275 s later (0.025 fade, 0.25 hold),
    // when the argument may no longer exist.
    engine::CallFunc* showPhoto = engine::CallFunc::create([self, outputFile] {
        if (MenuGameLayer* bar = self.get()) bar->afterCaptured(true, outputFile);
    });
    flashLayer->runAction(
        engine::Sequence::create(engine::FadeIn::create(flashIn), engine::DelayTime::create(flashHold), showPhoto));
}

void MenuGameLayer::afterCaptured(bool succeeded, const std::string& outputFile) {
    // Runs on both paths. After a failed capture the flash is at opacity 0 already, so the fade
    // changes nothing; after a good one the buttons return while the white still covers the
    // screen.
    flashLayer->runAction(engine::FadeOut::create(overlayFade));
    showButtons(true);

    if (!succeeded) {
        // Nothing is shown: the dimming stays off (a single fade, nothing to flicker).
        engine::logTagged(engine::LogLevel::Warning, "day", "the photo could not be taken");
        photoInProgress = false;
        dimLayer->stopAllActions();
        dimLayer->runAction(engine::FadeTo::create(failedDimFade, 0));
        activate();
        touchBlocker->setEnabled(false);
        return;
    }
    dimLayer->runAction(engine::FadeTo::create(overlayFade, dimOpacity));

    const engine::Size& visible = CustomGlobals::visibleSize;
    // The file is new each time: never show an older picture the cache may still hold.
    engine::TextureCache::shared().removeTextureForKey(outputFile);
    engine::Sprite* photo = engine::Sprite::create(outputFile);
    // The photo needs a global order above the frame's, because global order counts before the
    // order of parent and child: left at 0 it would draw beneath its own frame.
    photo->setGlobalZOrder(photoGlobalZOrder);

    engine::LayerColor* frame = engine::LayerColor::create(engine::Color4B{255, 255, 255, 255},
                                                           frameShare * visible.width, frameShare * visible.height);
    frame->setAnchorPoint({0.5f, 0.5f});
    frame->setGlobalZOrder(frameGlobalZOrder);
    frame->setRotation(frameRotation);
    addChild(frame);
    frame->setNormalizedPosition({0.5f, 0.5f});
    frame->addChild(photo);
    photo->setNormalizedPosition({0.5f, 0.5f});

    // The photo keeps its aspect and leaves a white margin inside the frame, whatever the shape of
    // the screen it was taken from.
    const engine::Size size = photo->getContentSize();
    // The smaller ratio wins: a 2000 x 1500 photo on a 1000 x 500 screen gives min(0.425, 0.283)
    // and shows at about 567 x 425. An empty picture is left unscaled, as the division needs a
    // size.
    if (size.width != 0 && size.height != 0) {
        photo->setScale(std::min(photoShare * visible.width / size.width, photoShare * visible.height / size.height));
    }

    if (CustomGlobals::isCameraOn) FileOperations::saveImageToGallery(outputFile);

    engine::WeakRef<MenuGameLayer> self(this);
    // From here the photo stands for 1.5 s, then drops one and a half canvas heights in 1 s, and
    // play returns at 2.5 s.
    frame->runAction(engine::Sequence::create(
        engine::DelayTime::create(photoShown),
        engine::EaseElasticIn::create(engine::MoveBy::create(photoDrop, {0, -1.5f * CustomGlobals::canvasSize.height}),
                                      dropPeriod),
        engine::CallFuncN::create([self](engine::Node* node) {
            if (MenuGameLayer* bar = self.get()) bar->endPhoto();
            // Removing the photo here and the frame next releases the picture, so that the purge
            // at the end can drop its texture; an earlier purge would find it in use.
            node->removeAllChildren();
        }),
        engine::RemoveSelf::create(),
        engine::CallFunc::create([] { engine::TextureCache::shared().removeUnusedTextures(); })));
}

// Undoes what photoButtonCallback() set: the flag, the inactive bar and the touch block. The
// buttons themselves came back in afterCaptured().
void MenuGameLayer::endPhoto() {
    photoInProgress = false;
    dimLayer->runAction(engine::FadeTo::create(overlayFade, 0));
    activate();
    touchBlocker->setEnabled(false);
}

void MenuGameLayer::buttonAnimationEntry() {
    // An entry movement still running (the breakfast's or the wake-up's) would carry the buttons
    // past their places: the entry's places win.
    for (engine::MenuItemSprite* button : {photoButton, backButton, nextButton}) button->stopAllActions();
    // Both x values are offsets inside each button's own menu, and back's is 0, so the photo
    // button goes to -0.2 W from its first place. With canvas and visible width both 1000 it moves
    // from 915 to 715, with back at 815 and next at 915. A repeated call sets the same value and
    // moves nothing further.
    photoButton->setPositionX(backButton->getPositionX() - photoOffsetFromBack * CustomGlobals::canvasSize.width);
    nextButton->setScale(1);
    backButton->setScale(1);
}
