#pragma once
// Leaving the game through the host activity, the network check and the native alert. A host
// that lacks a method: nothing happens (no internet for the check).
//
//   isInternetAvailable      "isInternetAvailableJNI" ()Z          false
//   navigateToDashboard      "navigateToDashboardJNI" ()V          the host's parents' page
//   navigateToURL(url)       "navigateToURLJNI" (String)V          an address outside the game
//   navigateToSettings       "navigateToSettingsJNI" ()V           the host's settings screen

#include <string>

class Navigation {
public:
    Navigation() = delete;

    // True exactly when the host answers true.
    static bool isInternetAvailable();
    static void navigateToDashboard();
    static void navigateToURL(const std::string& url);
    static void navigateToSettings();
    // The engine's message box with the localized texts of the two keys.
    static void showAlert(const std::string& titleKey, const std::string& messageKey);
};
