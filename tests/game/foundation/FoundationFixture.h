#pragma once
// A headless application for the foundation's tests: a temporary writable directory (so the
// settings store starts empty), the generated asset pack, a host the test chooses, and the
// game's shared state put back to its load-time values around every test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioEvent.h"
#include "engine/platform/Application.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/TableHost.h"
#include "engine/platform/WindowView.h"
#include "engine/platform/null/NullHost.h"
#include "game/day/ContextManager.h"
#include "game/foundation/CustomGlobals.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

namespace foundationtest {

// The game's shared state as it is when the library is loaded.
inline void resetGlobals() {
    CustomGlobals::canvasSize = {0, 0};
    CustomGlobals::visibleSize = {0, 0};
    CustomGlobals::deviceScaleFactor = 0;
    CustomGlobals::deviceType = 0;
    CustomGlobals::currentLanguage.clear();
    CustomGlobals::musicId = engine::AudioEngine::InvalidId;
    CustomGlobals::fadeingMusicId = engine::AudioEngine::InvalidId;
    CustomGlobals::isMusicOn = false;
    CustomGlobals::isCameraOn = false;
    CustomGlobals::isCrossPromoOn = false;
    CustomGlobals::isParentPageOn = false;
    ContextManager::selectedDay = 0;
}

// A host that answers the methods a test defines, and records every call.
class RecordingHost : public engine::TableHost {
public:
    RecordingHost() {
        setObserver([this](const engine::HostCallRecord& record) {
            calls.push_back(std::string(record.method));
        });
    }
    std::vector<std::string> calls;
};

class FoundationTest : public ::testing::Test {
protected:
    void SetUp() override { resetGlobals(); }
    void TearDown() override {
        app.reset();
        resetGlobals();
    }

    // A headless application (scale: what its own desktop host would answer; replaced by host).
    engine::Application& startApp(std::unique_ptr<engine::HostBridge> host = nullptr, float scale = 1.0f) {
        app.reset();  // one application at a time
        audioEvents.clear();
        engine::ApplicationConfig config;
        config.headless = true;
        config.scale = scale;
        const char* assets = std::getenv("GOBBLETON_ASSETS");
        config.assetsDirectory = assets ? assets : "";
        config.writableDirectory = writable.path() + "/";
        app = std::make_unique<engine::Application>(config);
        if (host) app->setHost(std::move(host));
        app->getAudio().setObserver([this](const engine::AudioEvent& event) { audioEvents.push_back(event); });
        return *app;
    }
    // A host that answers only "profileDeviceJNI" with this factor.
    static std::unique_ptr<RecordingHost> hostWithScale(float scale) {
        auto host = std::make_unique<RecordingHost>();
        host->defineAnswer("profileDeviceJNI", "()F", scale);
        return host;
    }
    std::vector<engine::AudioEvent> eventsOf(engine::AudioEventKind kind) const {
        std::vector<engine::AudioEvent> out;
        for (const auto& event : audioEvents)
            if (event.kind == kind) out.push_back(event);
        return out;
    }

    testsupport::CapturedLog log;
    testsupport::TempDir writable;
    std::unique_ptr<engine::Application> app;
    std::vector<engine::AudioEvent> audioEvents;
};

}  // namespace foundationtest
