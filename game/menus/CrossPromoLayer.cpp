/*
 * Slides a web page with a header bar into view and decides what happens to each link the page
 * tries to load. turnOn fills in the title and slides both parts in; when the web view arrives,
 * the layer becomes active and the page is loaded. Links to the promotion service stay in the
 * view, other web addresses go through the parent gate, and the rest are refused. While the gate
 * is up the page is slid out and inactive, and either gate result brings it back. turnOff slides
 * everything away and then turns the main menu on.
 */
#include "game/menus/CrossPromoLayer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TextWidget.h"
#include "engine/ui/WebView.h"
#include "game/day/GameScene.h"
#include "game/foundation/AppSettings.h"
#include "game/foundation/CustomGlobals.h"
#include "game/foundation/GameConfig.h"
#include "game/foundation/Navigation.h"
#include "game/menus/ParentGateLayer.h"

namespace {

constexpr std::size_t maxAddressLength = 8192;

// Changes bytes one for one, so offsets found in the lowered text also fit the original. The
// lambda takes unsigned char because tolower is undefined for negative char values, which bytes
// above 0x7F can be.
std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The host of an http or https address, lower case; nothing for any other address or a malformed
// one (no host, spaces or control characters, too long).
std::optional<std::string> webHost(const std::string& url) {
    if (url.empty() || url.size() > maxAddressLength) return std::nullopt;
    for (char c : url) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return std::nullopt;
    }
    const std::string lower = lowered(url);
    std::size_t start = 0;
    if (lower.rfind("https://", 0) == 0) {
        start = 8;
    } else if (lower.rfind("http://", 0) == 0) {
        start = 7;
    } else {
        return std::nullopt;
    }
    // With start at 8 and the first delimiter at 11, three characters are taken. With no
    // delimiter, npos minus start still reaches past the end, so substr takes the rest. The
    // backslash ends the host as a slash does.
    std::string authority = lower.substr(start, lower.find_first_of("/?#\\", start) - start);
    // The user part has to go before the port, because it may hold a colon itself: "a:b@host:80"
    // becomes "host:80" and then "host", while cutting at the colon first would leave "a".
    // Dropping the user part also keeps a name placed before the @ from being compared as the
    // host.
    if (std::size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    if (std::size_t colon = authority.find(':'); colon != std::string::npos) authority.erase(colon);
    if (authority.empty()) return std::nullopt;
    return authority;
}

// Length of the UTF-8 sequence starting at text[i], or 0 when it is not valid UTF-8 (overlong
// forms, surrogates and values past U+10FFFF included).
std::size_t utf8SequenceLength(std::string_view text, std::size_t i) {
    // The lead byte gives the length, its payload bits and the smallest value that needs that
    // length; each following byte adds six bits. For E2 82 AC the value goes 2, 130, 8364
    // (0x20AC), which is at least 0x800, so the result is 3. For C0 80 the value is 0, below the
    // minimum of 0x80, so the result is 0. The index must lie inside the text.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned int value = 0;
    unsigned int minimum = 0;
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1Fu, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0Fu, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07u, minimum = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop reads ahead, so a sequence cut off by the end of the text counts as
    // invalid instead of being read past its end.
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(i + k) & 0x3Fu);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    return length;
}

// The first line of the file's first bytes as a title, or nothing when it gives none.
std::optional<std::string> titleFromBytes(std::string_view bytes) {
    // A UTF-8 byte order mark would otherwise count as the first character of the title and shield
    // leading spaces from the trimming below.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::string_view line = bytes.substr(0, bytes.find_first_of("\r\n"));
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    if (line.empty()) return std::nullopt;
    std::size_t characters = 0;
    std::size_t end = 0;
    while (end < line.size()) {
        const unsigned char c = static_cast<unsigned char>(line[end]);
        if (c < 0x20 || c == 0x7F) return std::nullopt;
        // A long line is cut here rather than rejected. The end offset moves by whole sequences,
        // so the cut never splits a character, and a sequence beyond the limit is not decoded, so
        // it can't spoil the title.
        if (characters == CrossPromoLayer::titleMaxCharacters) break;
        const std::size_t length = utf8SequenceLength(line, end);
        if (length == 0) return std::nullopt;
        end += length;
        ++characters;
    }
    // Trimmed a second time because the cut can fall just after a space inside the line.
    std::string title(line.substr(0, end));
    while (!title.empty() && title.back() == ' ') title.pop_back();
    if (title.empty()) return std::nullopt;
    return title;
}

void playClick() {
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->play("button.mp3", false, 1.0f);
}

}  // namespace

bool CrossPromoLayer::isOutsideAddress(const std::string& url) { return webHost(url).has_value(); }

