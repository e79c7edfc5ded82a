#pragma once
// The parent-facing screens on the real game scene: the settings panel, the parental gate and the
// cross-promotion page created by GameScene with the main menu and the other layers, a headless
// application on the generated asset pack, and a host that records every call (so nothing leaves
// the test: no page opens, no program starts). For the screenshots, the headless OpenGL ES renderer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioEvent.h"
#include "engine/base/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/TableHost.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Store.h"
#include "engine/ui/MenuItem.h"
#include "game/day/ContextManager.h"
#include "game/day/GameScene.h"
#include "game/foundation/CustomGlobals.h"
#include "game/foundation/CustomLayer.h"
#include "game/menus/CrossPromoLayer.h"
#include "game/menus/ParentGateLayer.h"
#include "game/menus/SettingsLayer.h"
#include "game/objects/DraggableObject.h"
#include "support/CapturedLog.h"
#include "support/Harness.h"
#include "support/TempDir.h"

namespace parentscreens {

// Answers the texts, the network check and the ways out; records each call as "method arg".
class ScreensHost : public engine::TableHost {
public:
    ScreensHost() {
        define("getLocalizedTextJNI", "(Ljava/lang/String;)Ljava/lang/String;", [this](const engine::HostArgs& args) {
            auto found = texts.find(args[0].asString());
            return std::optional<engine::HostValue>(found == texts.end() ? args[0].asString() : found->second);
        });
        define("isInternetAvailableJNI", "()Z",
               [this](const engine::HostArgs&) { return std::optional<engine::HostValue>(internet); });
        for (const char* method : {"navigateToURLJNI", "savePhotoToGalleryJNI"})
            define(method, "(Ljava/lang/String;)V", [](const engine::HostArgs&) { return engine::voidAnswer(); });
        define("navigateToDashboardJNI", "()V", [](const engine::HostArgs&) { return engine::voidAnswer(); });
        setObserver([this](const engine::HostCallRecord& record) {
            calls.push_back(std::string(record.method) + (record.args.empty() ? "" : " " + record.args[0].text()));
        });
    }
    // The calls that would take the player out of the game.
    std::vector<std::string> waysOut() const {
        std::vector<std::string> out;
        for (const std::string& call : calls)
            if (call.rfind("navigateTo", 0) == 0) out.push_back(call);
        return out;
    }

    std::map<std::string, std::string> texts{{"Settings", "Settings"},
                                             {"Music", "Music"},
                                             {"Camera", "Photos"},
                                             {"parentsGateTitle", "For grown-ups"}};
    bool internet = true;
    std::vector<std::string> calls;
};

// A screen that opens the gate and records what it hears.
class RecordingDelegate : public CustomLayer, public ParentGateLayerDelegate {
public:
    static RecordingDelegate* create() {
        auto* layer = new RecordingDelegate();
        layer->init();
        layer->autorelease();
        return layer;
    }
    void onParentGateSuccess() override {
        heard.push_back("success");
        activate();
    }
    void onParentGateFailure() override {
        heard.push_back("failure");
        activate();
    }
    std::vector<std::string> heard;
};

class ParentScreensTest : public ::testing::Test {
protected:
    // The game scene after its entry: the main menu shown and active.
    void startGame(float scale = 1.0f) {
        engine::ApplicationConfig config;
        config.headless = true;
        config.scale = scale;
        const char* assets = std::getenv("GOBBLETON_ASSETS");
        config.assetsDirectory = assets ? assets : "";
        config.writableDirectory = writable.path() + "/";
        app = std::make_unique<engine::Application>(config);
        auto recorder = std::make_unique<ScreensHost>();
        recorder->defineAnswer("profileDeviceJNI", "()F", scale);
        host = recorder.get();
        app->setHost(std::move(recorder));
        app->getAudio().setObserver([this](const engine::AudioEvent& event) { audioEvents.push_back(event); });
        CustomGlobals::musicId = engine::AudioEngine::InvalidId;
        CustomGlobals::initSettings();
        CustomGlobals::initResolutionSize(nullptr);
        CustomGlobals::initResources();

        scene = harness.runScene(GameScene::createScene());
        root = GameScene::sharedInstance();
        ASSERT_NE(root, nullptr);
        settings = root->settingsLayer;
        gate = root->parentGateLayer;
        promo = root->crossPromoLayer;
        ASSERT_NE(settings, nullptr);
        ASSERT_NE(gate, nullptr);
        ASSERT_NE(promo, nullptr);
        ASSERT_EQ(ParentGateLayer::sharedInstance(), gate);
        harness.stepFrames(2);
    }

    void TearDown() override {
        if (renderer) harness.director()->setRenderer(nullptr);
        harness.shutDown();
        renderer.reset();
        app.reset();
        engine::setPlatformRandomSource({});
        DraggableObject::draggingLock.clear();
        ContextManager::plannedDays.clear();
        ContextManager::currentActivityIndex.clear();
        ContextManager::selectedDay = 0;
        CustomGlobals::musicId = engine::AudioEngine::InvalidId;
        CustomGlobals::isMusicOn = false;
        CustomGlobals::isCameraOn = false;
    }

    engine::Store& store() { return app->getStore(); }
    CustomLayer* mainMenu() const { return root->menuLayer; }

    // The centre of a node on the canvas.
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({0.5f * size.width, 0.5f * size.height});
    }
    void tapOn(const engine::Node* node) { harness.tap(centreOf(node)); }

    // The key of a digit on the gate.
    engine::MenuItem* key(int digit) const {
        for (engine::MenuItem* item : gate->keys)
            if (item->getTag() == digit) return item;
        return nullptr;
    }
    // Taps the key of a digit (the press is handled after its 0.1 s bounce).
    void typeDigit(int digit) { tapOn(key(digit)); }
    // Taps the two digits of a number, tens first, and lets the bounces end.
    void typeNumber(int number) {
        typeDigit(number / 10 % 10);
        typeDigit(number % 10);
        harness.stepSeconds(0.15);
    }
    // A two-digit number that is not the answer.
    int wrongAnswer() const { return gate->answer == 12 ? 13 : 12; }

    size_t timesPlayed(const std::string& file, size_t from = 0) const {
        size_t n = 0;
        for (size_t k = from; k < audioEvents.size(); ++k)
            if (audioEvents[k].kind == engine::AudioEventKind::Play && audioEvents[k].file == file) ++n;
        return n;
    }

    // --- Pictures ------------------------------------------------------------------------------
    bool attachRenderer() {
        const engine::Size canvas = CustomGlobals::canvasSize;
        renderer = engine::Renderer::createHeadless(static_cast<int>(canvas.width), static_cast<int>(canvas.height));
        if (renderer->isNull()) return false;
        harness.director()->setRenderer(renderer.get());
        return true;
    }
    // Captures the next frame into shots/<name> under the test's working directory (the build's
    // tests folder) for a person to look at, and reads it back.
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
    engine::Color4B pixel(engine::Vec2 p) const {
        return frame.pixel(static_cast<int>(p.x), frame.height() - 1 - static_cast<int>(p.y));
    }

    testsupport::CapturedLog log;
    testsupport::Harness harness;
    testsupport::TempDir writable;
    std::unique_ptr<engine::Application> app;
    ScreensHost* host = nullptr;
    std::vector<engine::AudioEvent> audioEvents;
    engine::Scene* scene = nullptr;
    GameScene* root = nullptr;
    SettingsLayer* settings = nullptr;
    ParentGateLayer* gate = nullptr;
    CrossPromoLayer* promo = nullptr;
    std::unique_ptr<engine::Renderer> renderer;
    engine::Image frame;
};

}  // namespace parentscreens
