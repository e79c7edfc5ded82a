// The random-input soak: the game launched headless as the platform glue does, then a seeded stream of
// taps, drags, two-finger touches, back keys and trips to the background, over every screen the input
// reaches (main menu, parental gate, settings panel, monster menu, every activity of every day kind,
// the part crossings, the night). A share of the taps and drags aims at what a child would press (the
// day buttons, the monsters, the bar's next button, the props of the activity on screen), so that the
// stream walks through whole days. Every few thousand events and at the end, the main menu must be
// reached again by the home buttons or the back key; the game must never ask to quit but for a back
// key on the main menu, which the stream does not send, and never miss a frame or file (a placeholder
// on screen).
//
// The seed (fixed per profile unless given) and the event count are printed on every run; each profile
// has its own test. To soak with another seed, replay a run or soak longer:
//     GOBBLETON_SOAK_SEED=1234 GOBBLETON_SOAK_EVENTS=1000000 build/release/tests/test_game_soak --gtest_filter='*FullArt'

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "../menus/MenusFixture.h"
#include "engine/base/Log.h"
#include "game/day/Activity.h"
#include "game/day/MenuGameLayer.h"
#include "game/menus/CrossPromoLayer.h"
#include "game/menus/ParentGateLayer.h"
#include "game/menus/SettingsLayer.h"
#include "game/monster/MonsterBody.h"

namespace soaktest {
namespace {

uint64_t envNumber(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    return end && *end == '\0' ? value : fallback;
}

// What the stream reached: every activity turned on, by day kind, and the nights.
struct Coverage {
    std::map<int, std::set<std::string>> activities;
    int daysFinished = 0;
    std::map<std::string, int> problems;  // warning and error lines, with how often each came
    std::map<std::string, int> screens;   // events sent on each screen

    std::string text() const {
        std::string out;
        static const char* const dayNames[] = {"school", "farm", "museum"};
        for (const auto& [day, names] : activities) {
            out += "[ soak ] " + std::string(day >= 0 && day < 3 ? dayNames[day] : "?") + " (" + std::to_string(names.size()) + "):";
            for (const std::string& name : names) out += " " + name;
            out += "\n";
        }
        out += "[ soak ] days finished: " + std::to_string(daysFinished) + "\n[ soak ] events per screen:";
        for (const auto& [screen, count] : screens) out += " " + screen + " " + std::to_string(count);
        out += "\n";
        return out;
    }
};

class GameSoakTest : public menustest::MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        sinkId = engine::addLogSink([this](engine::LogLevel level, std::string_view tag, std::string_view text) {
            const std::string line = std::string(tag) + ": " + std::string(text);
            if (line.rfind("day: turn on ", 0) == 0)
                coverage.activities[ContextManager::selectedDay].insert(line.substr(13));
            else if (line.rfind("day: day finished", 0) == 0)
                ++coverage.daysFinished;
            const bool missing = line.find("not found") != std::string::npos;
            if (level >= engine::LogLevel::Warning && (coverage.problems.size() < 100 || missing)) ++coverage.problems[line];
        });
    }
    void TearDown() override {
        engine::removeLogSink(sinkId);
        MenusTest::TearDown();
    }

    engine::Director* director() const { return &app->getDirector(); }

