#pragma once
// The day's flow on the real layers: the game scene with its sky, stage, in-game bar and curtain,
// recording activities in place of the day's activities (DayFixture), a recording host, and, for
// the tests that look at pictures or take photos, the headless OpenGL ES renderer.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DayFixture.h"
#include "engine/base/Clock.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/storage/Store.h"
#include "game/objects/DraggableObject.h"
#include "game/objects/Dress.h"
#include "engine/platform/TableHost.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/MenuItem.h"
#include "game/day/MenuGameLayer.h"
#include "game/day/SkyLayer.h"
#include "game/day/TransitionLayer.h"
#include "game/menus/MenuLayer.h"
#include "game/menus/MenuMonstersLayer.h"
#include "game/monster/Monster.h"
#include "game/monster/MonsterBody.h"
#include "engine/input/Touch.h"

namespace daytest {

// Records every host call by method, with its first argument as text.
class FlowHost : public engine::TableHost {
public:
    FlowHost() {
        setObserver([this](const engine::HostCallRecord& record) {
            calls.push_back(std::string(record.method) + (record.args.empty() ? "" : " " + record.args[0].text()));
        });
    }
    std::vector<std::string> calls;
};

// A wake-up in which a tap on the monster wakes it, as the real one does, and which hides back
// and next when it is prepared.
class TapWakeUp : public Activity {
public:
    static TapWakeUp* create(Journal* journal) {
        auto* activity = new TapWakeUp();
        activity->journal_ = journal;
        activity->initActivity(WakeUp, morningSky);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [activity](engine::Touch* touch) { return activity->onTouch(touch); };
        engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                                     activity);
        activity->autorelease();
        return activity;
    }
    void load() override { loadWithBox(); }
    void prepare() override {
        Activity::prepare();
        MenuGameLayer* bar = GameScene::sharedInstance()->gameLayer->menuGameLayer;
        bar->photoButton->setPosition(0, 0);
        bar->photoButton->setScale(1);
        bar->nextButton->setScale(0);
        bar->backButton->setScale(0);
        monster()->sleep(false);
    }
    void turnOn() override {
        journal_->push_back("WakeUp.turnOn");
        monster()->sleep(false);
        Activity::turnOn();
    }

private:
    static Monster* monster() { return GameScene::sharedInstance()->gameLayer->monster; }
    bool onTouch(engine::Touch* touch) {
        if (!isActive()) return false;
        Monster* m = monster();
        if (m->body && m->body->hitTest(touch)) m->wakeUp();
        return true;
    }
    Journal* journal_ = nullptr;
};

class FlowFixture : public DayFixture {
protected:
    // The game on its real layers, with a recording host.
    void startFlow(float scale = 1.0f, std::vector<Kind> kinds = allKinds()) {
        startGame(scale, std::move(kinds));
        auto recorder = std::make_unique<FlowHost>();
        host = recorder.get();
        app->setHost(std::move(recorder));
        // The player has left the main menu for the monster menu.
        root->menuLayer->setVisible(false);
        root->menuLayer->turnOff();
        curtain = root->transitionLayer;
        sky = root->skyLayer;
        ASSERT_NE(curtain, nullptr);
        ASSERT_NE(sky, nullptr);
    }

    void TearDown() override {
        if (renderer) harness.director()->setRenderer(nullptr);
        DayFixture::TearDown();
        renderer.reset();
        CustomGlobals::isCameraOn = true;
    }

    // Draws every frame from now on with the headless OpenGL ES renderer; false when there is none.
    bool attachRenderer() {
        const engine::Size canvas = CustomGlobals::canvasSize;
        renderer = engine::Renderer::createHeadless(static_cast<int>(canvas.width), static_cast<int>(canvas.height));
        if (renderer->isNull()) return false;
        harness.director()->setRenderer(renderer.get());
        return true;
    }

    // Captures the next frame into shots/<name> beside the test (the build's test folder) for a
    // person to look at, and reads it back.
    void shoot(const std::string& name) {
        std::filesystem::path dir = std::filesystem::current_path() / "shots";
        std::filesystem::create_directories(dir);
        bool done = false, ok = false;
        renderer->captureScreen((dir / name).string(), [&](bool succeeded, const std::string&) {
            done = true;
            ok = succeeded;
        });
        harness.stepFrames(1);
        ASSERT_TRUE(done);
        EXPECT_TRUE(ok) << name;
        const engine::Size canvas = CustomGlobals::canvasSize;
        ASSERT_TRUE(renderer->readPixels(engine::Rect{0, 0, canvas.width, canvas.height}, frame));
    }
    // The pixel of the last shot under a canvas point.
    engine::Color4B pixel(engine::Vec2 p) const {
        return frame.pixel(static_cast<int>(p.x), frame.height() - 1 - static_cast<int>(p.y));
    }

    // A day of this kind entered from the monster menu at a plan position, with the curtain's
    // sequence played to its end.
    void enterDay(DayType day, int index = 0) {
        prepareDay(day, index);
        curtain->moveToGame();
        harness.stepSeconds(0.7);
    }

    // The files the audio engine was asked to play since `from`, in order.
    std::vector<std::string> playedSince(size_t from = 0) const {
        std::vector<std::string> files;
        for (size_t k = from; k < audioEvents.size(); ++k)
            if (audioEvents[k].kind == engine::AudioEventKind::Play) files.push_back(audioEvents[k].file);
        return files;
    }
    size_t timesPlayed(const std::string& file, size_t from = 0) const {
        size_t n = 0;
        for (const std::string& played : playedSince(from))
            if (played == file) ++n;
        return n;
    }

    // A point of a node in canvas coordinates.
    static engine::Vec2 onScreen(engine::Node* node, engine::Vec2 local = {}) {
        return node->convertToWorldSpace(local);
    }
    // The centre of a menu item on the canvas.
    static engine::Vec2 centreOf(engine::Node* item) {
        const engine::Size size = item->getContentSize();
        return item->convertToWorldSpace({0.5f * size.width, 0.5f * size.height});
    }
    void press(engine::Node* item) { harness.tap(centreOf(item)); }

    int index() const { return ContextManager::getCuttentActivityIndexBySelectedDay(); }

    // Every kind but these gets a recording activity.
    static std::vector<Kind> allBut(std::initializer_list<Kind> left) {
        std::vector<Kind> kinds;
        for (Kind kind : allKinds())
            if (std::find(left.begin(), left.end(), kind) == left.end()) kinds.push_back(kind);
        return kinds;
    }

    FlowHost* host = nullptr;
    TransitionLayer* curtain = nullptr;
    SkyLayer* sky = nullptr;
    std::unique_ptr<engine::Renderer> renderer;
    engine::Image frame;
};

}  // namespace daytest
