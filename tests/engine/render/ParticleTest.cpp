// Particle systems from descriptions: how many particles live over time for gravity and radial
// emitters, where particles go when the emitter or its parent moves (free, relative, grouped),
// stopping, restarting and removing itself when done, the system's scale and rotation, textures
// embedded in the description, and bad descriptions that leave an inert system.

#include <tiffio.h>
#include <zlib.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/base/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Compression.h"

using namespace engine;
using namespace rendertest;

namespace {

// Description keys and their plist value elements; an empty value removes the key.
using Keys = std::map<std::string, std::string>;

std::string real(double value) { return "<real>" + std::to_string(value) + "</real>"; }
std::string integer(long value) { return "<integer>" + std::to_string(value) + "</integer>"; }
std::string text(const std::string& value) { return "<string>" + value + "</string>"; }

// A quiet gravity emitter: 60 particles living 1 s (60 a second), standing still, forever.
Keys baseKeys() {
    // The emission rate follows from two keys: 60 particles over a lifespan of 1 s is 60 a second,
    // or one in each frame of 1/60 s. With speed 0 and no variance keys a particle stays where it
    // was born, so movement in a test comes from its overrides or from moving nodes.
    return {
        {"maxParticles", integer(60)},      {"particleLifespan", real(1)},  {"duration", real(-1)},
        {"emitterType", integer(0)},        {"angle", real(90)},            {"speed", real(0)},
        {"startParticleSize", real(10)},    {"finishParticleSize", real(-1)},
        {"startColorRed", real(1)},         {"startColorGreen", real(1)},   {"startColorBlue", real(1)},
        {"startColorAlpha", real(1)},       {"finishColorRed", real(1)},    {"finishColorGreen", real(1)},
        {"finishColorBlue", real(1)},       {"finishColorAlpha", real(1)},  {"blendFuncSource", integer(1)},
        {"blendFuncDestination", integer(771)},
    };
}

// The keys arrive by value, so the overrides edit a copy. An override replaces or adds its key,
// and an empty value takes the key out. Values are inserted as raw XML, which lets a test pass an
// element of the wrong kind, such as an empty array for speed.
std::string plistOf(Keys keys, const Keys& overrides = {}) {
    for (const auto& [key, value] : overrides) {
        if (value.empty()) {
            keys.erase(key);
        } else {
            keys[key] = value;
        }
    }
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    for (const auto& [key, value] : keys) out += "<key>" + key + "</key>" + value + "\n";
    return out + "</dict></plist>\n";
}

std::vector<uint8_t> gzip(const std::string& bytes) {
    z_stream stream{};
    // Adding 16 to the window bits of 15 makes zlib write a gzip header and trailer instead of its
    // own wrapper.
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives the worst-case size under the settings of deflateInit2, so it has to come
    // after that call. With that much room the single deflate with Z_FINISH can reach
    // Z_STREAM_END.
    std::vector<uint8_t> out(deflateBound(&stream, bytes.size()) + 32);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

class ParticleTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        scene_ = runScene();
    }
    // Each call writes its own file, system1.plist, system2.plist and so on, so systems in one
    // test never overwrite each other's description. The position is in the parent's coordinates,
    // and the returned pointer does not own the system.
    ParticleSystem* addSystem(const Keys& overrides, Node* parent = nullptr, Vec2 position = {160, 90}) {
        static int serial = 0;
        std::string name = "system" + std::to_string(++serial) + ".plist";
        assets_.write(name, plistOf(baseKeys(), overrides));
        ParticleSystem* system = ParticleSystem::create(name);
        system->setPosition(position);
        (parent ? parent : scene_)->addChild(system);
        return system;
    }
    Scene* scene_ = nullptr;
};

