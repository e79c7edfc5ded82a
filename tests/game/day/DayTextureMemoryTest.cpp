// Whole days, one after another, with the game's own activities and the stage's own loaders: once
// each kind of day has been played, another day of a kind ends with the texture cache holding the
// same textures as the last day of that kind; the part loaders never hold the pages of the sheets
// they removed beside the ones they added; the sheets other parts and days leave in the frame
// cache hold no pixels while no sprite shows them, nor do the menus' pictures while the menus are
// hidden behind the day, so no part of any day needs more than 160 MiB of texture memory at full
// art (40 MiB at "_sd"). (The figures come from bench_texture_memory.)

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/platform/Application.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/day/ContextManager.h"
#include "game/day/GameLayer.h"
#include "game/day/GameScene.h"
#include "game/foundation/CustomGlobals.h"
#include "game/menus/MenuLayer.h"
#include "game/menus/MenuMonstersLayer.h"
#include "game/monster/Monster.h"
#include "game/objects/DraggableObject.h"
#include "support/Harness.h"
#include "support/TempDir.h"

namespace daytest {
namespace {

struct Sample {
    size_t bytes = 0;
    size_t textures = 0;
    size_t frames = 0;
    bool operator==(const Sample&) const = default;
};

Sample sample() {
    return {engine::TextureCache::shared().textureBytes(), engine::TextureCache::shared().size(),
            engine::SpriteFrameCache::shared().size()};
}

class DayTextureMemoryTest : public ::testing::TestWithParam<float>, public testsupport::Harness {
protected:
    void SetUp() override {
        engine::ApplicationConfig config;
        config.headless = true;
        config.scale = GetParam();
        const char* assets = std::getenv("GOBBLETON_ASSETS");
        config.assetsDirectory = assets ? assets : "";
        config.writableDirectory = writable.path() + "/";
        app = std::make_unique<engine::Application>(config);
        CustomGlobals::initResolutionSize(nullptr);
        CustomGlobals::isMusicOn = false;
        GameLayer::resetActivityCreators();
        CustomGlobals::initResources();
        runScene(GameScene::createScene());
        stage = GameScene::sharedInstance()->gameLayer;
        ASSERT_NE(stage, nullptr);
        // The menus are hidden while the day plays, as the curtain leaves them.
        GameScene::sharedInstance()->menuLayer->setVisible(false);
        GameScene::sharedInstance()->menuMonstersLayer->setVisible(false);
        stage->setVisible(true);
        stage->monster->init(Monster::generateTwinDefinition(0), true);
    }

    void TearDown() override {
        DraggableObject::draggingLock.clear();
        shutDown();
        app.reset();
        GameLayer::resetActivityCreators();
        engine::SpriteFrameCache::resetShared();
        engine::PhysicsShapeCache::getInstance().removeAllShapes();
        ContextManager::plannedDays.clear();
        ContextManager::currentActivityIndex.clear();
        ContextManager::selectedDay = 0;
        ContextManager::numberOfAfternoonActivities = ContextManager::schoolAfternoonActivities;
    }

    // One part of the day loaded as the curtain loads it: the old part unloaded, the new one
    // loaded and placed inside a frame, then two frames. Answers the texture memory then.
    size_t loadPart(int part, const int firsts[3]) {
        ContextManager::setCurrentActivityIndex(firsts[part]);
        stage->monster->reset();
        stage->unloadActivities();
        if (part == 0) stage->loadMorningActivities();
        if (part == 1) stage->loadAfternoonActivities();
        if (part == 2) stage->loadEveningActivities();
        stage->sortActivities();
        // The curtain loads inside a frame, whose end lets the old part's last nodes go.
        engine::AutoreleasePool::current().drain();
        stepFrames(2);
        return engine::TextureCache::shared().textureBytes();
    }

    void startDay(DayType day, int firsts[3]) {
        ContextManager::selectedDay = static_cast<int>(day);
        ContextManager::prepareTheDay();
        const int afternoon = ContextManager::afternoonActivitiesFor(static_cast<int>(day));
        firsts[0] = 0;
        firsts[1] = ContextManager::morningActivities;
        firsts[2] = ContextManager::morningActivities + afternoon;
    }

    // One whole day of a kind, each part loaded as the curtain loads it, the unused textures
    // dropped when the curtain lifts. Answers the texture cache when the day ends; `loadedPeak` is
    // the largest texture memory right after a loader, before the curtain's drop.
    Sample playDay(DayType day, size_t& loadedPeak, size_t& droppedAfterLoad) {
        int firsts[3];
        startDay(day, firsts);
        for (int part = 0; part < 3; ++part) {
            const size_t loaded = loadPart(part, firsts);
            loadedPeak = std::max(loadedPeak, loaded);
            engine::TextureCache::shared().removeUnusedTextures();
            droppedAfterLoad = std::max(droppedAfterLoad, loaded - engine::TextureCache::shared().textureBytes());
            stepFrames(1);
        }
        ContextManager::resetCurrentDay();
        return sample();
    }