// The host must match exactly, apart from case, to stay in the view. The two store words are
// searched in the whole address, so a link on the service's own host that carries one of them in
// its path or query still goes through the gate.
CrossPromoLayer::LinkRule CrossPromoLayer::linkRuleFor(const std::string& url) {
    const std::optional<std::string> host = webHost(url);
    if (!host) return LinkRule::Refuse;
    const std::string lower = lowered(url);
    const bool storeWord = lower.find("itunes") != std::string::npos || lower.find("google") != std::string::npos;
    if (*host == lowered(GameConfig::crossPromoHost) && !storeWord) return LinkRule::LoadInView;
    return LinkRule::ThroughGate;
}

std::string CrossPromoLayer::titleFromFile() {
    const std::string path = engine::FileUtils::shared().getWritablePath() + titleFileName;
    std::error_code error;
    // A missing file is a normal case and gives an empty title without a warning. The error_code
    // form reports a failed check as false instead of throwing.
    if (!std::filesystem::is_regular_file(path, error)) return {};
    std::ifstream file(path, std::ios::binary);
    std::string bytes(titleFileReadLimit, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Shrinks the buffer to what was really read. A file that can't be opened leaves a count of 0,
    // so it ends as an unusable title with the warning below.
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    std::optional<std::string> title = titleFromBytes(bytes);
    if (!title) {
        engine::logTagged(engine::LogLevel::Warning, "menus",
                          "%s gives no usable title (empty first line or not UTF-8 text); using the localized one",
                          titleFileName);
        return {};
    }
    return *title;
}

CrossPromoLayer* CrossPromoLayer::create() {
    auto* layer = new CrossPromoLayer();
    if (!layer->init()) {
        // Deleted directly because the layer has not yet been handed to autorelease.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool CrossPromoLayer::init() {
    if (!CustomLayer::init()) return false;
    const engine::Size visible = CustomGlobals::visibleSize;
    headerHeight = (CustomGlobals::deviceType == 1 ? 0.15f : 0.2f) * visible.height;

    // The bar is one unit taller than headerHeight so that it overlaps the web view's top edge.
    // With a visible height of 1000 and deviceType 1, headerHeight is 150: the bar is 151 high
    // with its bottom at 849 when shown, and the web view's top is at 850.
    headerBar = engine::LayerColor::create(engine::Color4B{235, 33, 46, 255}, CustomGlobals::canvasSize.width,
                                           headerHeight + 1);
    headerBar->setAnchorPoint({0.5f, 0});
    headerBar->setPosition(headerHiddenPosition());
    addChild(headerBar);

    // The web view may be null, so code that moves or loads it tests the pointer first.
    webView = engine::WebView::create();
    if (webView) {
        webView->setAnchorPoint({0.5f, 1});
        webView->setPosition(webViewHiddenPosition());
        webView->setContentSize({visible.width, visible.height - headerHeight});
        webView->setScalesPageToFit(true);
        webView->setOnShouldStartLoading(
            [this](engine::WebView* view, const std::string& url) { return onWebViewShouldStartLoading(view, url); });
        // A page that loads or fails changes nothing here.
        webView->setOnDidFinishLoading([](engine::WebView*, const std::string&) {});
        webView->setOnDidFailLoading([](engine::WebView*, const std::string&) {});
        addChild(webView);
    }

    engine::MenuItem* home =
        engine::MenuItemImage::create("mainmenubutton.png", {}, {}, [this](engine::Ref* sender) { closeButtonCallback(sender); });
    home->setPosition(0, 0);
    closeMenu = engine::Menu::createWithItem(home);
    const engine::Size item = home->getContentSize();
    // Puts the button in the bar's top left corner, pushed 2 units outward both ways: a centred
    // item 100 wide gets x = 48, so its left edge lies at -2.
    closeMenu->setPosition(0.5f * item.width - 2, headerBar->getContentSize().height - 0.5f * item.height + 2);
    headerBar->addChild(closeMenu);

    titleText = engine::TextWidget::create("", AppSettings::getSystemFontBold(), 65 * CustomGlobals::deviceScaleFactor);
    titleText->setAnchorPoint({0.5f, 0.5f});
    headerBar->addChild(titleText);
    titleText->setNormalizedPosition({0.5f, 0.5f});

    // The page covers the screen while it is active: its touches go to nothing beneath.
    engine::EventListenerTouchOneByOne* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch*) { return isActive(); };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(touches, this);

    deactivate();
    return true;
}

engine::Vec2 CrossPromoLayer::headerHiddenPosition() const {
    return {0.5f * CustomGlobals::visibleSize.width, CustomGlobals::visibleSize.height};
}
engine::Vec2 CrossPromoLayer::headerShownPosition() const {
    return headerHiddenPosition() - engine::Vec2{0, headerBar->getContentSize().height};
}
engine::Vec2 CrossPromoLayer::webViewHiddenPosition() const { return {0.5f * CustomGlobals::visibleSize.width, -headerHeight}; }
// Needs a web view. Adding the view's height and headerHeight to the hidden position leaves its
// top at the visible height minus headerHeight, so its bottom is at 0.
engine::Vec2 CrossPromoLayer::webViewShownPosition() const {
    return webViewHiddenPosition() + engine::Vec2{0, webView->getContentSize().height + headerHeight};
}

void CrossPromoLayer::turnOn() {
    std::string title = titleFromFile();
    titleText->setText(title.empty() ? AppSettings::getLocalizedText(fallbackTitleKey) : title);
    if (webView) slideIn(true);
}

// Into view; the page takes input when the web view has arrived.
void CrossPromoLayer::slideIn(bool loadPage) {
    headerBar->stopAllActions();
    headerBar->runAction(engine::MoveTo::create(slideDuration, headerShownPosition()));
    webView->stopAllActions();
    webView->runAction(engine::Sequence::create(engine::MoveTo::create(slideDuration, webViewShownPosition()),
                                                engine::CallFunc::create([this, loadPage] {
                                                    // Must come before loadURL:
                                                    // onWebViewShouldStartLoading refuses every address
                                                    // while the layer is inactive, the first page
                                                    // included.
                                                    activate();
                                                    if (loadPage) webView->loadURL(AppSettings::getCrosspromoURL());
                                                })));
}

void CrossPromoLayer::slideOut() {
    headerBar->stopAllActions();
    headerBar->runAction(engine::MoveTo::create(slideDuration, headerHiddenPosition()));
    if (webView) {
        webView->stopAllActions();
        webView->runAction(engine::MoveTo::create(slideDuration, webViewHiddenPosition()));
    }
}

// Stopping the web view's actions also drops a slide in that has not finished, whose last step
// would activate the layer again. The menu is turned on only after the slide, and the scene is
// looked up at that moment, not captured.
void CrossPromoLayer::turnOff() {
    deactivate();
    headerBar->stopAllActions();
    headerBar->runAction(engine::MoveTo::create(slideDuration, headerHiddenPosition()));
    auto menuOn = engine::CallFunc::create([] {
        GameScene* scene = GameScene::sharedInstance();
        if (scene && scene->menuLayer) scene->menuLayer->turnOn();
    });
    if (webView) {
        webView->stopAllActions();
        webView->runAction(engine::Sequence::create(engine::MoveTo::create(slideDuration, webViewHiddenPosition()), menuOn));
    } else {
        // With no web view to carry the sequence, the layer itself waits as long as the slide
        // takes, so the menu comes on at the same time either way.
        runAction(engine::Sequence::create(engine::DelayTime::create(slideDuration), menuOn));
    }
}

void CrossPromoLayer::closeButtonCallback(engine::Ref*) {
    if (!isActive()) return;
    // A bounce starts only when none is running, so that two scalings never work against each
    // other.
    if (closeMenu->getNumberOfRunningActions() == 0) {
        closeMenu->runAction(engine::Sequence::create(engine::ScaleTo::create(0.25f, 1.2f), engine::ScaleTo::create(0.25f, 1.0f)));
    }
    playClick();
    // Clears a pending OpenUrl, so that a gate success arriving after the page was closed opens
    // nothing.
    action = None;
    turnOff();
}

// True lets the view load the address. A link for the gate returns false too, since it is opened
// outside the game, if at all. The layer is deactivated before the gate appears, so further links
// from the page are refused meanwhile.
bool CrossPromoLayer::onWebViewShouldStartLoading(engine::WebView*, const std::string& url) {
    if (!isActive()) return false;
    switch (linkRuleFor(url)) {
        case LinkRule::LoadInView:
            return true;
        case LinkRule::Refuse:
            engine::logTagged(engine::LogLevel::Info, "menus", "cross-promotion: a link that is no web address was refused");
            return false;
        case LinkRule::ThroughGate:
            break;
    }
    deactivate();
    slideOut();
    if (ParentGateLayer* gate = ParentGateLayer::sharedInstance()) {
        gate->turnOnWithDelegateActionUrl(this, OpenUrl, url);
    } else {
        // Without a gate the link counts as not approved: the page slides back in and the address
        // is not opened.
        onParentGateFailure();
    }
    return false;
}

// Any action other than OpenUrl is ignored and leaves the page where it is. The slide back starts
// before the address is opened, so the page is on its way into view when the player leaves the
// game.
void CrossPromoLayer::onParentGateSuccess() {
    if (action != OpenUrl) return;
    if (webView) slideIn(false);
    // The address came from the page: only a web address leaves the game.
    if (isOutsideAddress(url)) {
        Navigation::navigateToURL(url);
    } else {
        engine::logTagged(engine::LogLevel::Warning, "menus", "cross-promotion: refused to open a link that is no web address");
    }
}

void CrossPromoLayer::onParentGateFailure() {
    if (webView) slideIn(false);
}
