#pragma once
// The cross-promotion page: the studio's web page of other games inside the game. A red header
// bar with a title and a home button slides down from the top, the web view slides up below it;
// both take 0.3 s. Nothing in the game opens the page today; it is made with the other layers.
//
// Title: the first line of "title.txt" in the writable directory, when there is a usable one (read
// up to 4 KiB; the line ends at LF or CR; trimmed; valid UTF-8 without control characters, not
// empty; longer lines are cut to 60 characters); otherwise the localized "parentsGateTitle".
//
// Link rule, for every navigation the web view asks about:
//   the page is inactive                                    refused
//   not an http or https address (file:, javascript:, intent:, market:, ...), or malformed
//                                                           refused
//   on the studio's own service, and without "itunes" or "google" in it (any case)
//                                                           loaded in the view
//   any other http or https address (app stores, other sites)
//                                                           refused; the page slides away and the
//                                                           parental gate opens with OpenUrl
// Only after the right answer is the address opened outside the game, and only an http or https
// one.

#include <cstddef>
#include <string>

#include "engine/base/Geometry.h"
#include "game/foundation/CustomLayer.h"
#include "game/menus/ParentGateLayerDelegate.h"

namespace engine {
class LayerColor;
class Menu;
class Ref;
class TextWidget;
class WebView;
}  // namespace engine

class CrossPromoLayer : public CustomLayer, public ParentGateLayerDelegate {
public:
    enum class LinkRule { Refuse, LoadInView, ThroughGate };

    static CrossPromoLayer* create();

    // Sets the title, slides the page in, then activates it and loads the studio's page.
    void turnOn() override;
    // Deactivates, slides the page out, then turns the main menu on.
    void turnOff() override;

    void closeButtonCallback(engine::Ref* sender);
    // Whether the web view may load the address (see the link rule above).
    bool onWebViewShouldStartLoading(engine::WebView* view, const std::string& url);

    void onParentGateSuccess() override;
    void onParentGateFailure() override;

    // What the link rule does with an address while the page is active.
    static LinkRule linkRuleFor(const std::string& url);
    // Whether an address may leave the game: a well-formed http or https address.
    static bool isOutsideAddress(const std::string& url);
    // The title "title.txt" gives, or empty when it gives none (missing, unusable).
    static std::string titleFromFile();

    engine::LayerColor* headerBar = nullptr;
    float headerHeight = 0;
    engine::WebView* webView = nullptr;
    engine::Menu* closeMenu = nullptr;
    engine::TextWidget* titleText = nullptr;

    static constexpr float slideDuration = 0.3f;
    static constexpr const char* titleFileName = "title.txt";
    static constexpr const char* fallbackTitleKey = "parentsGateTitle";
    static constexpr std::size_t titleFileReadLimit = 4096;
    static constexpr std::size_t titleMaxCharacters = 60;

protected:
    CrossPromoLayer() = default;
    bool init() override;

private:
    void slideIn(bool loadPage);
    void slideOut();
    engine::Vec2 headerShownPosition() const;
    engine::Vec2 headerHiddenPosition() const;
    engine::Vec2 webViewShownPosition() const;
    engine::Vec2 webViewHiddenPosition() const;
};
