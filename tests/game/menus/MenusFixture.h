#pragma once
// The game launched headless through its own start hook, on the generated asset pack, in one art
// profile: the logo scene, the game scene it builds, the menus. A table host answers the start-up
// questions (scale factor, platform kind, locale) and the internet check, and journals every call
// with its argument; the audio engine's events are kept. Frames step the application, so the
// virtual clock (and with it the monster buttons' hold) advances with them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioEvent.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/platform/Application.h"
#include "engine/platform/TableHost.h"
#include "engine/platform/WindowView.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MessageBox.h"
#include "game/day/ContextManager.h"
#include "game/day/GameLayer.h"
#include "game/day/GameScene.h"
#include "game/day/TransitionLayer.h"
#include "game/foundation/AppDelegate.h"
#include "game/foundation/CustomGlobals.h"
#include "game/menus/MenuLayer.h"
#include "game/menus/MenuMonstersLayer.h"
#include "game/menus/MonsterButton.h"
#include "game/menus/VideoScene.h"
#include "game/monster/Monster.h"
#include "game/objects/DraggableObject.h"
#include "support/CapturedLog.h"
#include "support/Harness.h"
#include "support/TempDir.h"

namespace menustest {

struct Profile {
    float scale;
    const char* name;
};
inline const Profile profiles[] = {{1.0f, "full"}, {0.5f, "sd"}};

class MenusTest : public ::testing::Test {
protected:
    void SetUp() override { resetShared(); }
    void TearDown() override {
        engine::setMessageBoxObserver(nullptr);
        harness.shutDown();
        app.reset();
        engine::PhysicsShapeCache::getInstance().removeAllShapes();
        resetShared();
    }

    // The game's shared state as the library loads it.
    static void resetShared() {
        ContextManager::plannedDays.clear();
        ContextManager::currentActivityIndex.clear();
        ContextManager::selectedDay = 0;
        ContextManager::numberOfAfternoonActivities = ContextManager::schoolAfternoonActivities;
        CustomGlobals::musicId = engine::AudioEngine::InvalidId;
        CustomGlobals::fadeingMusicId = engine::AudioEngine::InvalidId;
        CustomGlobals::isMusicOn = false;
        CustomGlobals::isCameraOn = false;
        CustomGlobals::isCrossPromoOn = false;
        CustomGlobals::isParentPageOn = false;
        CustomGlobals::deviceType = 0;
        MonsterButton::isEasterEggUnlocked = false;
        DraggableObject::draggingLock.clear();
    }

    // Launches the game as the platform glue does. `stored` runs on the settings store first.
    // Frames are drawn by the headless renderer only when `drawn` is set (screenshots); otherwise
    // the host's view draws nothing, which keeps the tests quick.
    void launch(float scale = 1.0f, const std::function<void(engine::Store&)>& stored = {}) {
        engine::ApplicationConfig config;
        config.headless = true;
        config.scale = scale;
        config.seed = randomSeed;
        const char* assets = std::getenv("GOBBLETON_ASSETS");
        config.assetsDirectory = assets ? assets : "";
        config.writableDirectory = writable.path() + "/";
        app = std::make_unique<engine::Application>(config);

        auto host = std::make_unique<engine::TableHost>();
        host->defineAnswer("profileDeviceJNI", "()F", scale);
        host->define("getPlatformType", "()Ljava/lang/String;",
                     [this](const engine::HostArgs&) { return std::optional<engine::HostValue>(platform); });
        host->defineAnswer("getLocaleJNI", "()Ljava/lang/String;", "en");
        host->define("isInternetAvailableJNI", "()Z",
                     [this](const engine::HostArgs&) { return std::optional<engine::HostValue>(internet); });
        // The void methods answer "done".
        for (const char* method : {"navigateToURLJNI", "savePhotoToGalleryJNI"})
            host->defineAnswer(method, "(Ljava/lang/String;)V", engine::HostValue{});
        host->defineAnswer("navigateToDashboardJNI", "()V", engine::HostValue{});
        host->setObserver([this](const engine::HostCallRecord& record) {
            std::string call(record.method);
            if (!record.args.empty()) call += " " + record.args[0].text();
            hostCalls.push_back(call);
        });
        app->setHost(std::move(host));
        if (!drawn) app->setView(engine::WindowView::createNull("Gobbleton", app->getCanvasSize()));
        app->getAudio().setObserver([this](const engine::AudioEvent& event) { audioEvents.push_back(event); });
        engine::setMessageBoxObserver(
            [this](const std::string& title, const std::string& message) { alerts.push_back(title + "|" + message); });
        if (stored) stored(app->getStore());

        app->setDelegate(createApplicationDelegate());
        ASSERT_TRUE(app->launch());
        root = GameScene::sharedInstance();
        ASSERT_NE(root, nullptr);
        menu = root->menuLayer;
        monsters = root->menuMonstersLayer;
        curtain = root->transitionLayer;
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(monsters, nullptr);
        ASSERT_NE(curtain, nullptr);
    }

