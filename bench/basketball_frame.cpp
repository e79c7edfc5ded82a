// One headless frame of the basketball court on the real stage (physics step with the balls, the
// hoop and the sensor, the stage's contact handler with its impact sounds and scores, the radio's
// pulse, the monster's gaze), without drawing, in microseconds.
//
//   resting   the three balls at rest on the floor, the radio silent
//   playing   a ball dropped through the hoop again and again (bounces, baskets, net, reactions)
//             with the radio's beat on
//
// Run with GOBBLETON_ASSETS pointing at the generated pack (e.g. build/release/assets).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/platform/Application.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "game/day/ContextManager.h"
#include "game/day/GameLayer.h"
#include "game/day/GameScene.h"
#include "game/day/activities/ActivityAfterSchoolBasketball.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/Ball.h"
#include "game/objects/Radio.h"

using namespace engine;

namespace {

struct Court {
    std::unique_ptr<Application> app;
    ActivityAfterSchoolBasketball* court = nullptr;
    std::vector<Ball*> balls;

    Court() {
        setLogToStderr(false);
        ApplicationConfig config;
        config.headless = true;
        const char* assets = std::getenv("GOBBLETON_ASSETS");
        config.assetsDirectory = assets ? assets : "";
        config.writableDirectory = (std::filesystem::temp_directory_path() / "gobbleton_bench_court").string() + "/";
        std::filesystem::create_directories(config.writableDirectory);
        app = std::make_unique<Application>(config);
        CustomGlobals::initResolutionSize(nullptr);
        CustomGlobals::initResources();
        SpriteFrameCache::shared().addSpriteFramesWithFile(CustomGlobals::getProfiledResourceName("afternoon5", "plist"));
        ContextManager::selectedDay = 0;
        Director* director = Director::getInstance();
        director->runWithScene(GameScene::createScene());
        director->stepFrames(1);
        GameLayer* stage = GameScene::sharedInstance()->gameLayer;
        stage->setVisible(true);
        stage->activate();
        stage->monster->init(Monster::generateTwinDefinition(0), true);
        court = stage->afterSchoolBasketballActivity;
        court->load();
        stage->activities = {court};
        stage->currentActivity = 0;
        court->setPosition(0, 0);
        court->prepare();
        court->turnOn();
        director->stepFrames(60 * 15);
        for (Node* child : court->getChildren())
            if (child->getName() == "ball") balls.push_back(static_cast<Ball*>(child));
    }
    ~Court() {
        Director::destroyInstance();
        AutoreleasePool::current().drain();
        app.reset();
        setLogToStderr(true);
    }
    Vec2 aboveTheHoop() const {
        const Node* line = court->hoop->getChildByName("line");
        const float w = court->hoop->getContentSize().width;
        return court->hoop->convertToWorldSpace(line->getPosition() + Vec2{0.45f * w, 300});
    }
};

void BM_BasketballFrame_Resting(benchmark::State& state) {
    Court court;
    for (auto _ : state) Director::getInstance()->stepFrame();
}
BENCHMARK(BM_BasketballFrame_Resting)->Unit(benchmark::kMicrosecond);

void BM_BasketballFrame_Playing(benchmark::State& state) {
    Court court;
    if (court.balls.empty()) {
        state.SkipWithError("no balls");
        return;
    }
    const Vec2 radio = court.court->radio->getParent()->convertToWorldSpace(court.court->radio->getPosition());
    Director::getInstance()->getEventDispatcher().dispatchTouch(TouchPhase::Began, 0, radio + Vec2{0, 40});
    Director::getInstance()->getEventDispatcher().dispatchTouch(TouchPhase::Ended, 0, radio + Vec2{0, 40});
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 90 == 0) {
            Ball* ball = court.balls[static_cast<size_t>(frame / 90) % court.balls.size()];
            ball->setPosition(court.aboveTheHoop());
            ball->getPhysicsBody()->setVelocity({0, 0});
        }
        Director::getInstance()->stepFrame();
    }
    state.counters["baskets"] = court.court->scoreCount;
}
BENCHMARK(BM_BasketballFrame_Playing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
