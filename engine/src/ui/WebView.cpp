/*
 * Shows a text panel with an address and its load state in place of a web page. Both public entry
 * points share one path: the should-start callback may refuse, then the address and the Loading
 * state are stored and finishLoading is scheduled. That step settles on Loaded or Failed from the
 * address prefix alone, without fetching anything, and calls the matching callback.
 */
#include "engine/ui/WebView.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

constexpr const char* LoadKey = "WebView.load";
constexpr float PanelMargin = 24.0f;
constexpr float PanelFontSize = 28.0f;
constexpr Color4B PanelTextColor{64, 64, 64, 255};

bool startsWithNoCase(const std::string& text, std::string_view prefix) {
    // Without this check std::equal would read past the end of a text shorter than the prefix.
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        // tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

WebView::WebView() = default;

WebView* WebView::create() {
    auto* view = new WebView();
    if (view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool WebView::init() {
    if (!Node::init()) return false;
    label_ = Label::createWithSystemFont("", "Arial", PanelFontSize, Size{}, TextHAlignment::Center);
    label_->setTextColor(PanelTextColor);
    addChild(label_);
    refreshPanel();
    return true;
}

const char* WebView::stateName(State state) {
    switch (state) {
        case State::Empty: return "empty";
        case State::Loading: return "loading";
        case State::Loaded: return "loaded";
        case State::Failed: return "failed";
    }
    return "empty";
}

bool WebView::isLoadableAddress(const std::string& address) {
    return startsWithNoCase(address, "http://") || startsWithNoCase(address, "https://") ||
           startsWithNoCase(address, "file://");
}

void WebView::loadURL(const std::string& address) { startNavigation(address); }

void WebView::navigate(const std::string& address) { startNavigation(address); }

void WebView::startNavigation(const std::string& address) {
    // The callback may release the last reference to the view, and the member writes below need it
    // alive.
    RefPtr<WebView> keepAlive(this);
    ShouldStartLoading shouldStart = shouldStartLoading_;  // each callback may replace itself
    if (shouldStart && !shouldStart(this, address)) {
        logTagged(LogLevel::Info, "webview", "navigation to %s refused", address.c_str());
        return;
    }
    address_ = address;
    state_ = State::Loading;
    refreshPanel();
    // The result comes from a scheduled step, so the caller sees Loading first. finishLoading
    // reads address_ when it runs, so it reports the address stored last.
    scheduleOnce([this](float) { finishLoading(); }, 0, LoadKey);
}

void WebView::finishLoading() {
    RefPtr<WebView> keepAlive(this);
    bool loaded = isLoadableAddress(address_);
    state_ = loaded ? State::Loaded : State::Failed;
    refreshPanel();
    std::string address = address_;  // the callback may navigate again
    if (!loaded) logTagged(LogLevel::Info, "webview", "cannot load %s (this build shows no web pages)", address.c_str());
    // State and panel are settled before this point, so the callback sees the final result. The
    // function is copied because it may replace itself while running.
    LoadEvent callback = loaded ? didFinishLoading_ : didFailLoading_;
    if (callback) callback(this, address);
}

std::string WebView::getPanelText() const {
    std::string text = address_.empty() ? std::string("(no page)") : address_;
    return text + "\n" + stateName(state_);
}

void WebView::refreshPanel() {
    // setContentSize also leads here, and the label does not exist until init has made it.
    if (!label_) return;
    const Size& size = getContentSize();
    // A margin is taken off both sides: a width of 400 leaves 352 for the text, and a width below
    // 48 is held at 0.
    label_->setDimensions(std::max(0.0f, size.width - 2 * PanelMargin), 0);
    label_->setString(getPanelText());
    label_->setPosition(size.width * 0.5f, size.height * 0.5f);
}

void WebView::setContentSize(const Size& size) {
    Node::setContentSize(size);
    refreshPanel();
}

void WebView::draw(Renderer& renderer, const AffineTransform& transform, uint32_t) {
    const Size& size = getContentSize();
    if (size.isEmpty()) return;
    drawSolidRect(renderer, transform, Rect{Vec2{}, size}, panelColor_, getDisplayedOpacity(), getGlobalZOrder());
}

}  // namespace engine
