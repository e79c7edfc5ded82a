#pragma once
// The main menu: the game's logo over a background picture, three big buttons that choose the
// kind of day, and in the corners a parents' button and a cross-promotion button that lead out of
// the game through the parental gate, and a settings button that opens the settings panel.
//
//   day buttons       only while active: deactivate, ContextManager::selectedDay := 0 school,
//                     1 farm, 2 museum, and the curtain moves to the monster menu (no sound, no
//                     bounce, not held back by the drag lock)
//   parents           only while active and with the drag lock clear: deactivate, bounce, click,
//                     the gate with OpenDashboard
//   settings          only while active and with the drag lock clear: deactivate, click, bounce,
//                     then the settings panel opens
//   cross-promotion   only while active: deactivate, click; with internet the gate with OpenUrl
//                     and the studio's developer page; without, the "NoInternet" alert and the
//                     menu takes input again
//
// A gate success opens the page and makes the menu active again; so does a failure, and so does a
// success with any other action (there is nothing to open then, and the menu must not stay dead).
//
// A finger on the background holds the drag lock (so a second finger cannot press the parents or
// settings buttons), bounces the logo when it lands on it, and moves the gaze target. The menu
// gives its hold back when the finger lifts, and also whenever it is turned on, activated or
// turned off, so that a touch whose end never came cannot leave the lock set for the day.
//
// It is also the listener of the settings panel's switches: music on/off stores "isMusicOn" and
// enables or disables the whole audio engine, restarting "bg.mp3" when nothing plays under the
// music id; camera stores "isCameraOn".

#include <string>

#include "engine/base/Ref.h"
#include "game/foundation/CustomLayer.h"
#include "game/menus/CameraSwitchListener.h"
#include "game/menus/MusicSwitchListener.h"
#include "game/menus/ParentGateLayerDelegate.h"

namespace engine {
class LayerColor;
class MenuItem;
class Sprite;
class Touch;
}  // namespace engine

class FollowableObject;

class MenuLayer : public CustomLayer,
                  public ParentGateLayerDelegate,
                  public MusicSwitchListener,
                  public CameraSwitchListener {
public:
    static constexpr const char* crossPromoReferrer = "referrer=utm_source%3Dcrosspromo";
    static constexpr const char* buttonSound = "button.mp3";
    // A move of more than this share of the visible width between two events disarms the hold.
    static constexpr float fastMoveShare = 0.1f;

    static MenuLayer* create();
    bool init() override;

    // Activates the menu on the next frame (and gives back the menu's hold of the drag lock).
    void turnOn() override;
    void turnOff() override;
    void activate() override;

    void onParentGateSuccess() override;
    void onParentGateFailure() override;
    void onCameraSwitch(bool on) override;
    void onMusicSwitch(bool on) override;

    // The sound button is never shown: these do nothing.
    void setSoundIcon();
    void forceSetSoundIcon();
    // Nothing to update (the curtain calls it when a night ends).
    void updateMechanic();

    // --- Button callbacks ------------------------------------------------------------------
    void schoolDayButtonCallback(engine::Ref* sender);
    void farmDayButtonCallback(engine::Ref* sender);
    void museumDayButtonCallBack(engine::Ref* sender);
    void settingsButtonCallback(engine::Ref* sender);
    void dashboardButtonCallback(engine::Ref* sender);
    void crossPromoCallback(engine::Ref* sender);
    void rateMeCallback(engine::Ref* sender);

    // The address with the referrer query as its last parameter ("?" or "&" as the address needs).
    static std::string withReferrer(const std::string& address);

    // --- Fields (children of the layer or of its menus; not owned) ----------------------------
    engine::Sprite* background = nullptr;
    engine::Sprite* logo = nullptr;
    engine::Sprite* logoFront = nullptr;
    engine::MenuItem* schoolButton = nullptr;
    engine::MenuItem* museumButton = nullptr;
    engine::MenuItem* farmButton = nullptr;
    engine::MenuItem* settingsButton = nullptr;
    engine::MenuItem* parentsButton = nullptr;
    engine::MenuItem* soundButton = nullptr;
    engine::RefPtr<engine::Sprite> soundOnImage;
    engine::RefPtr<engine::Sprite> soundOffImage;
    engine::MenuItem* rateButton = nullptr;
    // Null when its picture cannot be loaded.
    engine::MenuItem* crossPromoButton = nullptr;
    engine::LayerColor* holdArea = nullptr;
    FollowableObject* gazeTarget = nullptr;
    bool holdArmed = false;

protected:
    MenuLayer() = default;

private:
    void chooseDay(int day);
    void giveBackDragLock();
    // The gate for this menu; false (and the menu active again) when there is no gate.
    bool openGate(Action gateAction, const std::string& address);
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
};
