// The parental gate as a lock: the right two digits, tens first, report success once; everything
// else (a wrong answer, the exit spot, a touch beside the panel, quick presses while it decides or
// shakes, the back key) never does, and every opening reports one outcome.

#include <iostream>
#include <set>

#include "ParentScreensFixture.h"
#include "TextOnScreen.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/MenuItem.h"
#include "game/menus/MenuLayer.h"

using namespace parentscreens;
using textonscreen::readText;
using textonscreen::TextOnScreen;

namespace {

class ParentGateLayerTest : public ParentScreensTest {
protected:
    void openGate(ParentGateLayerDelegate::Action action = ParentGateLayerDelegate::OpenUrl,
                  const std::string& url = "https://example.com/") {
        // A screen over the main menu opens the gate; the main menu is off meanwhile.
        mainMenu()->deactivate();
        screen = RecordingDelegate::create();
        root->addChild(screen);
        gate->turnOnWithDelegateActionUrl(screen, action, url);
        ASSERT_TRUE(gate->isVisible());
        ASSERT_TRUE(gate->isActive());
    }
    engine::Vec2 panelCentre() const { return gate->panel->getPosition(); }

    RecordingDelegate* screen = nullptr;
};

using Heard = std::vector<std::string>;

TEST_F(ParentGateLayerTest, OpeningWritesTheActionAndAddressIntoTheDelegate) {
    startGame();
    EXPECT_FALSE(gate->isVisible());
    EXPECT_FALSE(gate->isActive());
    openGate(ParentGateLayerDelegate::OpenUrl, "https://example.com/store");
    EXPECT_EQ(screen->action, ParentGateLayerDelegate::OpenUrl);
    EXPECT_EQ(screen->url, "https://example.com/store");
    EXPECT_EQ(gate->delegate, screen);
    EXPECT_EQ(gate->firstDigit, -1);
    EXPECT_TRUE(screen->heard.empty());
}

class GateTableTest;

// What the player does after the gate opened, and what the delegate must hear.
struct GateCase {
    const char* name;
    std::function<void(GateTableTest&, ParentGateLayer&)> play;
    Heard heard;
    // "button.mp3" plays: once per key accepted, once for the exit spot.
    size_t clicks;
};
void PrintTo(const GateCase& c, std::ostream* out) { *out << c.name; }


class GateTableTest : public ParentGateLayerTest, public ::testing::WithParamInterface<GateCase> {
public:
    void tapKey(int digit) { typeDigit(digit); }
    void tapAt(engine::Vec2 p) { harness.tap(p); }
    void wait(double seconds) { harness.stepSeconds(seconds); }
    int answer() const { return gate->answer; }
    int wrong() const { return wrongAnswer(); }
    void back() { harness.backKey(); }
    engine::Vec2 exitSpot() const { return centreOf(gate->exitItem); }
};

TEST_P(GateTableTest, OnlyTheRightTwoDigitsEverSucceed) {
    const GateCase& c = GetParam();
    startGame();
    // Every question of the pool, so that no case passes by the luck of one question.
    for (unsigned draw = 0; draw < 7; ++draw) {
        SCOPED_TRACE(draw);
        engine::setPlatformRandomSource([draw] { return draw; });
        const size_t before = audioEvents.size();
        openGate();
        c.play(*this, *gate);
        harness.stepSeconds(1.0);
        EXPECT_FALSE(harness.director()->isEndRequested());
        EXPECT_EQ(screen->heard, c.heard);
        EXPECT_EQ(timesPlayed("button.mp3", before), c.clicks);
        if (!c.heard.empty()) {
            EXPECT_FALSE(gate->isVisible());
            EXPECT_FALSE(gate->isActive());
            EXPECT_EQ(gate->delegate, c.heard == Heard{"success"} ? screen : nullptr);
        } else {
            // Still open, still waiting for an answer.
            EXPECT_TRUE(gate->isVisible());
            EXPECT_TRUE(gate->isActive());
            gate->exitButtonCallback(nullptr);
            EXPECT_EQ(screen->heard, Heard{"failure"});
        }
        screen->removeFromParent();
    }
}

int tens(int n) { return n / 10 % 10; }
int ones(int n) { return n % 10; }

INSTANTIATE_TEST_SUITE_P(
    Gate, GateTableTest,
    ::testing::Values(
        GateCase{"rightAnswer", [](GateTableTest& t, ParentGateLayer&) {
                     t.tapKey(tens(t.answer()));
                     t.tapKey(ones(t.answer()));
                 },
                 {"success"}, 2},
        GateCase{"rightAnswerSlowly", [](GateTableTest& t, ParentGateLayer&) {
                     t.tapKey(tens(t.answer()));
                     t.wait(2.0);
                     t.tapKey(ones(t.answer()));
                 },
                 {"success"}, 2},
        GateCase{"digitsReversed", [](GateTableTest& t, ParentGateLayer&) {
                     t.tapKey(ones(t.answer()));
                     t.tapKey(tens(t.answer()));
                 },
                 {"failure"}, 2},
        GateCase{"wrongAnswer", [](GateTableTest& t, ParentGateLayer&) {
                     t.tapKey(tens(t.wrong()));
                     t.tapKey(ones(t.wrong()));
                 },
                 {"failure"}, 2},
        // Right tens, wrong ones, then the right ones at once while the second key bounces.
        GateCase{"rightOnesMashedDuringTheBounce", [](GateTableTest& t, ParentGateLayer&) {
                     t.tapKey(tens(t.answer()));
                     t.tapKey((ones(t.answer()) + 1) % 10);
                     t.tapKey(ones(t.answer()));
                 },
                 {"failure"}, 2},
        // ... and while the panel shakes.
        GateCase{"rightOnesMashedDuringTheShake", [](GateTableTest& t, ParentGateLayer&) {
                     t.tapKey(tens(t.answer()));
                     t.tapKey((ones(t.answer()) + 1) % 10);
                     t.wait(0.15);
                     for (int k = 0; k < 10; ++k) {
                         t.tapKey(ones(t.answer()));
                         t.tapKey(tens(t.answer()));
                         t.wait(1.0 / 60);
                     }
                 },
                 {"failure"}, 2},
        // Every key at once with two fingers: the first two presses decide.
        GateCase{"allKeysMashed", [](GateTableTest& t, ParentGateLayer&) {
                     for (int d = 0; d < 10; ++d) t.tapKey(d);
                 },
                 {"failure"}, 2},
        GateCase{"exitSpot", [](GateTableTest& t, ParentGateLayer&) { t.tapAt(t.exitSpot()); }, {"failure"}, 1},
        GateCase{"exitSpotAfterTheTensDigit", [](GateTableTest& t, ParentGateLayer&) {
                     t.tapKey(tens(t.answer()));
                     t.tapAt(t.exitSpot());
                     t.tapKey(ones(t.answer()));
                 },
                 {"failure"}, 2},
        GateCase{"touchBesideThePanel", [](GateTableTest& t, ParentGateLayer&) {
                     t.tapAt({5, 5});
                 },
                 {"failure"}, 0},
        // The exit spot and a touch outside during the shake change nothing: one failure.
        GateCase{"exitAndTouchesDuringTheShake", [](GateTableTest& t, ParentGateLayer&) {
                     t.tapKey(tens(t.wrong()));
                     t.tapKey(ones(t.wrong()));
                     t.wait(0.12);
                     t.tapAt(t.exitSpot());
                     t.tapAt({5, 5});
                 },
                 {"failure"}, 2},
        // Inside the panel but on no key: nothing happens.
        GateCase{"touchOnThePanelBetweenKeys", [](GateTableTest& t, ParentGateLayer& g) {
                     const engine::Size size = g.panel->getContentSize();
                     t.tapAt(g.panel->convertToWorldSpace({0.05f * size.width, 0.35f * size.height}));
                 },
                 {}, 0},
        // The back key does not answer the gate.
        GateCase{"backKey", [](GateTableTest& t, ParentGateLayer&) { t.back(); }, {}, 0},
        GateCase{"oneDigitOnly", [](GateTableTest& t, ParentGateLayer&) { t.tapKey(tens(t.answer())); }, {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParentGateLayerTest, AWrongAnswerShakesThePanelBeforeItFails) {
    startGame();
    openGate();
    const engine::Vec2 rest = panelCentre();
    typeDigit(ones(gate->answer));
    typeDigit(tens(gate->answer) == ones(gate->answer) ? (tens(gate->answer) + 1) % 10 : tens(gate->answer));
    harness.stepSeconds(0.1 + 0.05);
    // Mid-shake: moved sideways, still shown, nothing reported yet.
    EXPECT_NE(gate->panel->getPosition().x, rest.x);
    EXPECT_EQ(gate->panel->getPosition().y, rest.y);
    EXPECT_TRUE(gate->isVisible());
    EXPECT_TRUE(screen->heard.empty());
    harness.stepSeconds(0.2);
    EXPECT_EQ(screen->heard, Heard{"failure"});
    EXPECT_FALSE(gate->isVisible());
    EXPECT_NEAR(gate->panel->getPosition().x, rest.x, 0.01f);
}

TEST_F(ParentGateLayerTest, EveryQuestionOfThePoolAndItsAnswer) {
    startGame();
    // The question shows the pair's second operand first. Draws give index ((r mod 7) ^ 4) & 7,
    // so the fourth pair (5 x 5) never comes up.
    const std::map<std::string, int> expected{{"3 x 7 = ?", 21}, {"6 x 4 = ?", 24}, {"4 x 8 = ?", 32},
                                              {"3 x 9 = ?", 27}, {"7 x 6 = ?", 42}, {"7 x 8 = ?", 56},
                                              {"6 x 9 = ?", 54}};
    std::set<std::string> seen;
    for (unsigned draw : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 13u, 4000000000u}) {
        SCOPED_TRACE(draw);
        engine::setPlatformRandomSource([draw] { return draw; });
        openGate();
        const std::string question = gate->questionLabel->getString();
        EXPECT_EQ(gate->questionShadowLabel->getString(), question);
        ASSERT_TRUE(expected.count(question)) << question;
        EXPECT_EQ(gate->answer, expected.at(question));
        seen.insert(question);
        typeNumber(expected.at(question));
        EXPECT_EQ(screen->heard, Heard{"success"});
        screen->removeFromParent();
    }
    EXPECT_EQ(seen.size(), expected.size());
}

TEST_F(ParentGateLayerTest, KeysShowThePressAndRestWhenTheGateOpensAgain) {
    startGame();
    openGate();
    const engine::Color3B orange{221, 113, 40}, white{255, 255, 255};
    auto digitLabel = [](engine::MenuItem* k) { return static_cast<engine::Label*>(k->getUserData()); };
    for (engine::MenuItem* k : gate->keys) {
        EXPECT_EQ(k->getColor(), white);
        EXPECT_EQ(digitLabel(k)->getColor(), orange);
        EXPECT_EQ(digitLabel(k)->getString(), std::to_string(k->getTag()));
    }
    const int pressed = tens(wrongAnswer());
    typeDigit(pressed);
    harness.stepSeconds(0.2);
    EXPECT_EQ(key(pressed)->getColor(), orange);
    EXPECT_EQ(digitLabel(key(pressed))->getColor(), white);
    EXPECT_EQ(gate->firstDigit, pressed);
    tapOn(gate->exitItem);
    harness.stepFrames(1);
    ASSERT_EQ(screen->heard, Heard{"failure"});

    gate->turnOnWithDelegateActionUrl(screen, ParentGateLayerDelegate::OpenDashboard, "");
    EXPECT_EQ(gate->firstDigit, -1);
    EXPECT_EQ(screen->action, ParentGateLayerDelegate::OpenDashboard);
    for (engine::MenuItem* k : gate->keys) {
        EXPECT_EQ(k->getColor(), white);
        EXPECT_EQ(digitLabel(k)->getColor(), orange);
        EXPECT_FLOAT_EQ(k->getScale(), 1.0f);
    }
    // A fresh answer works after the earlier wrong start.
    typeNumber(gate->answer);
    EXPECT_EQ(screen->heard, (Heard{"failure", "success"}));
}

TEST_F(ParentGateLayerTest, AProductBelowTenIsTypedWithALeadingZero) {
    startGame();
    openGate();
    // A lock configured with a small product: one digit alone is no answer.
    gate->answer = 8;
    typeDigit(8);
    harness.stepSeconds(1.0);
    EXPECT_TRUE(screen->heard.empty());
    EXPECT_TRUE(gate->isActive());
    tapOn(gate->exitItem);
    gate->turnOnWithDelegateActionUrl(screen, ParentGateLayerDelegate::OpenUrl, "https://example.com/");
    gate->answer = 8;
    typeDigit(0);
    typeDigit(8);
    harness.stepSeconds(0.15);
    EXPECT_EQ(screen->heard, (Heard{"failure", "success"}));
}

TEST_F(ParentGateLayerTest, TheKeysWorkInTheReducedArtProfile) {
    startGame(0.5f);
    ASSERT_FLOAT_EQ(CustomGlobals::deviceScaleFactor, 0.5f);
    openGate();
    typeNumber(wrongAnswer());
    harness.stepSeconds(0.3);
    gate->turnOnWithDelegateActionUrl(screen, ParentGateLayerDelegate::OpenUrl, "https://example.com/");
    typeNumber(gate->answer);
    EXPECT_EQ(screen->heard, (Heard{"failure", "success"}));
    tapOn(gate->exitItem);
    EXPECT_EQ(screen->heard, (Heard{"failure", "success"})) << "a closed gate takes no touch";
}

TEST_F(ParentGateLayerTest, ANullDelegateIsRefused) {
    startGame();
    gate->turnOnWithDelegateActionUrl(nullptr, ParentGateLayerDelegate::OpenUrl, "https://example.com/");
    EXPECT_FALSE(gate->isVisible());
    EXPECT_FALSE(gate->isActive());
    EXPECT_TRUE(log.contains("refused to open without a delegate"));
}

TEST_F(ParentGateLayerTest, ThePanelTakesEveryTouchSoNothingBeneathIsPressed) {
    startGame();
    auto* menu = static_cast<MenuLayer*>(mainMenu());
    // The parents' button opens the gate; a finger then lands on the gate over the school button
    // and rests there until the gate has failed and the menu is active again.
    tapOn(menu->parentsButton);
    harness.stepSeconds(0.1);
    ASSERT_TRUE(gate->isVisible());
    const engine::Vec2 overSchool = centreOf(menu->schoolButton);
    harness.touchBegan(overSchool, 1);
    tapOn(gate->exitItem);
    harness.stepSeconds(0.6);
    ASSERT_TRUE(menu->isActive());
    harness.touchEnded(overSchool, 1);
    harness.stepSeconds(0.1);
    EXPECT_EQ(ContextManager::selectedDay, 0);
    EXPECT_TRUE(menu->isActive());
    EXPECT_TRUE(host->waysOut().empty());
}

TEST_F(ParentGateLayerTest, TheParentsButtonLeadsToTheParentsPageOnlyThroughTheGate) {
    startGame();
    auto* menu = static_cast<MenuLayer*>(mainMenu());
    tapOn(menu->parentsButton);
    harness.stepSeconds(0.6);
    ASSERT_TRUE(gate->isVisible());
    typeNumber(wrongAnswer());
    harness.stepSeconds(0.3);
    EXPECT_TRUE(host->waysOut().empty());
    ASSERT_TRUE(menu->isActive());

    tapOn(menu->parentsButton);
    harness.stepSeconds(0.6);
    typeNumber(gate->answer);
    EXPECT_EQ(host->waysOut(), std::vector<std::string>{"navigateToDashboardJNI"});
    EXPECT_TRUE(menu->isActive());
}

TEST_F(ParentGateLayerTest, ScreenshotOfTheGateWithItsQuestion) {
    startGame();
    if (!attachRenderer()) GTEST_SKIP() << "no headless OpenGL ES here";
    engine::setPlatformRandomSource([] { return 1u; });
    openGate();
    typeDigit(4);
    harness.stepSeconds(0.2);
    shoot("parent_gate.png");
    EXPECT_EQ(gate->questionLabel->getString(), "7 x 6 = ?");
    // Beside the panel the screen is dimmed to near black.
    const engine::Color4B dim = pixel({5, 5});
    EXPECT_LT(dim.r + dim.g + dim.b, 3 * 90);
}

// The gate drawn in one art profile: what its texts look like on the panel and the keys.
class GatePictureTest : public ParentGateLayerTest, public ::testing::WithParamInterface<float> {
protected:
    // The next frame drawn, as `name` under shots/.
    engine::Image drawn(const std::string& name) {
        shoot(name);
        return frame;
    }
    std::string profile() const { return GetParam() == 1.0f ? "full" : "sd"; }
    static engine::Label* digitOf(engine::MenuItem* k) { return static_cast<engine::Label*>(k->getUserData()); }
};

// A pressed key is orange with a white digit, a resting one white with an orange digit: each
// digit shows in its own colour on its key's face.
TEST_P(GatePictureTest, EveryDigitReadsOnItsKeyPressedOrResting) {
    startGame(GetParam());
    if (!attachRenderer()) GTEST_SKIP() << "no headless OpenGL ES here";
    openGate();
    // One digit typed: the gate waits for the second.
    typeDigit(1);
    harness.stepSeconds(0.2);
    ASSERT_TRUE(gate->isActive());
    const engine::Image with = drawn("gate_key_pressed_" + profile() + ".png");
    digitOf(key(1))->setVisible(false);
    digitOf(key(2))->setVisible(false);
    const engine::Image without = drawn("gate_keys_without_digits_" + profile() + ".png");

    // White on the orange face is about 3.3:1; the orange digit on the white face at most 3.25:1,
    // a little less at the reduced size, where more of a stroke is its soft edge.
    const struct {
        int digit;
        engine::Color4B text;
        double contrast;
    } looks[] = {{1, {255, 255, 255, 255}, 3.0}, {2, {221, 113, 40, 255}, 2.8}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.digit);
        const TextOnScreen seen = readText(with, without, textonscreen::canvasBox(key(look.digit)));
        std::cout << "[ gate ] digit " << look.digit << " at " << profile() << ": " << seen << "\n";
        EXPECT_GT(seen.corePixels, 40) << seen;
        EXPECT_LE(textonscreen::difference(seen.text, look.text), 30) << seen;
        EXPECT_GE(seen.contrast, look.contrast) << seen;
    }
}

// The question is white over its orange shadow; white reads on the panel behind both.
TEST_P(GatePictureTest, TheQuestionReadsOnThePanel) {
    startGame(GetParam());
    if (!attachRenderer()) GTEST_SKIP() << "no headless OpenGL ES here";
    openGate();
    EXPECT_EQ(gate->questionLabel->getColor(), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(gate->questionShadowLabel->getColor(), (engine::Color3B{223, 151, 39}));
    const engine::Image with = drawn("gate_question_" + profile() + ".png");
    gate->questionLabel->setVisible(false);
    const engine::Image shadowOnly = drawn("gate_question_shadow_" + profile() + ".png");
    gate->questionShadowLabel->setVisible(false);
    const engine::Image panelOnly = drawn("gate_question_none_" + profile() + ".png");

    const TextOnScreen seen =
        readText(with, shadowOnly, textonscreen::grown(textonscreen::canvasBox(gate->questionLabel), 8), &panelOnly);
    std::cout << "[ gate ] question at " << profile() << ": " << seen << "\n";
    EXPECT_GT(seen.corePixels, 200) << seen;
    EXPECT_LE(textonscreen::difference(seen.text, {255, 255, 255, 255}), 30) << seen;
    EXPECT_GE(seen.contrast, 3.0) << seen;
}

INSTANTIATE_TEST_SUITE_P(Profiles, GatePictureTest, ::testing::Values(1.0f, 0.5f),
                         [](const auto& info) { return std::string(info.param == 1.0f ? "full" : "sd"); });

}  // namespace
