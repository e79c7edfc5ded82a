/*
 * Answers questions about the device and the host by calling named static host methods through the
 * application's bridge, and supplies fixed values where the host gives none. The platform type
 * steers two choices: whether cross promotion is on and which host method supplies the rating
 * address. initSettings() copies the answers into CustomGlobals and also stores the locale.
 */
#include "game/foundation/AppSettings.h"

#include <optional>

#include "engine/platform/Application.h"
#include "engine/platform/HostBridge.h"
#include "engine/storage/Store.h"
#include "game/foundation/CustomGlobals.h"
#include "game/foundation/GameConfig.h"

namespace {

// A JNI method descriptor: no arguments, returning a Java String.
constexpr const char* stringResult = "()Ljava/lang/String;";

// The host's string answer, or nothing for no answer and for an empty one.
std::optional<std::string> askString(const char* method, const char* signature) {
    engine::HostBridge* bridge = AppSettings::host();
    if (!bridge) return std::nullopt;
    std::optional<std::string> answer = bridge->callStaticString(method, signature);
    // Empty text becomes no answer, so a caller's value_or() covers both cases.
    if (answer && answer->empty()) return std::nullopt;
    return answer;
}

}  // namespace

engine::HostBridge* AppSettings::host() {
    engine::Application* app = engine::Application::current();
    return app ? &app->getHost() : nullptr;
}

float AppSettings::profileDevice() {
    engine::HostBridge* bridge = host();
    if (!bridge) return scaleFactorFallback;
    // The fallback replaces only a missing answer; a number from the host is returned unchanged.
    return bridge->callStaticFloat("profileDeviceJNI", "()F").value_or(scaleFactorFallback);
}

std::string AppSettings::getPlatformType() { return askString("getPlatformType", stringResult).value_or(""); }

void AppSettings::initSettings() {
    CustomGlobals::isCrossPromoOn = getPlatformType() != amazonPlatform;
    CustomGlobals::isParentPageOn = true;

    std::optional<std::string> locale = askString("getLocaleJNI", stringResult);
    // Without a locale, both the stored language and currentLanguage keep their earlier values.
    if (!locale) return;
    if (engine::Application* app = engine::Application::current()) {
        engine::Store& store = app->getStore();
        store.setString(CustomGlobals::languageKey, *locale);
        store.flush();
    }
    CustomGlobals::currentLanguage = *locale;
}

std::string AppSettings::getLocalizedText(const std::string& key) {
    engine::HostBridge* bridge = host();
    if (!bridge) return localizedTextFallback;
    // This calls the bridge directly instead of askString(), so an empty translation comes back
    // empty, and only a missing one yields the fallback.
    return bridge->callStaticString("getLocalizedTextJNI", "(Ljava/lang/String;)Ljava/lang/String;", key)
        .value_or(localizedTextFallback);
}

std::string AppSettings::getRateURL() {
    // The platform is asked again on each call, so one request can cross the bridge twice.
    const char* method = getPlatformType() == amazonPlatform ? "getRateURLAmazonJNI" : "getRateURLJNI";
    return askString(method, stringResult).value_or(GameConfig::fallbackRateURL);
}

std::string AppSettings::getSystemFont() { return "Arial"; }

std::string AppSettings::getSystemFontBold() { return "fonts/Helvetica-Bold.ttf"; }

std::string AppSettings::getCrosspromoURL() {
    // The std::string must come first, since + cannot join two plain C strings.
    return std::string("https://") + GameConfig::crossPromoHost + "/crosspromo/brovia/page_android/index.html?gameId=" +
           GameConfig::crossPromoGameId;
}

std::string AppSettings::getPlatformPreferredExtension() { return "png"; }
