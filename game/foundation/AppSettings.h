#pragma once
// The game's side of the host activity: platform facts, localized texts, fonts and addresses.
// Every question goes to one of the host's static methods, looked up afresh by name and
// signature; a host that lacks the method gives the fallback and nothing else happens:
//
//   profileDevice            "profileDeviceJNI" ()F                        0.5
//   platform kind            "getPlatformType" ()String                    generic (not "amazon")
//   locale                   "getLocaleJNI" ()String                       nothing stored
//   getLocalizedText(key)    "getLocalizedTextJNI" (String)String          "test"
//   getRateURL               "getRateURLJNI" / "getRateURLAmazonJNI"       GameConfig::fallbackRateURL
//
// Host answers that are empty count as no answer. The flags it sets live in CustomGlobals.

#include <string>

namespace engine {
class HostBridge;
}

class AppSettings {
public:
    AppSettings() = delete;

    // The host of the running application, or null (then every call takes its fallback).
    static engine::HostBridge* host();

    // The device's asset scale as the host reports it (1.0 full-size art, 0.5 reduced); 0.5
    // when the host cannot answer.
    static float profileDevice();
    // Platform kind: exactly "amazon" hides the cross-promotion; anything else, or no answer,
    // shows it. The parents' page is always on. Then the locale: when the host answers, it is
    // stored under "currentLanguage" (flushed) and kept in CustomGlobals::currentLanguage.
    static void initSettings();
    static std::string getLocalizedText(const std::string& key);
    // The platform kind, or empty when the host cannot say.
    static std::string getPlatformType();
    // The store page on which the game can be rated (nothing in the game asks).
    static std::string getRateURL();

    static std::string getSystemFont();
    static std::string getSystemFontBold();
    static std::string getCrosspromoURL();
    static std::string getPlatformPreferredExtension();

    static constexpr const char* amazonPlatform = "amazon";
    static constexpr const char* localizedTextFallback = "test";
    static constexpr float scaleFactorFallback = 0.5f;
};
