#pragma once
// A web page inside the game, as a node: it follows the node's position, size and actions.
//
//     WebView* page = WebView::create();
//     page->setContentSize(Size{visible.width, visible.height - header});
//     page->setScalesPageToFit(true);
//     page->setOnShouldStartLoading([](WebView*, const std::string& address) { return allowed(address); });
//     page->loadURL(address);
//
// Every navigation, asked for by the game (loadURL) or by a link tapped on the page (navigate),
// first asks should-start-loading; a refusal leaves the page as it was and nothing more is
// reported. An allowed one starts loading and, on a later frame, reports did-finish-loading or
// did-fail-loading with its address. A new navigation replaces one still loading (the old one
// reports nothing).
//
// The desktop build has no browser engine and renders no web pages: the view draws a plain panel
// with the address and its state ("loading", "loaded", "failed"). A load of an http://, https://
// or file:// address finishes on the next frame; any other address fails on the next frame.
// Tests and scripts call navigate() to play a link tapped on the page. Loads advance only while
// the view is in the running scene (its timers run).

#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

namespace engine {

class Label;

class WebView : public Node {
public:
    enum class State { Empty, Loading, Loaded, Failed };

    using ShouldStartLoading = std::function<bool(WebView* view, const std::string& address)>;
    using LoadEvent = std::function<void(WebView* view, const std::string& address)>;

    // Whether this build shows real pages (false on the desktop).
    static constexpr bool rendersPages() { return false; }

    static WebView* create();
    bool init() override;

    void loadURL(const std::string& address);
    // A link tapped on the page.
    void navigate(const std::string& address);

    // The address of the page shown or loading (empty before the first allowed navigation).
    const std::string& getURL() const { return address_; }
    State getState() const { return state_; }
    bool isLoading() const { return state_ == State::Loading; }

    void setScalesPageToFit(bool scales) { scalesPageToFit_ = scales; }
    bool getScalesPageToFit() const { return scalesPageToFit_; }

    void setOnShouldStartLoading(ShouldStartLoading callback) { shouldStartLoading_ = std::move(callback); }
    void setOnDidFinishLoading(LoadEvent callback) { didFinishLoading_ = std::move(callback); }
    void setOnDidFailLoading(LoadEvent callback) { didFailLoading_ = std::move(callback); }

    // The panel's text, as drawn: the address and the state on two lines.
    std::string getPanelText() const;

    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) override;

    // "empty", "loading", "loaded", "failed".
    static const char* stateName(State state);
    // Whether the desktop stand-in loads this address (http, https and file, any case).
    static bool isLoadableAddress(const std::string& address);

protected:
    WebView();

private:
    void startNavigation(const std::string& address);
    void finishLoading();
    void refreshPanel();

    std::string address_;
    State state_ = State::Empty;
    bool scalesPageToFit_ = false;
    ShouldStartLoading shouldStartLoading_;
    LoadEvent didFinishLoading_;
    LoadEvent didFailLoading_;
    Label* label_ = nullptr;
    Color3B panelColor_{236, 236, 236};
};

}  // namespace engine
