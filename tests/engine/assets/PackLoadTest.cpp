// The generated asset pack, loaded through the engine's own loaders: every atlas, particle
// description, shape file and sound loads without a single complaint.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/Mp3Info.h"
#include "engine/base/Ref.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/PlistReader.h"
#include "support/CapturedLog.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// Each name is a path relative to the pack's root. The tests hand it to the loaders, which find it
// through the search path, and append it to root_ when they read the file directly.
struct Pack {
    std::vector<std::string> atlases, particles, shapes, sounds;
};

// Sounds are recognised by extension, but a plist is sorted by its content, since atlases, shape
// files and particle descriptions share one extension.
Pack scanPack(const fs::path& root) {
    Pack pack;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = fs::relative(entry.path(), root).string();
        const std::string ext = entry.path().extension().string();
        if (ext == ".mp3") {
            pack.sounds.push_back(name);
        } else if (ext == ".plist") {
            // The order of the tests decides: a plist with a "frames" dictionary counts as an
            // atlas even if it also has "bodies". A file that does not parse to a dictionary fails
            // all three tests and is reported by name, while the scan goes on.
            Value plist = PlistReader::readFile(entry.path().string());
            if (plist.isDict() && plist["frames"].isDict()) pack.atlases.push_back(name);
            else if (plist.isDict() && plist["bodies"].isDict()) pack.shapes.push_back(name);
            else if (plist.isDict() && !plist["maxParticles"].isNull()) pack.particles.push_back(name);
            else ADD_FAILURE() << name << " is neither an atlas, a shape file nor a particle description";
        }
    }
    return pack;
}

class PackLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* assets = std::getenv("GOBBLETON_ASSETS");
        ASSERT_TRUE(assets && fs::is_directory(assets)) << "build the assets target first";
        root_ = assets;
        // The search paths are shared by the whole process, so the old ones are kept here for
        // TearDown to put back.
        previousPaths_ = FileUtils::shared().searchPaths();
        FileUtils::shared().setSearchPaths({root_.string()});
        pack_ = scanPack(root_);
    }
    // The caches outlive a single test, so they are emptied here, and the pool is then drained to
    // release the objects the test left autoreleased.
    void TearDown() override {
        SpriteFrameCache::resetShared();
        TextureCache::resetShared();
        PhysicsShapeCache::getInstance().removeAllShapes();
        AutoreleasePool::current().drain();
        FileUtils::shared().setSearchPaths(previousPaths_);
    }

    fs::path root_;
    std::vector<std::string> previousPaths_;
    Pack pack_;
};

TEST_F(PackLoadTest, EveryAtlasLoadsWithItsFrames) {
    // The lower bound keeps the loop from passing on an empty or half-built pack.
    ASSERT_GE(pack_.atlases.size(), 20u);
    auto& cache = SpriteFrameCache::shared();
    for (const auto& atlas : pack_.atlases) {
        // A fresh log for each atlas means that a complaint is counted against the file that
        // caused it.
        testsupport::CapturedLog log;
        cache.addSpriteFramesWithFile(atlas);
        EXPECT_TRUE(cache.isSpriteFramesWithFileLoaded(atlas)) << atlas;
        EXPECT_EQ(log.count(), 0u) << atlas << "\n" << log.text();
        // The frame names come from a second, direct read of the plist, so the cache is checked
        // against the file and not against itself.
        const Value plist = PlistReader::readFile((root_ / atlas).string());
        for (const auto& [frame, _] : plist["frames"].asDict()) {
            EXPECT_NE(cache.findSpriteFrame(frame), nullptr) << frame << " in " << atlas;
        }
        // Without this removal, a frame name shared by two atlases could be found from the earlier
        // one and hide a failed load.
        cache.removeSpriteFramesFromFile(atlas);
    }
}

TEST_F(PackLoadTest, EveryParticleDescriptionMakesAWorkingSystem) {
    ASSERT_GE(pack_.particles.size(), 10u);
    for (const auto& particles : pack_.particles) {
        testsupport::CapturedLog log;
        RefPtr<ParticleSystem> system = ParticleSystem::create(particles);
        ASSERT_TRUE(system) << particles;
        EXPECT_TRUE(system->hasDescription()) << particles;
        EXPECT_GT(system->getTotalParticles(), 0) << particles;
        EXPECT_EQ(log.count(), 0u) << particles << "\n" << log.text();
    }
}

TEST_F(PackLoadTest, EveryShapeFileNamesItsBodies) {
    ASSERT_FALSE(pack_.shapes.empty());
    auto& cache = PhysicsShapeCache::getInstance();
    for (const auto& shapes : pack_.shapes) {
        for (float scale : {1.0f, 0.5f}) {
            testsupport::CapturedLog log;
            EXPECT_TRUE(cache.addShapesWithFile(shapes, scale)) << shapes;
            const Value plist = PlistReader::readFile((root_ / shapes).string());
            for (const auto& [body, _] : plist["bodies"].asDict()) {
                EXPECT_TRUE(cache.hasBody(body)) << body << " in " << shapes;
            }
            EXPECT_EQ(log.count(), 0u) << shapes << "\n" << log.text();
            // Removing the file between the passes means the bodies found at scale 0.5 cannot be
            // left over from the pass at scale 1.
            cache.removeShapesWithFile(shapes);
        }
    }
}

TEST_F(PackLoadTest, EverySoundHasAPlayableLength) {
    ASSERT_GE(pack_.sounds.size(), 100u);
    for (const auto& sound : pack_.sounds) {
        auto info = readMp3InfoFromFile((root_ / sound).string());
        // This has to be an ASSERT, because the next lines dereference the result.
        ASSERT_TRUE(info) << sound;
        EXPECT_GT(info->duration, 0.05) << sound;
        EXPECT_EQ(info->sampleRate, 44100) << sound;
    }
}

}  // namespace
