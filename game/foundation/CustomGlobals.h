#pragma once
// The state every part of the game reads, set up during launch before the first scene: the design
// canvas and its visible part, the device scale factor that picks the art and scales distances,
// the device kind, the music's audio ids and volume, and the settings flags. Also the rules by
// which resource file names are built at run time, and the start-up steps that fill all of this.
// All static; never instantiated. Main thread only.
//
// Canvas: 1920 x 1080 points with the full-size art (scale factor 1.0), 960 x 540 with the reduced
// "_sd" art (0.5). The host reports the factor; an answer other than exactly 1.0 (no answer, 0.75,
// anything else) is taken as 0.5, so that the canvas, the art and every distance scaled by the
// factor always agree.
//
// Resource names:
//   getProfiledResourceName("buttons", "plist")  buttons.plist at 1.0, buttons_sd.plist at 0.5
//   getProfiledResourceName("bg_home", "")       bg_home.png / bg_home_sd.png
//   getSelectedDayResourceName("dresses")        dresses, farm_dresses, museum_dresses by the day
// The two compose: getProfiledResourceName(getSelectedDayResourceName("morning3"), "plist").

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class WindowView;
}

class CustomGlobals {
public:
    CustomGlobals() = delete;

    // Persisted settings keys.
    static constexpr const char* musicKey = "isMusicOn";
    static constexpr const char* cameraKey = "isCameraOn";
    static constexpr const char* languageKey = "currentLanguage";
    static constexpr const char* firstDayCompleteKey = "firstDayComplete";
    static constexpr const char* dayStartTimeKey = "initTimeMixpanel";

    static constexpr float fullScaleFactor = 1.0f;
    static constexpr float reducedScaleFactor = 0.5f;
    static constexpr engine::Size fullCanvas{1920, 1080};
    static constexpr engine::Size reducedCanvas{960, 540};

    // The design canvas (W x H), set by initResolutionSize.
    static engine::Size canvasSize;
    // The visible part of the canvas (vW x vH); equal to the canvas with the show-all policy.
    static engine::Size visibleSize;
    // dsf: 1.0 or 0.5.
    static float deviceScaleFactor;
    // 1 when the window's frame is exactly 768 or 1536 pixels high, else 0.
    static int deviceType;
    // The host's locale; empty when it did not answer.
    static std::string currentLanguage;
    // Audio ids of the background loop and of the track fading out (-1: none).
    static int musicId;
    static int fadeingMusicId;
    static const float musicVolume;
    static bool isMusicOn;
    static bool isCameraOn;
    static bool isCrossPromoOn;
    static bool isParentPageOn;

    // --- Start-up, in the launch's order ------------------------------------------------------
    // Seeds rand() with the time in whole seconds, reads the music and camera settings (both on
    // when never stored), then asks the host for the platform kind and the locale.
    static void initSettings();
    // Asks the host for the scale factor, sizes the canvas, sets the design resolution (show all),
    // reads the visible size and the device kind. A null view: the director's frame size is used.
    static void initResolutionSize(engine::WindowView* view);
    // Seeds rand() (the shake's jitter) with the time in whole seconds.
    static void initVariables();
    // Preloads the shared sounds and adds the shared sprite sheets, which stay for the whole run.
    static void initResources();

    // --- Resource names -----------------------------------------------------------------------
    static std::string getProfiledResourceName(std::string name, std::string ext);
    static std::string getSelectedDayResourceName(std::string name);
    // name + "_" + currentLanguage + "." + ext.
    static std::string getLocalizedResource(std::string name, std::string ext);

    // The scale factor the game uses for a host's answer: 1.0 for exactly 1.0, otherwise 0.5.
    static float profileForScaleFactor(float reported);

    // The sounds and atlases initResources loads, in their order.
    static constexpr const char* sharedSounds[] = {"bg.mp3",   "museum.mp3",  "school.mp3", "farm.mp3",
                                                   "beat.mp3", "lullaby.mp3", "shower.mp3", "wateringcan.mp3"};
    static constexpr const char* sharedAtlases[] = {"parentgate", "buttons", "buttons2", "buttons3", "body",
                                                    "face1",      "face2",   "face3",    "face4",    "twin"};
};
