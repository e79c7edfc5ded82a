/*
 * Forwards each request to a static method of the host and skips it when there is no host. Only
 * the alert is shown by the engine itself, with texts fetched through AppSettings.
 */
#include "game/foundation/Navigation.h"

#include "engine/platform/HostBridge.h"
#include "engine/ui/MessageBox.h"
#include "game/foundation/AppSettings.h"

bool Navigation::isInternetAvailable() {
    engine::HostBridge* bridge = AppSettings::host();
    // A null bridge and a call without an answer both end as false.
    return bridge && bridge->callStaticBool("isInternetAvailableJNI", "()Z").value_or(false);
}

void Navigation::navigateToDashboard() {
    if (engine::HostBridge* bridge = AppSettings::host()) bridge->callStaticVoid("navigateToDashboardJNI", "()V");
}

void Navigation::navigateToURL(const std::string& url) {
    if (engine::HostBridge* bridge = AppSettings::host())
        bridge->callStaticVoid("navigateToURLJNI", "(Ljava/lang/String;)V", url);
}

void Navigation::navigateToSettings() {
    if (engine::HostBridge* bridge = AppSettings::host()) bridge->callStaticVoid("navigateToSettingsJNI", "()V");
}

void Navigation::showAlert(const std::string& titleKey, const std::string& messageKey) {
    // A key the host cannot translate shows up as the fallback text "test".
    std::string message = AppSettings::getLocalizedText(messageKey);
    std::string title = AppSettings::getLocalizedText(titleKey);
    engine::showMessageBox(title, message);
}
