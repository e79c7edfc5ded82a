// The web view's navigation as the game sees it: should-start-loading first, then did-finish or
// did-fail on the next frame; refused navigations change nothing. Also the message box and the
// text widget.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TextWidget.h"
#include "engine/ui/WebView.h"
#include "support/CapturedLog.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// Every callback writes a line into journal_, so a test can check what was reported and in which
// order. The callbacks set up here are defaults that single tests replace or clear.
class WebViewTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        scene_ = runScene();
        view_ = WebView::create();
        view_->setContentSize(Size{1920, 900});
        view_->setOnShouldStartLoading([this](WebView* sender, const std::string& address) {
            EXPECT_EQ(sender, view_);
            // Written before the decision, so a refused address leaves its "ask" line too.
            journal_.push_back("ask " + address);
            // The cross-promotion page's rule: store links never load inside the view.
            return address.find("google") == std::string::npos && address.find("itunes") == std::string::npos;
        });
        view_->setOnDidFinishLoading([this](WebView*, const std::string& address) {
            journal_.push_back("finished " + address);
        });
        view_->setOnDidFailLoading([this](WebView*, const std::string& address) {
            journal_.push_back("failed " + address);
        });
        // The view has to be in the running scene, since loads are completed by stepping frames.
        scene_->addChild(view_);
    }

    testsupport::CapturedLog log_;
    Scene* scene_ = nullptr;
    WebView* view_ = nullptr;
    std::vector<std::string> journal_;
};

using Journal = std::vector<std::string>;

// The question is asked inside loadURL itself, before any frame runs. By the time the call
// returns, the address is already the new one and the state is Loading; only the outcome waits for
// the frame.
TEST_F(WebViewTest, AllowedLoadFinishesOnTheNextFrame) {
    view_->loadURL("https://studio.example/crosspromo/index.html?gameId=7");
    EXPECT_EQ(journal_, (Journal{"ask https://studio.example/crosspromo/index.html?gameId=7"}));
    EXPECT_EQ(view_->getState(), WebView::State::Loading);
    EXPECT_EQ(view_->getURL(), "https://studio.example/crosspromo/index.html?gameId=7");
    stepFrames(1);
    EXPECT_EQ(view_->getState(), WebView::State::Loaded);
    EXPECT_EQ(journal_.back(), "finished https://studio.example/crosspromo/index.html?gameId=7");
    // Further frames must not report the same load again: one "ask" and one "finished" make two
    // entries.
    stepFrames(5);
    EXPECT_EQ(journal_.size(), 2u) << "reported once";
}

TEST_F(WebViewTest, RefusedLinkLeavesThePageAsItWas) {
    // A page is loaded first, so that there is an address and a Loaded state for the refusal to
    // leave alone.
    view_->loadURL("https://studio.example/page.html");
    stepFrames(1);
    journal_.clear();

    // The address contains "google", so the rule in SetUp answers false. A refusal is not a
    // failure: after the "ask" neither "finished" nor "failed" may follow, even with two frames to
    // do so.
    view_->navigate("https://play.google.com/store/apps/details?id=x");
    stepFrames(2);
    EXPECT_EQ(journal_, (Journal{"ask https://play.google.com/store/apps/details?id=x"}));
    EXPECT_EQ(view_->getURL(), "https://studio.example/page.html");
    EXPECT_EQ(view_->getState(), WebView::State::Loaded);

    // The refusal must not leave the view stuck, so an allowed link is followed right after it.
    view_->navigate("https://studio.example/other.html");
    stepFrames(1);
    EXPECT_EQ(journal_.back(), "finished https://studio.example/other.html") << "links on the page load";
}