TEST_F(ParticleTest, EmissionFollowsTheRateTheLifespanAndTheDuration) {
    // The seconds add up along a case: 0.2, 0.25, 0.45 and 0.5 look at the burst at 0.2, 0.45, 0.9
    // and 1.4 s.
    struct Checkpoint {
        double seconds;  // since the previous checkpoint
        size_t least, most;
        bool active;
    };
    struct Case {
        const char* name;
        Keys keys;
        std::vector<Checkpoint> checkpoints;
    };
    // The burst emits 60 a second for 0.25 s, which makes 15, and the last is gone by 1.25 s. With
    // variance 0.5 the lifespans run from 0.5 to 1.5 s: nothing has died at 0.45 s, when 27 are
    // born, and the 30 born by 0.5 s are gone by 2 s. The radial rate is 30 / 2 = 15 a second, so
    // its cap is reached after 2 s.
    const Case cases[] = {
        {"continuous gravity emitter: 60 a second, each living 1 s",
         {},
         {{0.5, 29, 31, true}, {1.5, 59, 60, true}, {3.0, 59, 60, true}}},
        {"a quarter-second burst that then lives out",
         {{"duration", real(0.25)}},
         {{0.2, 11, 13, true}, {0.25, 14, 16, false}, {0.45, 14, 16, false}, {0.5, 0, 0, false}}},
        {"varied lifespans thin out gradually",
         {{"particleLifespanVariance", real(0.5)}, {"duration", real(0.5)}},
         {{0.45, 26, 28, true}, {0.65, 5, 27, false}, {1.5, 0, 0, false}}},
        {"radial emitter: 30 living 2 s, 15 a second",
         {{"emitterType", integer(1)}, {"maxParticles", integer(30)}, {"particleLifespan", real(2)},
          {"maxRadius", real(50)}, {"minRadius", real(10)}, {"rotatePerSecond", real(90)}},
         {{1.0, 14, 16, true}, {2.0, 29, 30, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* system = addSystem(c.keys);
        // Without a description nothing would be emitted, so the test ends here and shows the log.
        ASSERT_TRUE(system->hasDescription()) << log_.text();
        double total = 0;
        for (const Checkpoint& point : c.checkpoints) {
            stepSeconds(point.seconds);
            total += point.seconds;
            SCOPED_TRACE(testing::Message() << "at " << total << " s");
            EXPECT_GE(system->getParticleCount(), point.least);
            EXPECT_LE(system->getParticleCount(), point.most);
            EXPECT_EQ(system->isActive(), point.active);
        }
        system->removeFromParent();
    }
}

TEST_F(ParticleTest, RadialParticlesCircleTheEmitterBetweenTheirRadii) {
    ParticleSystem* system = addSystem({{"emitterType", integer(1)}, {"maxParticles", integer(30)},
                                        {"particleLifespan", real(2)}, {"maxRadius", real(50)},
                                        {"minRadius", real(10)}, {"rotatePerSecond", real(90)},
                                        {"angleVariance", real(180)}});
    // 30 particles over 2 s is 15 a second, so about 22 are alive after 1.5 s and none has reached
    // the end of its life. Demanding more than 10 keeps the loop from passing with nothing to
    // check.
    stepSeconds(1.5);
    ASSERT_GT(system->getParticleCount(), 10u);
    for (size_t i = 0; i < system->getParticleCount(); ++i) {
        float distance = system->getParticleWorldPosition(i).distance(Vec2{160, 90});
        EXPECT_GE(distance, 10 - 0.5f) << "particle " << i;
        EXPECT_LE(distance, 50 + 0.5f) << "particle " << i;
    }
}

TEST_F(ParticleTest, SpeedDirectionAndDistancesFollowTheSystemsScaleAndRotation) {
    // The length of direction carries the scale: the expected travel is direction times 100
    // points, so {0, 2} means 200 points upwards. Rotation 90 turns {0, 1} into {1, 0}, which
    // fixes positive angles as clockwise with y pointing up.
    struct Case {
        const char* name;
        float rotation, scale;
        Vec2 direction;  // of travel on the canvas
    };
    const Case cases[] = {
        {"upright", 0, 1, {0, 1}},
        {"turned a quarter clockwise", 90, 1, {1, 0}},
        {"doubled", 0, 2, {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One particle at 100 points a second upwards, emitted in the first frame.
        ParticleSystem* system =
            addSystem({{"maxParticles", integer(1)}, {"particleLifespan", real(10)}, {"speed", real(100)}});
        // The description alone gives 1 / 10 = 0.1 particles a second, far too slow for a test of
        // one second. maxParticles holds the count at one however high the rate.
        system->setEmissionRate(1000);  // the one particle comes at once
        system->setRotation(c.rotation);
        system->setScale(c.scale);
        stepFrames(60);  // emitted in the first frame and moving from then on: one second
        ASSERT_EQ(system->getParticleCount(), 1u);
        Vec2 travelled = system->getParticleWorldPosition(0) - Vec2{160, 90};
        EXPECT_NEAR(travelled.x, c.direction.x * 100, 0.5f);
        EXPECT_NEAR(travelled.y, c.direction.y * 100, 0.5f);
        system->removeFromParent();
    }
}

TEST_F(ParticleTest, PositionTypeDecidesWhatLiveParticlesFollow) {
    struct Case {
        ParticleSystem::PositionType type;
        const char* name;
        Vec2 afterParentMoves, afterEmitterMoves;
    };
    // The moves accumulate: the holder goes 50 right, then the system goes 20 up inside it. Free
    // ignores both, Relative takes only the holder's 50, and Grouped takes both and ends at {150,
    // 120}.
    const Case cases[] = {
        {ParticleSystem::PositionType::Free, "free: stays in the world", {100, 100}, {100, 100}},
        {ParticleSystem::PositionType::Relative, "relative: follows the parent", {150, 100}, {150, 100}},
        {ParticleSystem::PositionType::Grouped, "grouped: follows the emitter", {150, 100}, {150, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* holder = Node::create();
        holder->setPosition(100, 100);
        scene_->addChild(holder);
        ParticleSystem* system = addSystem({{"maxParticles", integer(1)}, {"particleLifespan", real(100)}}, holder,
                                           Vec2{0, 0});
        // Type and rate are set before the first frame, so the one particle is born under them.
        system->setPositionType(c.type);
        system->setEmissionRate(1000);
        stepFrames(2);
        ASSERT_EQ(system->getParticleCount(), 1u);
        EXPECT_EQ(system->getParticleWorldPosition(0), (Vec2{100, 100}));

        holder->setPosition(150, 100);
        stepFrames(1);
        EXPECT_EQ(system->getParticleWorldPosition(0), c.afterParentMoves);

        system->setPosition(0, 20);
        stepFrames(1);
        EXPECT_EQ(system->getParticleWorldPosition(0), c.afterEmitterMoves);
        holder->removeFromParent();
    }
    // The default is free.
    EXPECT_EQ(addSystem({})->getPositionType(), ParticleSystem::PositionType::Free);
}

TEST_F(ParticleTest, StoppingLetsParticlesLiveOutAndResettingStartsAfresh) {
    ParticleSystem* system = addSystem({});
    stepSeconds(0.5);
    size_t live = system->getParticleCount();
    ASSERT_GE(live, 29u);

    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    // By 1.25 s the particles born in the first 0.25 s have outlived their 1 s, so about 15 of the
    // 30 remain. The further second below outlasts even those born just before the stop.
    stepSeconds(0.75);
    EXPECT_LT(system->getParticleCount(), live) << "no new particles, the oldest die";
    EXPECT_GT(system->getParticleCount(), 0u);
    stepSeconds(1);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getParent(), scene_) << "not removed without auto-remove";

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    stepSeconds(0.25);
    EXPECT_NEAR(static_cast<double>(system->getParticleCount()), 15.0, 1.0);

    // Reset then stop at once: nothing shows.
    system->resetSystem();
    system->stopSystem();
    // drawFrame also steps the system once, which would bring out any particle still to come.
    drawFrame();
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(renderer().getStats().quads, 0u);
}

TEST_F(ParticleTest, AStoppedNewSystemShowsNothingUntilRestarted) {
    ParticleSystem* system = addSystem({{"duration", real(0.2)}});
    system->stopSystem();
    // One second is well past the duration of 0.2 s. The reset must count the duration from zero
    // again, or emission would already be over: 3 frames give 3 particles, well inside the 12
    // frames that 0.2 s lasts.
    stepSeconds(1);
    EXPECT_EQ(system->getParticleCount(), 0u);
    system->resetSystem();
    stepFrames(3);
    EXPECT_EQ(system->getParticleCount(), 3u);
}

TEST_F(ParticleTest, AutoRemoveTakesAFinishedSystemAwayOnlyWhenItIsEmpty) {
    // 60 particles over 0.5 s is 120 a second. At 0.4 s emission has ended, but even the first
    // particle has about 0.1 s to live; the last, born near 0.2 s, is dead by about 0.7 s, before
    // the check at 0.9 s.
    ParticleSystem* burst = addSystem({{"duration", real(0.2)}, {"particleLifespan", real(0.5)}});
    burst->setName("burst");
    burst->setAutoRemoveOnFinish(true);
    // A weak reference does not keep the system alive, so it turns empty when the last owner lets
    // go. burst must not be used once the system has been removed, so the final checks go by name
    // and by this reference.
    WeakRef<ParticleSystem> watched(burst);
    stepSeconds(0.4);
    EXPECT_NE(scene_->getChildByName("burst"), nullptr) << "particles still alive";
    EXPECT_FALSE(burst->isActive());
    stepSeconds(0.5);
    EXPECT_EQ(scene_->getChildByName("burst"), nullptr);
    EXPECT_FALSE(watched) << "released once removed";

    // A system that emits forever never finishes.
    ParticleSystem* forever = addSystem({});
    forever->setName("forever");
    forever->setAutoRemoveOnFinish(true);
    stepSeconds(3);
    EXPECT_NE(scene_->getChildByName("forever"), nullptr);
}

TEST_F(ParticleTest, AllParticlesAreOneSubmissionAndHiddenSystemsKeepRunning) {
    ParticleSystem* system = addSystem({});
    // Half a second leaves about 30 of 60 alive and none near the end of its 1 s, so the one frame
    // drawn while hidden can only raise the count.
    stepSeconds(0.5);
    drawFrame();
    EXPECT_EQ(renderer().getStats().quadCommands, 1u);
    EXPECT_EQ(renderer().getStats().quads, system->getParticleCount());

    system->setVisible(false);
    size_t before = system->getParticleCount();
    drawFrame();
    EXPECT_EQ(renderer().getStats().quads, 0u);
    EXPECT_GT(system->getParticleCount(), before) << "still emitting while hidden";
}

TEST_F(ParticleTest, TexturesComeFromFilesOrFromTheDescriptionItself) {
    writeSolid(assets_, "red.png", 8, 8, Red);
    // The PNG is kept in memory and its file deleted, so red can reach the screen only from bytes
    // embedded in a description.
    const std::string png = testsupport::TempDir::read(assets_.file("red.png"));
    std::remove(assets_.file("red.png").c_str());
    std::filesystem::create_directories(assets_.file("fx"));
    writeSolid(assets_, "fx/green.png", 8, 8, Green);
    const std::vector<uint8_t> pngBytes(png.begin(), png.end());

    struct Case {
        const char* name;
        std::string plistName;
        Keys keys;
        Color4B expected;
    };
    // nothere.png and spark.tiff name files that are never written, so those cases pass only if
    // the embedded bytes are used. green.png lies in fx, not at the asset root, so it has to be
    // looked up beside fx/spark.plist.
    const Case cases[] = {
        {"gzip'd PNG in base64", "embedded.plist",
         {{"textureFileName", text("nothere.png")}, {"textureImageData", text(base64Encode(gzip(png)))}}, Red},
        {"raw PNG in base64", "raw.plist", {{"textureImageData", text(base64Encode(pngBytes))}}, Red},
        {"gzip'd TIFF in base64 (the designer's export)", "tiff.plist",
         {{"textureFileName", text("spark.tiff")},
          {"textureImageData", text(base64Encode(gzip(tiffBytes(Image(8, 8, Red), COMPRESSION_LZW))))}},
         Red},
        {"a file beside the description", "fx/spark.plist", {{"textureFileName", text("green.png")}}, Green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        Keys keys = c.keys;
        // These keys give one long-lived square that covers the probes. At 1 / 100 of a particle a
        // second it would come far too late, hence the raised rate below.
        keys["maxParticles"] = integer(1);
        keys["particleLifespan"] = real(100);
        keys["startParticleSize"] = real(20);
        assets_.write(c.plistName, plistOf(baseKeys(), keys));
        ParticleSystem* system = ParticleSystem::create(c.plistName);
        system->setEmissionRate(1000);
        system->setPosition(160, 90);
        scene_->addChild(system);
        ASSERT_NE(system->getTexture(), nullptr);
        EXPECT_FALSE(system->getTexture()->isPlaceholder());
        EXPECT_EQ(system->getTexture()->getPixelsWide(), 8);
        EXPECT_EQ(log_.count(), 0u) << log_.text();
        stepFrames(1);
        drawFrame();
        // The square spans x 150 to 170 and y 80 to 100. At the texture's own 8 pixels it would
        // end at 164, so colour at 165 proves the stretching, and 175 lies outside.
        EXPECT_COLOR(at(160, 90), c.expected);
        EXPECT_COLOR(at(165, 95), c.expected);  // 20 points across: the texture is stretched
        EXPECT_COLOR(at(175, 90), Black);
        system->removeFromParent();
    }
}

TEST_F(ParticleTest, TheDesignersSourcePositionIsOnlyWhereTheSystemStarts) {
    // Designers save the emitter's place on their canvas; the game then puts the system where it wants.
    assets_.write("placed.plist",
                  plistOf(baseKeys(), {{"sourcePositionx", real(700)}, {"sourcePositiony", real(-300)}}));
    // Creating the system applies the described position and setPosition replaces it. If the
    // source position were still added at emission, particles would appear near (860, -210).
    ParticleSystem* system = ParticleSystem::create("placed.plist");
    EXPECT_EQ(system->getPosition(), (Vec2{700, -300}));
    system->setPosition(160, 90);
    scene_->addChild(system);
    stepSeconds(0.5);
    ASSERT_GT(system->getParticleCount(), 0u);
    for (size_t i = 0; i < system->getParticleCount(); ++i) {
        Vec2 p = system->getParticleWorldPosition(i);
        EXPECT_NEAR(p.x, 160, 0.01) << "particle " << i;
        EXPECT_NEAR(p.y, 90, 0.01) << "particle " << i;
    }
}

TEST_F(ParticleTest, BadDescriptionsLogOnceAndGiveAnInertSystem) {
    // logged is text the message must contain, so a case passes only when the log names its own
    // file, key or problem.
    struct Case {
        const char* name;
        std::string contents;  // empty: no file
        const char* logged;
    };
    const Case cases[] = {
        {"no such file", "", "missing.plist"},
        {"not XML", "this is not a plist at all", "case.plist"},
        {"an array, not a dictionary", "<plist version=\"1.0\"><array><integer>1</integer></array></plist>",
         "not a dictionary"},
        {"maxParticles missing", plistOf(baseKeys(), {{"maxParticles", ""}}), "maxParticles"},
        {"maxParticles not a number", plistOf(baseKeys(), {{"maxParticles", text("lots")}}), "maxParticles"},
        {"maxParticles negative", plistOf(baseKeys(), {{"maxParticles", integer(-5)}}), "maxParticles"},
        {"maxParticles huge", plistOf(baseKeys(), {{"maxParticles", integer(1000000000)}}), "maxParticles"},
        {"lifespan negative", plistOf(baseKeys(), {{"particleLifespan", real(-1)}}), "particleLifespan"},
        {"unknown emitter type", plistOf(baseKeys(), {{"emitterType", integer(7)}}), "emitterType"},
        {"blend factor that is no GL factor", plistOf(baseKeys(), {{"blendFuncSource", integer(12345)}}), "blend"},
        {"speed of a wrong kind", plistOf(baseKeys(), {{"speed", "<array/>"}}), "speed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // missing.plist is never written, while case.plist is rewritten for every other case, so
        // create has to read the new contents each time.
        std::string name = c.contents.empty() ? "missing.plist" : "case.plist";
        if (!c.contents.empty()) assets_.write(name, c.contents);
        log_.clear();
        ParticleSystem* system = ParticleSystem::create(name);
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(log_.count(), 1u) << log_.text();
        EXPECT_TRUE(log_.contains(c.logged)) << log_.text();
        EXPECT_FALSE(system->hasDescription());
        scene_->addChild(system);
        // A reset starts a system that has a description; this one must stay inactive and empty
        // even after half a second of frames.
        system->resetSystem();
        drawFrame();
        stepSeconds(0.5);
        EXPECT_EQ(system->getParticleCount(), 0u);
        EXPECT_FALSE(system->isActive());
        system->removeFromParent();
    }
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
    const Keys varied{{"speed", real(80)},      {"speedVariance", real(40)},   {"angleVariance", real(180)},
                      {"gravityy", real(-50)}, {"particleLifespanVariance", real(0.3)},
                      {"sourcePositionVariancex", real(20)}};
    ParticleSystem* first = addSystem(varied);
    ParticleSystem* second = addSystem(varied);
    ParticleSystem* third = addSystem(varied);
    // The seed is set before the first frame, so it governs all of the third system's particles.
    // The first two keep the seed they were created with, which must be the same although their
    // file names differ.
    third->setSeed(12345);
    stepSeconds(1);
    ASSERT_EQ(first->getParticleCount(), second->getParticleCount());
    bool thirdDiffers = false;
    for (size_t i = 0; i < first->getParticleCount(); ++i) {
        EXPECT_EQ(first->getParticleWorldPosition(i), second->getParticleWorldPosition(i)) << "particle " << i;
        // Varied lifespans can leave the third system with fewer particles, so its count is tested
        // before it is indexed. One differing position is enough.
        thirdDiffers |= i < third->getParticleCount() &&
                        !(first->getParticleWorldPosition(i) == third->getParticleWorldPosition(i));
    }
    EXPECT_TRUE(thirdDiffers);
}

TEST_F(ParticleTest, SystemsBuiltInCodeEmitToo) {
    ParticleConfig config;
    config.maxParticles = 20;
    config.lifespan = 0.5f;
    config.duration = 0.25f;
    config.speed = 50;
    ParticleSystem* system = ParticleSystem::createWithConfig(config);
    // 20 particles over 0.5 s is 40 a second, so 0.25 s of emission makes 10, none of them old
    // enough to die.
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 40);
    system->setPosition(160, 90);
    scene_->addChild(system);
    stepSeconds(0.25);
    EXPECT_NEAR(static_cast<double>(system->getParticleCount()), 10.0, 1.0);
    drawFrame();
    EXPECT_EQ(renderer().getStats().quads, system->getParticleCount()) << "plain squares without a texture";
}

}  // namespace
