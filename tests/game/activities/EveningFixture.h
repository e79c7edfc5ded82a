#pragma once
// The evening on the real stage: a headless application with the generated asset pack and only the
// shared sheets preloaded, the game scene and its stage with the evening's own activities (the
// dinner, the bath and going to sleep), a built monster, and the evening loaded by the stage's own
// loader (its sheets and, on farm and museum days, its shape file). Touches go through the real
// dispatcher, frames run on the virtual clock, sounds are recorded from the virtual audio engine,
// and the log is captured, so a frame that no loaded sheet has shows up as a log line.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioEvent.h"
#include "engine/base/Geometry.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "game/day/Activity.h"
#include "game/day/ContextManager.h"
#include "game/day/GameLayer.h"
#include "game/day/GameScene.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/DraggableObject.h"
#include "support/CapturedLog.h"
#include "support/Harness.h"
#include "support/TempDir.h"
#include "support/DayStage.h"

namespace eveningtest {

class EveningTest : public ::testing::Test, public testsupport::Harness {
protected:
    static constexpr float W = 1920;
    static constexpr float H = 1080;

    void SetUp() override { startEvening(static_cast<int>(DayType::School)); }

    void TearDown() override {
        DraggableObject::draggingLock.clear();
        app.reset();
        shutDown();
        GameLayer::resetActivityCreators();
        engine::SpriteFrameCache::resetShared();
        engine::PhysicsShapeCache::getInstance().removeAllShapes();
        ContextManager::selectedDay = 0;
        ContextManager::plannedDays.clear();
        ContextManager::currentActivityIndex.clear();
        CustomGlobals::isMusicOn = false;
        CustomGlobals::musicId = engine::AudioEngine::InvalidId;
    }

    // The stage on the given day kind with the evening loaded and nothing on screen yet, in the
    // full art profile (1920 x 1080) or, with scale 0.5, the reduced one (960 x 540, "_sd" art).
    void startEvening(int dayType, bool withView = false, bool musicOn = false, float scale = 1.0f) {
        DraggableObject::draggingLock.clear();
        CustomGlobals::canvasSize = {W, H};
        CustomGlobals::visibleSize = {W, H};
        CustomGlobals::deviceScaleFactor = 1.0f;
        CustomGlobals::deviceType = 0;
        CustomGlobals::isMusicOn = musicOn;
        ContextManager::selectedDay = dayType;

        engine::ApplicationConfig config;
        config.headless = true;
        const char* assets = std::getenv("GOBBLETON_ASSETS");
        config.assetsDirectory = assets ? assets : "";
        config.writableDirectory = writable.path() + "/";
        config.scale = scale;
        app = std::make_unique<engine::Application>(config);
        if (scale != 1.0f) CustomGlobals::initResolutionSize(nullptr);
        if (withView) app->createView("Gobbleton");
        app->getAudio().setObserver([this](const engine::AudioEvent& event) { record(event); });
        CustomGlobals::initResources();
        GameLayer::resetActivityCreators();

        runScene(GameScene::createScene());
        testsupport::putMenusAway();
        stage = GameScene::sharedInstance()->gameLayer;
        stage->setVisible(true);
        monster = stage->monster;
        monster->init(Monster::generateTwinDefinition(0), true);

        // A day planned and the evening reached.
        std::minstd_rand shuffle = ContextManager::makeShuffleEngine();
        ContextManager::plannedDays.assign(ContextManager::numberOfDayTypes, {});
        ContextManager::currentActivityIndex.assign(ContextManager::numberOfDayTypes, 0);
        ContextManager::plannedDays[static_cast<size_t>(dayType)] = ContextManager::planFor(dayType, shuffle);
        ContextManager::numberOfAfternoonActivities = ContextManager::afternoonActivitiesFor(dayType);
        if (musicOn) CustomGlobals::musicId = app->getAudio().play("school.mp3", true, CustomGlobals::musicVolume);

        stage->loadEveningActivities();
        stepFrames(1);
        played.clear();
    }

