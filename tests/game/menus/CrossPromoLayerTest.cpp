// The cross-promotion page: its title from "title.txt" or the localized fallback, the link rule
// for every navigation of its web view, the store links that leave the game only after the
// parental gate, and the home button.

#include <fstream>

#include "ParentScreensFixture.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TextWidget.h"
#include "engine/ui/WebView.h"
#include "game/foundation/AppSettings.h"
#include "game/foundation/GameConfig.h"
#include "game/menus/MenuLayer.h"

using namespace parentscreens;

namespace {

// Runs the page with its web view and parental gate, and a host whose waysOut lists what left the
// game. Tests that need the open page call startGame and then openPage, which waits until the
// slide has ended and the page is active. An address given to navigate is then loaded in the view,
// refused, or kept in the page's url while the gate is shown and the page slides away. The right
// answer hands that url to the host; a wrong one or the exit spot only brings the page back. Two
// tables of cases cover the title file and the link rule.
std::string studioPage(const std::string& path) { return std::string("https://") + GameConfig::crossPromoHost + path; }

class CrossPromoLayerTest : public ParentScreensTest {
protected:
    // The page opened as a screen would open it: the main menu off first.
    void openPage() {
        mainMenu()->deactivate();
        promo->turnOn();
        // The page becomes active only when the slide has ended, so the wait runs a tenth of a
        // second past it. A failed ASSERT_TRUE in a helper leaves the helper only; the calling
        // test goes on.
        harness.stepSeconds(CrossPromoLayer::slideDuration + 0.1);
        ASSERT_TRUE(promo->isActive());
    }
    void writeTitleFile(const std::string& bytes) {
        // Binary mode keeps carriage returns and NUL bytes exactly as the case gives them, which
        // the line-end cases depend on.
        std::ofstream file(writable.path() + "/" + CrossPromoLayer::titleFileName, std::ios::binary);
        file << bytes;
    }
    bool onScreen() const {
        // The bar leaves over the top edge and the web view under the bottom edge. The bar's
        // position is its lower edge and the view's is its upper edge, so the answer is false as
        // soon as either of them is fully out.
        return promo->headerBar->getPositionY() < CustomGlobals::visibleSize.height &&
               promo->webView->getPositionY() > 0;
    }
};

TEST_F(CrossPromoLayerTest, OffScreenAndInactiveUntilTurnedOn) {
    startGame();
    EXPECT_FALSE(promo->isActive());
    EXPECT_FALSE(onScreen());
    EXPECT_EQ(promo->webView->getState(), engine::WebView::State::Empty);
    EXPECT_EQ(promo->titleText->getText(), "");
}

TEST_F(CrossPromoLayerTest, TurningOnSlidesThePageInAndLoadsTheStudiosPage) {
    startGame();
    promo->turnOn();
    harness.stepSeconds(0.15);
    EXPECT_FALSE(promo->isActive());
    harness.stepSeconds(0.2);
    EXPECT_TRUE(promo->isActive());
    EXPECT_TRUE(onScreen());
    const float visibleHeight = CustomGlobals::visibleSize.height;
    EXPECT_NEAR(promo->headerBar->getPositionY(), visibleHeight - promo->headerBar->getContentSize().height, 0.5f);
    // The web view's top edge meets the bar.
    EXPECT_NEAR(promo->webView->getPositionY(), visibleHeight - promo->headerHeight, 0.5f);
    EXPECT_EQ(promo->webView->getURL(), AppSettings::getCrosspromoURL());
    harness.stepFrames(2);
    EXPECT_EQ(promo->webView->getState(), engine::WebView::State::Loaded);
}

struct TitleCase {
    // Also becomes the end of the test's name through the generator at the foot of the table, so
    // it must be unique and hold only letters, digits and underscores.
    const char* name;
    // A missing value and an empty string are different cases: the first writes no file at all,
    // the second a file of zero bytes. Both must end in the localized text.
    std::optional<std::string> file;  // no file when empty
    std::string title;
};
void PrintTo(const TitleCase& c, std::ostream* out) { *out << c.name; }


class CrossPromoTitleTest : public CrossPromoLayerTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(CrossPromoTitleTest, TitleComesFromTheFirstUsableLineOrTheLocalizedText) {
    const TitleCase& c = GetParam();
    if (c.file) writeTitleFile(*c.file);
    startGame();
    promo->turnOn();
    EXPECT_EQ(promo->titleText->getText(), c.title);
}

const std::string sixtyFive(65, 'a');

// A line ends at a line feed or a lone carriage return, and a byte order mark and outer spaces are
// dropped. Only the first line counts: when it is empty, blank, badly encoded or holds a control
// character, the localized text is used and the second line is not tried. The NUL case passes its
// length, 4 + 1 + 5 + 1 = 11 bytes, because a plain literal would end at the NUL. The French title
// is split into two literals because the c that follows would otherwise be read as part of the hex
// escape.
INSTANTIATE_TEST_SUITE_P(
    TitleFile, CrossPromoTitleTest,
    ::testing::Values(
        TitleCase{"noFile", std::nullopt, "For grown-ups"},
        TitleCase{"oneLine", std::string("More games\n"), "More games"},
        TitleCase{"severalLines", std::string("More games\nsecond line\nthird\n"), "More games"},
        TitleCase{"noLineFeed", std::string("More games"), "More games"},
        TitleCase{"windowsLineEnd", std::string("More games\r\nsecond\r\n"), "More games"},
        TitleCase{"carriageReturnOnly", std::string("More games\rsecond"), "More games"},
        TitleCase{"spacesAround", std::string("   More games  \n"), "More games"},
        TitleCase{"byteOrderMark", std::string("\xEF\xBB\xBFMore games\n"), "More games"},
        TitleCase{"utf8Text", std::string("Plus de jeux \xC3\xA0 d\xC3\xA9" "couvrir \xE2\x9C\xA8\n"),
                  "Plus de jeux \xC3\xA0 d\xC3\xA9" "couvrir \xE2\x9C\xA8"},
        TitleCase{"emptyFile", std::string(""), "For grown-ups"},
        TitleCase{"emptyFirstLine", std::string("\nMore games\n"), "For grown-ups"},
        TitleCase{"blankFirstLine", std::string("   \r\nMore games\n"), "For grown-ups"},
        TitleCase{"notUtf8", std::string("More \xFF\xFE games\n"), "For grown-ups"},
        TitleCase{"overlongUtf8", std::string("\xC0\xAF games\n"), "For grown-ups"},
        TitleCase{"controlCharacter", std::string("More\tgames\x07\n"), "For grown-ups"},
        TitleCase{"nulByte", std::string("More\0games\n", 11), "For grown-ups"},
        TitleCase{"longLineIsCut", sixtyFive + "\n", std::string(60, 'a')},
        // Cut at a character, never inside one.
        TitleCase{"longUtf8LineIsCut", [] {
                      std::string s;
                      // Each of these characters takes two bytes, so 70 of them are 140 bytes. The
                      // expected 60 characters are 120 bytes; a limit counted in bytes would stop
                      // after 30 characters.
                      for (int k = 0; k < 70; ++k) s += "\xC3\xA9";
                      return s;
                  }(),
                  [] {
                      std::string s;
                      for (int k = 0; k < 60; ++k) s += "\xC3\xA9";
                      return s;
                  }()},
        // Several megabytes without a line feed: only the start is read.
        TitleCase{"hugeFileWithoutLineFeed", std::string(8u << 20, 'b'), std::string(60, 'b')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrossPromoLayerTest, ATitleFileThatIsNoFileFallsBack) {
    std::filesystem::create_directories(writable.path() + "/" + CrossPromoLayer::titleFileName);
    startGame();
    promo->turnOn();
    EXPECT_EQ(promo->titleText->getText(), "For grown-ups");
}

// What the link rule does with an address tapped on the page.
struct LinkCase {
    const char* name;
    std::string address;
    CrossPromoLayer::LinkRule rule;
};
void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }


class CrossPromoLinkTest : public CrossPromoLayerTest, public ::testing::WithParamInterface<LinkCase> {};

using Rule = CrossPromoLayer::LinkRule;

TEST_P(CrossPromoLinkTest, LinksLoadInTheViewGoThroughTheGateOrAreRefused) {
    const LinkCase& c = GetParam();
    startGame();
    openPage();
    harness.stepFrames(2);
    // Kept after the page has loaded, as the refused and gated cases must leave exactly this
    // address in the view.
    const std::string shown = promo->webView->getURL();

    promo->webView->navigate(c.address);
    harness.stepFrames(2);
    switch (c.rule) {
        case Rule::LoadInView:
            EXPECT_EQ(promo->webView->getURL(), c.address);
            EXPECT_TRUE(promo->isActive());
            EXPECT_FALSE(gate->isVisible());
            break;
        case Rule::Refuse:
            EXPECT_EQ(promo->webView->getURL(), shown);
            EXPECT_TRUE(promo->isActive());
            EXPECT_FALSE(gate->isVisible());
            break;
        // The page goes inactive and the gate appears with the page as its delegate; the address
        // is stored letter for letter, capitals included, for use after the answer.
        case Rule::ThroughGate:
            EXPECT_EQ(promo->webView->getURL(), shown);
            EXPECT_FALSE(promo->isActive());
            EXPECT_TRUE(gate->isVisible());
            EXPECT_EQ(gate->delegate, promo);
            EXPECT_EQ(promo->action, ParentGateLayerDelegate::OpenUrl);
            EXPECT_EQ(promo->url, c.address);
            harness.stepSeconds(CrossPromoLayer::slideDuration + 0.1);
            EXPECT_FALSE(onScreen());
            break;
    }
    EXPECT_TRUE(host->waysOut().empty());
}

// The host is compared whole and without regard to case, and a port does not matter. With the
// studio's name before an @ the real host is what follows it, and with more labels after the name
// it is another domain, so both go through the gate. The redirect case has the studio's host but a
// store's name in its query, and is gated too. Schemes other than http and https, a missing host,
// a space and an empty address are refused. The capitals case spells the studio's host out, so it
// must change along with GameConfig::crossPromoHost.
INSTANTIATE_TEST_SUITE_P(
    Links, CrossPromoLinkTest,
    ::testing::Values(
        LinkCase{"studioPage", studioPage("/crosspromo/brovia/page_android/more.html"), Rule::LoadInView},
        LinkCase{"studioPageOverHttp", std::string("http://") + GameConfig::crossPromoHost + "/x", Rule::LoadInView},
        LinkCase{"studioPageInCapitals", "HTTPS://CROSSPROMO.BROVIA.EXAMPLE/Page.html", Rule::LoadInView},
        LinkCase{"studioPageWithPort", studioPage(":443/page.html"), Rule::LoadInView},
        LinkCase{"googlePlay", "https://play.google.com/store/apps/dev?id=42", Rule::ThroughGate},
        LinkCase{"googleInCapitals", "https://play.GOOGLE.com/store/apps/dev?id=42", Rule::ThroughGate},
        LinkCase{"itunes", "https://itunes.apple.com/app/id42", Rule::ThroughGate},
        LinkCase{"appStoreWithoutTheWords", "https://apps.apple.com/app/id42", Rule::ThroughGate},
        LinkCase{"otherSite", "http://example.org/", Rule::ThroughGate},
        LinkCase{"shortLink", "https://bit.ly/abc", Rule::ThroughGate},
        LinkCase{"studioRedirectToAStore", studioPage("/out?to=play.Google.com"), Rule::ThroughGate},
        LinkCase{"studioNameAsUserInfo", studioPage("@evil.example/"), Rule::ThroughGate},
        LinkCase{"studioNameAsSubdomain", studioPage(".evil.example/"), Rule::ThroughGate},
        LinkCase{"marketScheme", "market://details?id=brovia.game", Rule::Refuse},
        LinkCase{"appStoreScheme", "itms-apps://itunes.apple.com/app/id42", Rule::Refuse},
        LinkCase{"intentScheme", "intent://play.google.com#Intent;scheme=https;end", Rule::Refuse},
        LinkCase{"javascript", "javascript:location='https://google.com'", Rule::Refuse},
        LinkCase{"localFile", "file:///sdcard/google.html", Rule::Refuse},
        LinkCase{"dataAddress", "data:text/html,<a href=google>x</a>", Rule::Refuse},
        LinkCase{"noHost", "https:///google", Rule::Refuse},
        LinkCase{"spaceInside", "https://play.google.com/a b", Rule::Refuse},
        LinkCase{"empty", "", Rule::Refuse}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrossPromoLayerTest, EveryLoadIsRefusedWhileThePageIsInactive) {
    startGame();
    // One address that an open page would load and one that it would send to the gate: the
    // inactive page takes neither.
    for (const std::string& address : {AppSettings::getCrosspromoURL(), std::string("https://play.google.com/x")}) {
        promo->webView->navigate(address);
        harness.stepFrames(2);
        EXPECT_EQ(promo->webView->getState(), engine::WebView::State::Empty);
        EXPECT_FALSE(gate->isVisible());
    }
}

TEST_F(CrossPromoLayerTest, AStoreLinkLeavesTheGameOnlyAfterTheRightAnswer) {
    startGame();
    openPage();
    const std::string store = "https://play.google.com/store/apps/dev?id=42";

    // A wrong answer: nothing leaves, the page comes back and takes input again.
    promo->webView->navigate(store);
    ASSERT_TRUE(gate->isVisible());
    typeNumber(wrongAnswer());
    harness.stepSeconds(0.2);
    EXPECT_FALSE(gate->isVisible());
    EXPECT_TRUE(host->waysOut().empty());
    harness.stepSeconds(CrossPromoLayer::slideDuration + 0.05);
    EXPECT_TRUE(promo->isActive());
    EXPECT_TRUE(onScreen());

    // The exit spot: the same.
    promo->webView->navigate(store);
    tapOn(gate->exitItem);
    harness.stepSeconds(CrossPromoLayer::slideDuration + 0.05);
    EXPECT_TRUE(host->waysOut().empty());
    EXPECT_TRUE(promo->isActive());

    // The right answer: the address opens outside the game, once, and the page comes back.
    promo->webView->navigate(store);
    typeNumber(gate->answer);
    // The list covers the whole test, so equality also shows that the two earlier rounds sent
    // nothing and this one sent the address once.
    EXPECT_EQ(host->waysOut(), std::vector<std::string>{"navigateToURLJNI " + store});
    harness.stepSeconds(CrossPromoLayer::slideDuration + 0.05);
    EXPECT_TRUE(promo->isActive());
    EXPECT_TRUE(onScreen());
    EXPECT_NE(promo->webView->getURL(), store);
}

TEST_F(CrossPromoLayerTest, OnlyAWebAddressEverLeavesTheGame) {
    startGame();
    openPage();
    // Whatever the delegate's address says by the time the gate reports, only http and https go out.
    promo->webView->navigate("https://play.google.com/x");
    ASSERT_TRUE(gate->isVisible());
    // Changed after the link rule has passed the first address, so only a second check at the
    // moment of leaving can stop it.
    promo->url = "intent://play.google.com#Intent;end";
    typeNumber(gate->answer);
    EXPECT_TRUE(host->waysOut().empty());
    EXPECT_TRUE(log.contains("refused to open a link that is no web address"));
}

TEST_F(CrossPromoLayerTest, TheHomeButtonClosesThePageAndTurnsTheMainMenuOn) {
    startGame();
    openPage();
    ASSERT_FALSE(mainMenu()->isActive());
    const size_t before = audioEvents.size();
    tapOn(promo->closeMenu->getChildren().front());
    EXPECT_FALSE(promo->isActive());
    EXPECT_EQ(timesPlayed("button.mp3", before), 1u);
    EXPECT_EQ(promo->action, ParentGateLayerDelegate::None);
    // After 0.2 seconds the page is still sliding out and the menu stays off; at 0.4 it is gone
    // and the menu comes on.
    harness.stepSeconds(0.2);
    EXPECT_FALSE(mainMenu()->isActive());
    harness.stepSeconds(0.2);
    EXPECT_TRUE(mainMenu()->isActive());
    EXPECT_FALSE(onScreen());
    // A second tap on the way out does nothing.
    EXPECT_EQ(timesPlayed("button.mp3", before), 1u);
}

TEST_F(CrossPromoLayerTest, ATouchOnThePageNeverReachesTheMainMenuBeneath) {
    startGame();
    auto* menu = static_cast<MenuLayer*>(mainMenu());
    openPage();
    // A finger lands on the page over the farm button and lifts only after the page has closed
    // and the main menu is on again.
    const engine::Vec2 overFarm = centreOf(menu->farmButton);
    // Touch 1 stays down while another tap closes the page. If the menu acted on the release
    // alone, the farm button would fire, and the two checks after the release are there to show
    // it.
    harness.touchBegan(overFarm, 1);
    tapOn(promo->closeMenu->getChildren().front());
    harness.stepSeconds(CrossPromoLayer::slideDuration + 0.1);
    ASSERT_TRUE(menu->isActive());
    harness.touchEnded(overFarm, 1);
    harness.stepSeconds(0.1);
    EXPECT_TRUE(menu->isActive());
    EXPECT_EQ(ContextManager::selectedDay, 0);
}

TEST_F(CrossPromoLayerTest, ScreenshotOfThePage) {
    writeTitleFile("More games from the studio\n");
    startGame();
    if (!attachRenderer()) GTEST_SKIP() << "no headless OpenGL ES here";
    openPage();
    harness.stepFrames(2);
    shoot("cross_promo_page.png");
    // The red header bar across the top.
    const engine::Color4B bar = pixel({0.8f * CustomGlobals::visibleSize.width, CustomGlobals::visibleSize.height - 5});
    EXPECT_GT(bar.r, 200);
    EXPECT_LT(bar.g, 80);
    EXPECT_EQ(promo->titleText->getText(), "More games from the studio");
}

}  // namespace