    // The centre of a node's content on the canvas.
    static engine::Vec2 centreOf(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({0.5f * size.width, 0.5f * size.height});
    }
    // Shown, with every ancestor shown.
    static bool shown(engine::Node* node) {
        for (; node; node = node->getParent())
            if (!node->isVisible()) return false;
        return true;
    }

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    float real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng); }
    engine::Vec2 anywhere() {
        const engine::Size canvas = CustomGlobals::canvasSize;
        // A little beyond the edges too: touches at and past the border must be harmless.
        return {real(-0.02f * canvas.width, 1.02f * canvas.width), real(-0.02f * canvas.height, 1.02f * canvas.height)};
    }
    engine::Vec2 jitter(engine::Vec2 p) {
        const float r = 0.01f * CustomGlobals::canvasSize.width;
        return {p.x + real(-r, r), p.y + real(-r, r)};
    }

    // The things a child would press on the screen now, each with a weight.
    void collectTargets() {
        targets.clear();
        auto add = [this](engine::Node* node, int weight) {
            if (node && shown(node) && node->getScale() > 0.0f) targets.push_back({node, weight});
        };
        SettingsLayer* settings = root->settingsLayer;
        ParentGateLayer* gate = root->parentGateLayer;
        CrossPromoLayer* promo = root->crossPromoLayer;
        if (gate && gate->isActive()) {
            add(gate->exitItem, 3);
            addDescendants(gate, 1, 12);
        } else if (settings && settings->isActive()) {
            add(settings->closeItem, 3);
            addDescendants(settings, 1, 12);
        } else if (promo && promo->isActive()) {
            addDescendants(promo, 1, 12);
        } else if (menu->isActive()) {
            for (engine::MenuItem* day : {menu->schoolButton, menu->farmButton, menu->museumButton}) add(day, 12);
            for (engine::MenuItem* item : {menu->settingsButton, menu->parentsButton}) add(item, 2);
            for (engine::MenuItem* item : {menu->soundButton, menu->rateButton, menu->crossPromoButton}) add(item, 1);
            add(menu->holdArea, 1);
        } else if (monsters->isActive()) {
            for (Monster* m : monsters->monsters)
                if (m) add(m->body, 6);
            for (MonsterButton* b : monsters->monsterButtons) add(b, 2);
            add(monsters->homeButton, 1);
        } else if (root->gameLayer && root->gameLayer->menuGameLayer) {
            MenuGameLayer* bar = root->gameLayer->menuGameLayer;
            add(bar->nextButton, 14);
            add(bar->backButton, 1);
            add(bar->photoButton, 1);
            if (chance(0.1)) add(bar->homeButton, 1);
            if (Monster* m = root->gameLayer->monster) add(m->body, 6);
            if (Activity* activity = root->gameLayer->getCurrentActivity()) addDescendants(activity, 1, 40);
        }
    }
    // Up to `limit` shown descendants with a size, picked along a random walk.
    void addDescendants(engine::Node* node, int weight, int limit) {
        for (int k = 0; k < limit; ++k) {
            engine::Node* at = node;
            for (int depth = 0; depth < 6 && !at->getChildren().empty(); ++depth) {
                const auto& children = at->getChildren();
                engine::Node* child = children[static_cast<size_t>(uniform(0, static_cast<int>(children.size()) - 1))];
                if (!child->isVisible()) break;
                at = child;
                if (chance(0.3)) break;
            }
            const engine::Size size = at->getContentSize();
            if (at != node && size.width > 0 && size.height > 0 && shown(at)) targets.push_back({at, weight});
        }
    }
    engine::Vec2 targetPoint(bool& found) {
        collectTargets();
        int total = 0;
        for (const Target& t : targets) total += t.weight;
        found = total > 0;
        if (!found) return anywhere();
        int pick = uniform(0, total - 1);
        for (const Target& t : targets) {
            if (pick < t.weight) return jitter(centreOf(t.node));
            pick -= t.weight;
        }
        return anywhere();
    }

    // A drag that lasts some frames: press, one move per frame, release (or, now and then, cancel).
    void dragAlong(engine::Vec2 from, engine::Vec2 to, int steps) {
        harness.touchBegan(from);
        for (int s = 1; s <= steps; ++s) {
            const float f = static_cast<float>(s) / static_cast<float>(steps);
            harness.touchMoved({from.x + f * (to.x - from.x), from.y + f * (to.y - from.y)});
            frames(1);
        }
        if (chance(0.05))
            harness.touchCancelled(to);
        else
            harness.touchEnded(to);
    }

    // The screen that takes the input now.
    std::string screen() const {
        if (root->parentGateLayer && root->parentGateLayer->isActive()) return "gate";
        if (root->settingsLayer && root->settingsLayer->isActive()) return "settings";
        if (root->crossPromoLayer && root->crossPromoLayer->isActive()) return "crossPromo";
        if (menu->isActive()) return "mainMenu";
        if (monsters->isActive()) return "monsterMenu";
        if (root->gameLayer && root->gameLayer->menuGameLayer && root->gameLayer->menuGameLayer->isActive())
            return "day";
        if (root->gameLayer && root->gameLayer->getCurrentActivity() && root->gameLayer->getCurrentActivity()->isActive())
            return "activity";  // playing, with the bar held back
        return "between";       // the curtain, a slide or a crossing, a screen coming in
    }

    void oneEvent() {
        ++coverage.screens[screen()];
        const int roll = uniform(0, 999);
        bool aimed = false;
        if (roll < 380) {  // a tap on something a child would press
            harness.tap(targetPoint(aimed));
        } else if (roll < 560) {  // a tap anywhere
            harness.tap(anywhere());
        } else if (roll < 760) {  // a drag from a prop (often onto the monster) or from anywhere
            const engine::Vec2 from = chance(0.7) ? targetPoint(aimed) : anywhere();
            engine::Vec2 to = anywhere();
            if (chance(0.4) && root->gameLayer && root->gameLayer->monster && root->gameLayer->monster->body &&
                shown(root->gameLayer->monster->body))
                to = jitter(centreOf(root->gameLayer->monster->body));
            dragAlong(from, to, uniform(2, 40));
        } else if (roll < 800) {  // two fingers at once
            const engine::Vec2 a = targetPoint(aimed), b = anywhere();
            harness.touchBegan(a, 0);
            harness.touchBegan(b, 1);
            frames(uniform(0, 5));
            harness.touchMoved(jitter(b), 1);
            harness.touchEnded(a, 0);
            harness.touchEnded(b, 1);
        } else if (roll < 835) {  // the back key, except where it quits the game
            if (GameScene::backKeyAction(menu, root->gameLayer ? root->gameLayer->menuGameLayer : nullptr) !=
                GameScene::BackKeyAction::Quit)
                harness.backKey();
            ++backKeys;
        } else if (roll < 850) {  // to the background and back
            app->enterBackground();
            frames(uniform(0, 30));
            app->enterForeground();
            ++trips;
        } else {  // time passes
            seconds(chance(0.2) ? real(1.0f, 6.0f) : real(0.1f, 1.0f));
        }
        frames(uniform(1, 12));
    }

    // From wherever the stream left the game, its own way home: the bar's back key, the monster
    // menu's home button, the panels' close buttons. True when the main menu is running and active.
    bool goHome() {
        for (int attempt = 0; attempt < 8; ++attempt) {
            if (menu->isActive() && director()->getRunningScene() == root->getScene()) return true;
            ParentGateLayer* gate = root->parentGateLayer;
            SettingsLayer* settings = root->settingsLayer;
            CrossPromoLayer* promo = root->crossPromoLayer;
            MenuGameLayer* bar = root->gameLayer ? root->gameLayer->menuGameLayer : nullptr;
            if (gate && gate->isActive() && gate->exitItem)
                harness.tap(centreOf(gate->exitItem));
            else if (settings && settings->isActive() && settings->closeItem)
                harness.tap(centreOf(settings->closeItem));
            else if (promo && promo->isActive())
                harness.backKey();
            else if (monsters->isActive() && monsters->homeButton)
                harness.tap(centreOf(monsters->homeButton));
            else if (bar && bar->isActive())
                harness.backKey();
            seconds(3.0);
        }
        return menu->isActive() && director()->getRunningScene() == root->getScene();
    }

    // What the screen is, for a failure message.
    std::string where() const {
        std::string out = "menu " + std::to_string(menu->isActive()) + ", monsters " +
                          std::to_string(monsters->isActive());
        if (root->settingsLayer) out += ", settings " + std::to_string(root->settingsLayer->isActive());
        if (root->parentGateLayer) out += ", gate " + std::to_string(root->parentGateLayer->isActive());
        if (root->crossPromoLayer) out += ", promo " + std::to_string(root->crossPromoLayer->isActive());
        if (root->gameLayer && root->gameLayer->menuGameLayer)
            out += ", bar " + std::to_string(root->gameLayer->menuGameLayer->isActive());
        if (root->gameLayer && root->gameLayer->getCurrentActivity())
            out += ", activity " + std::string(Activity::kindName(root->gameLayer->getCurrentActivity()->type));
        out += ", day " + std::to_string(ContextManager::selectedDay) + " at " +
               std::to_string(ContextManager::getCuttentActivityIndexBySelectedDay());
        return out;
    }

    void soak(float scale, uint64_t seed, uint64_t events) {
        std::printf("[ soak ] seed %llu, %llu events, scale %.1f (replay: GOBBLETON_SOAK_SEED=%llu)\n",
                    static_cast<unsigned long long>(seed), static_cast<unsigned long long>(events), scale,
                    static_cast<unsigned long long>(seed));
        std::fflush(stdout);
        RecordProperty("seed", std::to_string(seed));
        RecordProperty("events", std::to_string(events));
        rng.seed(seed);
        randomSeed = static_cast<uint32_t>(seed ^ (seed >> 32));
        launchToMainMenu(scale);
        ASSERT_FALSE(HasFatalFailure());
        const auto started = std::chrono::steady_clock::now();
        const uint64_t checkpoint = 2500;
        for (uint64_t n = 0; n < events; ++n) {
            oneEvent();
            ASSERT_FALSE(director()->isEndRequested()) << "the game asked to quit after event " << n << " (seed "
                                                       << seed << ")";
            if ((n + 1) % checkpoint == 0 || n + 1 == events) {
                ASSERT_TRUE(goHome()) << "the main menu could not be reached after event " << n << " (seed " << seed
                                      << "): " << where();
                // Keep the journals small on long runs.
                audioEvents.clear();
                hostCalls.clear();
                alerts.clear();
                log.clear();
            }
        }
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("[ soak ] %llu events done in %.1f s (%.0f game seconds), %d back keys, %d trips to the "
                    "background; main menu reached\n%s",
                    static_cast<unsigned long long>(events), took, app->getRunTime(), backKeys, trips,
                    coverage.text().c_str());
        for (const auto& [line, times] : coverage.problems) std::printf("[ soak ] logged %d x: %s\n", times, line.c_str());
        std::fflush(stdout);

        // Nothing a child sees was missing (a missing frame shows a placeholder).
        for (const auto& [line, times] : coverage.problems)
            EXPECT_EQ(line.find("not found"), std::string::npos) << line << " (" << times << " times, seed " << seed << ")";

        // The stream went everywhere: every activity of every day kind's plan, and through a night.
        if (events < minimumForCoverage) return;
        for (int day = 0; day < ContextManager::numberOfDayTypes; ++day) {
            std::minstd_rand planEngine(1);
            for (Activity::Activities kind : ContextManager::planFor(day, planEngine))
                EXPECT_TRUE(coverage.activities[day].count(Activity::kindName(kind)))
                    << "day kind " << day << " never reached " << Activity::kindName(kind) << " (seed " << seed << ")";
        }
        EXPECT_GE(coverage.daysFinished, 1) << "no night reached (seed " << seed << ")";
        for (const char* name : {"gate", "settings", "mainMenu", "monsterMenu", "day"})
            EXPECT_GT(coverage.screens[name], 0) << "no input on the " << name << " (seed " << seed << ")";
    }

    // Shorter runs (a replay cut down to find a fault) need not reach everything.
    static constexpr uint64_t minimumForCoverage = 20000;

    struct Target {
        engine::Node* node;
        int weight;
    };
    std::mt19937_64 rng;
    std::vector<Target> targets;
    Coverage coverage;
    int sinkId = 0;
    int backKeys = 0;
    int trips = 0;
};

// A fixed seed per profile by default, so that a CI run repeats; any other through the environment.
uint64_t soakSeed(uint64_t fixed) { return envNumber("GOBBLETON_SOAK_SEED", fixed); }
uint64_t soakEvents() { return envNumber("GOBBLETON_SOAK_EVENTS", 20000); }

TEST_F(GameSoakTest, RandomInputNeverBreaksTheGameAtFullArt) { soak(1.0f, soakSeed(1928029552), soakEvents()); }

TEST_F(GameSoakTest, RandomInputNeverBreaksTheGameAtSdArt) { soak(0.5f, soakSeed(2058003150), soakEvents()); }

}  // namespace
}  // namespace soaktest