TEST_F(WebViewTest, AddressesTheDesktopCannotLoadFail) {
    struct Case {
        const char* address;
        bool loads;
    };
    // What loads is http, https or file, in any letter case, followed by "://". So "https:/broken"
    // fails for want of a slash, and the empty address fails like any other. None of these
    // contains "google" or "itunes", so the rule in SetUp lets them all through and every failure
    // comes from the address itself.
    const Case cases[] = {
        {"http://example.com", true},      {"HTTPS://EXAMPLE.COM/a", true}, {"file:///tmp/page.html", true},
        {"itms-apps://app/id1", false},    {"about:blank", false},          {"ftp://example.com", false},
        {"", false},                       {"https:/broken", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        journal_.clear();
        // The same view is used throughout, so each case starts from the Loaded or Failed state
        // the last one left and has to replace it.
        view_->navigate(c.address);
        stepFrames(1);
        EXPECT_EQ(journal_.back(), std::string(c.loads ? "finished " : "failed ") + c.address);
        EXPECT_EQ(view_->getState(), c.loads ? WebView::State::Loaded : WebView::State::Failed);
        // The static check must agree with what the view did, as a caller may ask it before
        // navigating at all.
        EXPECT_EQ(WebView::isLoadableAddress(c.address), c.loads);
    }
}

// Both calls come before any frame, so the first load is still pending when the second takes its
// place. Each is asked about, but the first is dropped without a finish or a failure. The second
// frame would show a late report of it.
TEST_F(WebViewTest, NewNavigationReplacesOneStillLoading) {
    view_->loadURL("https://a.example/");
    view_->navigate("https://b.example/");
    stepFrames(2);
    EXPECT_EQ(journal_, (Journal{"ask https://a.example/", "ask https://b.example/", "finished https://b.example/"}));
}

TEST_F(WebViewTest, CallbacksMayNavigateAgain) {
    // Takes the place of the callback from SetUp. The check on the address ends the chain: without
    // it, each finish would start another load.
    view_->setOnDidFinishLoading([this](WebView* sender, const std::string& address) {
        journal_.push_back("finished " + address);
        if (address == "https://a.example/") sender->navigate("https://b.example/");
    });
    view_->loadURL("https://a.example/");
    // The finish of the first page starts the second from within the frame's own update, and the
    // second then needs a frame of its own. The third leaves room to see that nothing more comes.
    stepFrames(3);
    EXPECT_EQ(journal_, (Journal{"ask https://a.example/", "finished https://a.example/", "ask https://b.example/",
                                 "finished https://b.example/"}));
}

TEST_F(WebViewTest, CallbacksMayReplaceThemselvesWhileTheyRun) {
    // At 100 characters the string is too long to be held inside the string object, so each
    // closure's copy is a separate allocation. A closure destroyed in the middle of its call would
    // then be reading freed memory.
    const std::string note(100, 'n');  // kept by the running closures, on the heap
    view_->setOnShouldStartLoading([this, note](WebView* sender, const std::string& address) {
        // Clearing the callback comes first and the captured values are used afterwards. That
        // order is the point of the test: the view has to keep the running function alive until it
        // returns, though it no longer holds it as its callback.
        sender->setOnShouldStartLoading(nullptr);
        journal_.push_back("ask " + address + " " + std::to_string(note.size()));
        return true;
    });
    view_->setOnDidFinishLoading([this, note](WebView* sender, const std::string& address) {
        sender->setOnDidFinishLoading(nullptr);
        journal_.push_back("finished " + address + " " + std::to_string(note.size()));
    });
    view_->loadURL("https://a.example/");
    stepFrames(1);
    // Both callbacks are gone by now, so this load adds nothing to the journal. The new address
    // shows that it went ahead all the same.
    view_->loadURL("https://b.example/");
    stepFrames(1);
    EXPECT_EQ(journal_, (Journal{"ask https://a.example/ 100", "finished https://a.example/ 100"}));
    EXPECT_EQ(view_->getURL(), "https://b.example/");
}

TEST_F(WebViewTest, WithoutAskingEveryLoadIsAllowed) {
    // A fresh view with no callbacks, unlike view_. An unset question counts as a yes, and an
    // unset finish callback is passed over.
    WebView* plain = WebView::create();
    scene_->addChild(plain);
    plain->loadURL("http://example.com/");
    stepFrames(1);
    EXPECT_EQ(plain->getState(), WebView::State::Loaded);
}

TEST_F(WebViewTest, PanelShowsTheAddressAndTheState) {
    // No page is drawn on this platform; a text panel stands in for it. Its first line is the
    // address, or "(no page)" before any load, and its second the state, so the text has to change
    // with each step of a load.
    EXPECT_FALSE(WebView::rendersPages());
    EXPECT_EQ(view_->getPanelText(), "(no page)\nempty");
    view_->loadURL("https://studio.example/");
    EXPECT_EQ(view_->getPanelText(), "https://studio.example/\nloading");
    stepFrames(1);
    EXPECT_EQ(view_->getPanelText(), "https://studio.example/\nloaded");
    view_->setScalesPageToFit(true);
    EXPECT_TRUE(view_->getScalesPageToFit());
}

TEST(MessageBoxTest, ObserverSeesEveryBoxAndThePresenterShowsIt) {
    struct Recorder : MessageBoxPresenter {
        // The presenter is handed over for good, so it writes into a list owned by the test rather
        // than one of its own, which could not be reached afterwards. That list must outlive the
        // presenter.
        explicit Recorder(std::vector<std::string>& shown) : shown(shown) {}
        void show(const std::string& title, const std::string& message) override {
            shown.push_back(title + "|" + message);
        }
        std::vector<std::string>& shown;
    };
    std::vector<std::string> seen, shown;
    // The lambda refers to locals of this test, while the observer stays set for the whole
    // process. That is why it is cleared at the end.
    setMessageBoxObserver(
        [&](const std::string& title, const std::string& message) { seen.push_back(title + "|" + message); });
    setMessageBoxPresenter(std::make_unique<Recorder>(shown));
    // One call reaches both: the observer is told of the box and the presenter shows it, with the
    // same title and message.
    showMessageBox("NoInternetTitle", "NoInternet");
    EXPECT_EQ(seen, (std::vector<std::string>{"NoInternetTitle|NoInternet"}));
    EXPECT_EQ(shown, seen);

    testsupport::CapturedLog log;
    // With no presenter the box goes to the log as "alert: ", the title, ": " and the message. The
    // recorder's list stays at one entry.
    setMessageBoxPresenter(nullptr);
    showMessageBox("Title", "Message");
    EXPECT_TRUE(log.contains("alert: Title: Message")) << log.text();
    EXPECT_EQ(shown.size(), 1u);
    setMessageBoxObserver(nullptr);
}

class TextWidgetTest : public testsupport::EngineTest {};

TEST_F(TextWidgetTest, StartsEmptyAndTakesItsTextLater) {
    testsupport::CapturedLog log;
    TextWidget* title = TextWidget::create("", "fonts/Helvetica-Bold.ttf", 65);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getText(), "");
    EXPECT_EQ(title->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(title->getFontSize(), 65);
    // Kept as the measure for the last check: the widget has to size itself again when text
    // arrives, not only on creation.
    float emptyWidth = title->getContentSize().width;
    title->setText("Other games");
    EXPECT_EQ(title->getString(), "Other games");
    // Without any font the text could not be measured, and the width check below would fail for
    // the wrong reason, so the test stops here.
    ASSERT_TRUE(title->hasFont()) << "the bold fallback stands in for a missing font file";
    EXPECT_GT(title->getContentSize().width, emptyWidth);
}

}  // namespace