    // The activity of the kind placed on screen, prepared and turned on as the stage does it, and
    // given the time to come in.
    Activity* enter(Activity::Activities kind, double seconds = 1.5) {
        const ContextManager::Plan& plan = ContextManager::selectedPlan();
        for (size_t k = 0; k < plan.size(); ++k) {
            if (plan[k] == kind) ContextManager::setCurrentActivityIndex(static_cast<int>(k));
        }
        stage->sortActivities();
        Activity* current = stage->getCurrentActivity();
        EXPECT_NE(current, nullptr);
        if (!current) return nullptr;
        stage->activate();
        current->turnOn();
        stepSeconds(seconds);
        return current;
    }

    // World points of a node's position.
    static engine::Vec2 worldOf(const engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    void record(const engine::AudioEvent& event) {
        switch (event.kind) {
            case engine::AudioEventKind::Play:
                played.push_back(event.file);
                if (event.id != engine::AudioEngine::InvalidId) playingNow[event.id] = event.file;
                break;
            case engine::AudioEventKind::Stop:
            case engine::AudioEventKind::Finish: playingNow.erase(event.id); break;
            case engine::AudioEventKind::StopAll: playingNow.clear(); break;
            case engine::AudioEventKind::Volume: volumes[event.id] = event.volume; break;
            default: break;
        }
    }
    int playCount(const std::string& file) const {
        int n = 0;
        for (const std::string& p : played) n += p == file;
        return n;
    }
    bool isPlaying(const std::string& file) const {
        for (const auto& [id, name] : playingNow)
            if (name == file) return true;
        return false;
    }
    // Log lines about frames, textures or sheets that could not be found.
    std::vector<std::string> missingArt() const {
        std::vector<std::string> found;
        for (const std::string& line : log.lines()) {
            if (line.find("not found") != std::string::npos || line.find("missing") != std::string::npos)
                found.push_back(line);
        }
        return found;
    }

    // --- Pictures ----------------------------------------------------------------------------
    static std::filesystem::path shotsDirectory() {
        if (const char* dir = std::getenv("GOBBLETON_SHOTS_DIR"); dir && *dir) return dir;
        std::error_code error;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
        if (error) return "shots";
        return exe.parent_path().parent_path() / "shots";
    }
    // The sky behind the stage in the activity's colour (the sky layer of the scene).
    void addSky(const engine::Color3B& colour) {
        engine::LayerColor* sky = engine::LayerColor::create({colour.r, colour.g, colour.b, 255}, W, H);
        sky->setGlobalZOrder(-2);
        GameScene::sharedInstance()->addChild(sky, -10);
    }
    // Draws the next frame into shots/evening_<name>.png; true once written.
    bool shoot(const std::string& name) {
        std::filesystem::create_directories(shotsDirectory());
        const std::filesystem::path path = shotsDirectory() / ("evening_" + name + ".png");
        bool written = false;
        app->getRenderer()->captureScreen(path.string(), [&written](bool ok, const std::string&) { written = ok; });
        stepFrames(1);
        return written;
    }

    testsupport::CapturedLog log;
    testsupport::TempDir writable;
    std::unique_ptr<engine::Application> app;
    std::vector<std::string> played;
    std::map<int, std::string> playingNow;
    std::map<int, float> volumes;
    GameLayer* stage = nullptr;
    Monster* monster = nullptr;
};

// One evening activity on each day kind, in both art profiles.
struct DayAndProfile {
    int dayType;
    float scale;
};
inline std::string dayAndProfileName(const ::testing::TestParamInfo<DayAndProfile>& info) {
    static const char* const days[] = {"School", "Farm", "Museum"};
    return std::string(days[info.param.dayType]) + (info.param.scale == 1.0f ? "Full" : "Reduced");
}
inline auto everyDayAndProfile() {
    return ::testing::Values(DayAndProfile{0, 1.0f}, DayAndProfile{1, 1.0f}, DayAndProfile{2, 1.0f},
                             DayAndProfile{0, 0.5f}, DayAndProfile{1, 0.5f}, DayAndProfile{2, 0.5f});
}

class EveningProfileTest : public EveningTest, public ::testing::WithParamInterface<DayAndProfile> {
protected:
    void SetUp() override { startEvening(GetParam().dayType, false, false, GetParam().scale); }
};

}  // namespace eveningtest
