#pragma once
// The in-game bar: a home button in the top-left corner and, at the top right, a photo button, a
// back button and a next button, over the day's activities. Back and next step through the plan,
// home leaves the day for the main menu, and the photo button takes a picture of the screen,
// shows it in a tilted white frame over a dimmed game, hands it to the device's gallery when the
// camera setting is on, and lets the frame drop away.
//
// The bar is active only while an activity plays: an activity's turn-on activates it one second
// later, and every button deactivates it before acting. A press while the bar is inactive, while a
// photo is in progress, or (back and next) while a prop is dragged is ignored without a sound. Home
// clears the drag lock so that a drag in progress never blocks the way home.
//
// Back and next stand at scale 0 until the day is entered (buttonAnimationEntry), or until the
// monster's wake-up pops the next button in; the photo button then stands 0.2 W left of where it
// started.
//
// The photo is the first frame drawn after the press: the scene with the logo and without the
// buttons. The flash comes after that frame (fade-in, then hold), and the framed photo when the flash
// has held, so the flash is never in the picture, however long a frame lasts.
//
// While a photo is taken and shown, a swallowing touch listener takes every touch that begins. The
// flash, the dimming and that listener sit at global Z 90, above every prop (props draw up to 30),
// so that nothing beneath can be seen through them or touched; the frame and the photo draw above
// them (91 and 95), the curtain (100) above all.

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/foundation/CustomLayer.h"

namespace engine {
class EventListenerTouchOneByOne;
class LayerColor;
class MenuItemSprite;
class Node;
class Sprite;
}  // namespace engine

class MenuGameLayer : public CustomLayer {
public:
    static constexpr const char* captureFile = "capturescreen.png";
    static constexpr const char* clickSound = "button.mp3";
    static constexpr const char* flashSound = "flash.mp3";
    static constexpr int buttonZOrder = 80;
    static constexpr int overlayZOrder = 90;
    static constexpr float overlayGlobalZOrder = 90.0f;
    static constexpr float frameGlobalZOrder = 91.0f;
    static constexpr float photoGlobalZOrder = 95.0f;
    static constexpr unsigned char dimOpacity = 178;

    static MenuGameLayer* create();
    // The stage's bar, or null while there is no game scene or no bar.
    static MenuGameLayer* ofStage();
    bool init() override;

    // The buttons' callbacks; the sender is not used (the back key calls home with none).
    void homeButtonCallback(engine::Ref* sender);
    void backButtonCallback(engine::Ref* sender);
    void nextButtonCallback(engine::Ref* sender);
    void photoButtonCallback(engine::Ref* sender);
    // The screen capture is written (or failed): the flash goes, the framed photo comes over the
    // dimmed game (called when the flash has held; at once when the capture failed).
    void afterCaptured(bool succeeded, const std::string& outputFile);
    // Back and next in at once, the photo button 0.2 W left of the back button.
    void buttonAnimationEntry();

    engine::LayerColor* flashLayer = nullptr;
    engine::LayerColor* dimLayer = nullptr;
    bool photoInProgress = false;
    engine::MenuItemSprite* homeButton = nullptr;
    engine::MenuItemSprite* photoButton = nullptr;
    engine::MenuItemSprite* backButton = nullptr;
    engine::MenuItemSprite* nextButton = nullptr;
    engine::EventListenerTouchOneByOne* touchBlocker = nullptr;
    engine::Sprite* logo = nullptr;

    ~MenuGameLayer() override;

protected:
    MenuGameLayer();

private:
    engine::MenuItemSprite* addButton(const char* frame, bool mirrored, void (MenuGameLayer::*callback)(engine::Ref*),
                                      engine::Vec2 tallScreenPosition, engine::Vec2 position);
    engine::LayerColor* addOverlay(const engine::Color4B& colour);
    void showButtons(bool shown);
    // Deactivates the stage and every loaded activity (before a step or the way home).
    static void deactivateStage();
    static void bounce(engine::Node* button);
    static void playClick();
    // The photo is taken: the flash fades in and holds, then the framed photo shows (at once when the
    // capture failed: no flash, nothing shown).
    void flashAfterCapture(bool succeeded, const std::string& outputFile);
    // The framed photo has dropped away: the bar and the game come back.
    void endPhoto();

    engine::RefPtr<engine::EventListenerTouchOneByOne> touchBlockerRef_;
};