    // The pages of a sheet, and whether every one of them holds its pixels.
    static std::vector<engine::Texture2D*> pages(const std::string& sheet) {
        return engine::SpriteFrameCache::shared().atlasTextures(CustomGlobals::getProfiledResourceName(sheet, "plist"));
    }
    static bool holdsPixels(const std::string& sheet) {
        const std::vector<engine::Texture2D*> found = pages(sheet);
        return !found.empty() && std::all_of(found.begin(), found.end(), [](engine::Texture2D* t) { return t->isLoaded(); });
    }
    static bool givenUp(const std::string& sheet) {
        const std::vector<engine::Texture2D*> found = pages(sheet);
        return !found.empty() && std::none_of(found.begin(), found.end(), [](engine::Texture2D* t) { return t->isLoaded(); });
    }

    testsupport::TempDir writable;
    std::unique_ptr<engine::Application> app;
    GameLayer* stage = nullptr;
};

TEST_P(DayTextureMemoryTest, ThreeRoundsOfTheThreeDayKindsStayInTheBudgetAndGrowNoTextureMemoryAfterTheFirst) {
    const DayType kinds[] = {DayType::School, DayType::Farm, DayType::Museum};
    Sample ended[3][3];
    size_t peaks[3] = {0, 0, 0};
    size_t dropped = 0;
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < 3; ++k) ended[round][k] = playDay(kinds[k], peaks[round], dropped);
    }
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(static_cast<int>(k));
        // The first day of a kind may leave the sheets no loader removes; from then on a day of
        // that kind ends where the last one ended.
        EXPECT_EQ(ended[2][k].bytes, ended[1][k].bytes);
        EXPECT_EQ(ended[2][k].textures, ended[1][k].textures);
        EXPECT_EQ(ended[2][k].frames, ended[1][k].frames);
    }
    EXPECT_EQ(peaks[2], peaks[1]);
    EXPECT_GT(peaks[1], 0u);
    const float scale = GetParam();
    const double budget = 160.0 * 1024 * 1024 * scale * scale;
    for (int round = 0; round < 3; ++round) EXPECT_LE(static_cast<double>(peaks[round]), budget) << round;
    // What a loader leaves for the curtain to drop is at most the one page the last part's
    // leftovers still hold for a moment (the evening's brushing draws from the morning's third
    // sheet, 4.7 MiB at full art), never the removed sheets of a whole part (15 to 32 MiB).
    EXPECT_LT(static_cast<double>(dropped), 8.0 * 1024 * 1024 * scale * scale);
}

TEST_P(DayTextureMemoryTest, AnotherDaysSheetsStayCachedWithoutPixelsUntilThatDayComesBack) {
    size_t peak = 0, dropped = 0;
    playDay(DayType::Farm, peak, dropped);

    int firsts[3];
    startDay(DayType::School, firsts);
    loadPart(0, firsts);
    loadPart(1, firsts);
    // The farm afternoon's sheets are never removed: their frames are still there, their pixels not.
    for (const char* sheet : {"fireflies1", "sheepshaving1", "applepie1", "fruit1"}) {
        SCOPED_TRACE(sheet);
        EXPECT_TRUE(givenUp(sheet));
    }
    // The school afternoon's own sheets hold theirs, and so does every page a sprite shows.
    for (const char* sheet : {"afternoon1", "afternoon2", "afternoon3", "afternoon4", "afternoon5", "afternoon7"}) {
        SCOPED_TRACE(sheet);
        EXPECT_TRUE(holdsPixels(sheet));
    }
    loadPart(2, firsts);
    ContextManager::resetCurrentDay();

    // The farm again: its afternoon sheets come back as the loader adds them, and its activities draw them.
    startDay(DayType::Farm, firsts);
    loadPart(0, firsts);
    loadPart(1, firsts);
    for (const char* sheet : {"fireflies1", "sheepshaving1", "applepie1", "fruit1", "farm_afternoon4"}) {
        SCOPED_TRACE(sheet);
        EXPECT_TRUE(holdsPixels(sheet));
        for (engine::Texture2D* page : pages(sheet)) EXPECT_FALSE(page->isDecoding());
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, DayTextureMemoryTest, ::testing::Values(1.0f, 0.5f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return info.param == 1.0f ? std::string("FullArt") : std::string("Sd");
                         });

}  // namespace
}  // namespace daytest