    // From the first logo to the main menu: 2 s, 1.25 s, the push at the next frame and the 1 s fade.
    void launchToMainMenu(float scale = 1.0f, const std::function<void(engine::Store&)>& stored = {}) {
        launch(scale, stored);
        if (HasFatalFailure()) return;
        seconds(VideoScene::publisherLogoTime + VideoScene::studioLogoTime + VideoScene::fadeTime + 0.1);
        ASSERT_EQ(app->getDirector().getRunningScene(), root->getScene());
        ASSERT_TRUE(menu->isActive());
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) app->stepFrame();
    }
    void seconds(double s) { frames(static_cast<int>(std::lround(s * 60.0))); }

    // Where a node's anchor lies on the canvas.
    static engine::Vec2 onCanvas(engine::Node* node) {
        return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    }
    void tapOn(engine::Node* node, int finger = 0) { harness.tap(onCanvas(node), finger); }

    // A point of the main menu's background that no button covers, inside or outside its hold
    // area.
    engine::Vec2 backgroundPoint(bool inHoldArea) const {
        const float vW = CustomGlobals::visibleSize.width, vH = CustomGlobals::visibleSize.height;
        for (float y = 0.01f; y < 1.0f; y += 0.02f) {
            for (float x = 0.01f; x < 1.0f; x += 0.02f) {
                const engine::Vec2 p{x * vW, y * vH};
                if (menu->holdArea->getBoundingBox().containsPoint(p) != inHoldArea) continue;
                if (menu->logo->getBoundingBox().containsPoint(p)) continue;
                bool onButton = false;
                for (engine::MenuItem* item : {menu->schoolButton, menu->farmButton, menu->museumButton,
                                               menu->settingsButton, menu->parentsButton, menu->crossPromoButton}) {
                    if (!item) continue;
                    engine::Rect box = item->getBoundingBox();
                    box.origin = item->getParent()->convertToWorldSpace(box.origin);
                    onButton = onButton || box.containsPoint(p);
                }
                if (!onButton) return p;
            }
        }
        ADD_FAILURE() << "no free background";
        return {};
    }

    // From the main menu to the monster menu with this day kind.
    void openMonsterMenu(engine::MenuItem* dayButton) {
        tapOn(dayButton);
        seconds(0.7);
        ASSERT_TRUE(monsters->isActive());
    }

    std::vector<engine::AudioEvent> plays(const std::string& file) const {
        std::vector<engine::AudioEvent> out;
        for (const engine::AudioEvent& e : audioEvents)
            if (e.kind == engine::AudioEventKind::Play && e.file == file) out.push_back(e);
        return out;
    }
    size_t hostCallCount(const std::string& call) const {
        size_t n = 0;
        for (const std::string& c : hostCalls) n += c == call;
        return n;
    }

    // A screenshot of the next frame, kept under shots/menus in the test's directory; false (and
    // the test skipped) without a headless renderer.
    bool shoot(const std::string& name, engine::Image* pixels = nullptr) {
        return capture(name, pixels, [this] { frames(1); });
    }

    // The same, drawn without letting time pass (a frame of 0 s), so that two stills taken one
    // after the other show the same moment.
    bool shootStill(const std::string& name, engine::Image& pixels) {
        return capture(name, &pixels, [this] { app->runFrame(0); });
    }

    // Asks for a capture of the frame `draw` draws, and reads that frame back into `pixels`.
    bool capture(const std::string& name, engine::Image* pixels, const std::function<void()>& draw) {
        engine::Renderer* renderer = app->getRenderer();
        if (!renderer || renderer->isNull()) return false;
        std::filesystem::create_directories("shots/menus");
        const std::string path = "shots/menus/" + name;
        bool done = false, ok = false;
        renderer->captureScreen(path, [&](bool succeeded, const std::string&) {
            done = true;
            ok = succeeded;
        });
        draw();
        EXPECT_TRUE(done && ok) << path;
        if (!done || !ok) return false;
        if (!pixels) return true;
        const engine::Size canvas = CustomGlobals::canvasSize;
        return renderer->readPixels(engine::Rect{0, 0, canvas.width, canvas.height}, *pixels);
    }

    testsupport::Harness harness;
    testsupport::TempDir writable;
    testsupport::CapturedLog log;
    std::unique_ptr<engine::Application> app;
    bool drawn = false;
    // The platform random source's seed for the launch.
    uint32_t randomSeed = engine::DefaultRandomSeed;
    std::string platform = "android";
    bool internet = true;
    std::vector<std::string> hostCalls;
    std::vector<engine::AudioEvent> audioEvents;
    std::vector<std::string> alerts;
    GameScene* root = nullptr;
    MenuLayer* menu = nullptr;
    MenuMonstersLayer* monsters = nullptr;
    TransitionLayer* curtain = nullptr;
};

}  // namespace menustest
