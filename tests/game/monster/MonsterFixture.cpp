/*
 * Stands up one game world per test: canvas size, cleared monster lists, sprite atlases, an audio
 * engine on a virtual backend, a seeded random source and a running scene. Each frame of the scene
 * also advances the audio engine, whose observer appends to the event list that the sound queries
 * search. Definitions and props made here go into that same scene. Teardown puts the system random
 * source back, so a scripted one does not reach the next test.
 */
#include "MonsterFixture.h"

#include <algorithm>
#include <cstdlib>

#include "engine/audio/virtual/VirtualAudioBackend.h"
#include "engine/base/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "game/day/ContextManager.h"
#include "game/foundation/CustomGlobals.h"

using namespace engine;

namespace monstertest {

MonsterDefinition ordinary(int body, int eyeType, bool fourEyes, int mouth) {
    MonsterDefinition d;
    d.body = body;
    d.eyeType = eyeType;
    d.hasFourEyes = fourEyes;
    d.pupil = 1;
    // Nose and horn take the body's number up to 5, and 1 above that: body 7 gets nose 1 and horn
    // 1.
    d.nose = body <= 5 ? body : 1;
    d.horn = body <= 5 ? body : 1;
    d.mouth = mouth;
    d.bodyColor = Monster::getMonsterColorFromIndex(2);
    d.hornColor = Monster::getMonsterColorFromIndex(3);
    d.irisColor = Monster::getMonsterColorFromIndex(1);
    return d;
}

std::string assetDirectory() {
    const char* dir = std::getenv("GOBBLETON_ASSETS");
    return dir ? dir : "";
}

bool shows(const Sprite* sprite, const std::string& frame) {
    SpriteFrame* picture = SpriteFrameCache::shared().findSpriteFrame(frame);
    return picture && sprite->isFrameDisplayed(picture);
}

void MonsterTest::SetUp() {
    CustomGlobals::canvasSize = Size{1920, 1080};
    CustomGlobals::visibleSize = Size{1920, 1080};
    CustomGlobals::deviceScaleFactor = 1.0f;
    ContextManager::selectedDay = 0;
    // These lists are static and outlive a test, so what an earlier monster left there is dropped
    // first.
    Monster::colorList.clear();
    Monster::bodyList.clear();

    // The search path has to stand before the atlases below are looked up.
    FileUtils::shared().setSearchPaths({assetDirectory()});
    for (const char* atlas : {"body", "face1", "face2", "face3", "face4", "twin", "dresses"})
        SpriteFrameCache::shared().addSpriteFramesWithFile(CustomGlobals::getProfiledResourceName(atlas, "plist"));

    audio_ = std::make_unique<AudioEngine>(std::make_unique<VirtualAudioBackend>(), [](const std::string& file) {
        return FileUtils::shared().fullPathForFilename(file);
    });
    audio_->setObserver([this](const AudioEvent& event) { events_.push_back(event); });
    audioObserver_ = director()->addFrameObserver([this](float dt) { audio_->update(dt); });

    seedPlatformRandom(DefaultRandomSeed);
    scene_ = runScene();
}

void MonsterTest::TearDown() {
    // Runs while the audio engine still exists, because the frame observer dereferences it.
    EngineTest::TearDown();
    audio_.reset();
    useSystemRandom();
}

Monster* MonsterTest::addMonster(const MonsterDefinition& definition) {
    Monster* monster = Monster::create(definition);
    monster->setPosition(0.5f * 1920, 0.6f * 1080);
    scene_->addChild(monster);
    return monster;
}

Sprite* MonsterTest::prop(Vec2 where, const std::string& name) {
    Sprite* p = Sprite::create();
    p->setName(name);
    p->setPosition(where);
    scene_->addChild(p);
    return p;
}

void MonsterTest::scriptRandom(std::vector<uint32_t> values) {
    // The position is shared, so copies of the callback advance together. With {4, 7} the draws
    // are 4, 7, 7, 7.
    auto next = std::make_shared<size_t>(0);
    setPlatformRandomSource([values = std::move(values), next]() {
        // Checked first, since size() - 1 would wrap around on an empty list.
        if (values.empty()) return 0u;
        uint32_t value = values[std::min(*next, values.size() - 1)];
        ++*next;
        return value;
    });
}

std::vector<std::string> MonsterTest::soundsPlayed() const {
    std::vector<std::string> files;
    for (const AudioEvent& event : events_)
        if (event.kind == AudioEventKind::Play) files.push_back(event.file);
    return files;
}

bool MonsterTest::played(const std::string& file) const {
    std::vector<std::string> files = soundsPlayed();
    return std::find(files.begin(), files.end(), file) != files.end();
}

bool MonsterTest::playing(const std::string& file) const {
    // Names come from the recorded events, so a sound started before clearSounds() counts as not
    // playing even while its id is live.
    for (int id : audio_->liveIds())
        for (const AudioEvent& event : events_)
            if (event.kind == AudioEventKind::Play && event.id == id && event.file == file) return true;
    return false;
}

}  // namespace monstertest
