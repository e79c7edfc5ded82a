#pragma once
// A particle emitter node, described by a particle-designer property list or built in code.
//
//     ParticleSystem* chomp = ParticleSystem::create("foodChomp.plist");
//     chomp->setPositionType(ParticleSystem::PositionType::Relative);
//     chomp->stopSystem();            // nothing shows until...
//     chomp->resetSystem();           // ...a fresh emission starts
//
// Description keys (a dictionary; all numbers, angles in degrees, times in seconds, sizes and
// distances in points of the system's own space):
//   maxParticles            the pool size (1..maxTotalParticles); required
//   particleLifespan(+Variance)   required; emission rate = maxParticles / particleLifespan
//   duration                emission time; -1 (any negative) = forever
//   emitterType             0 gravity, 1 radial
//   angle(+Variance)        emission direction (0 = +x, 90 = up, counter-clockwise)
//   sourcePositionx/y       the emitter's place on the designer's canvas: the system's initial
//                           position (setPosition replaces it); particles start at the system's origin
//   sourcePositionVariancex/y
//   startParticleSize(+Variance), finishParticleSize(+Variance) (-1 = the start size)
//   rotationStart(+Variance), rotationEnd(+Variance)  spin of each particle (clockwise)
//   startColorRed/Green/Blue/Alpha, startColorVariance..., finishColor..., finishColorVariance...
//                           (0..1)
//   gravity mode: speed(+Variance), gravityx/y, radialAcceleration, radialAccelVariance,
//                 tangentialAcceleration, tangentialAccelVariance (measured from the system's
//                 origin; positive tangential turns counter-clockwise)
//   radial mode:  maxRadius(+Variance) start radius, minRadius(+Variance) end radius,
//                 rotatePerSecond(+Variance) (counter-clockwise); particles circle the origin
//   blendFuncSource / blendFuncDestination   GL blend factors (textures and colours here are
//                           premultiplied, so a source factor of SRC_ALPHA is drawn as ONE)
//   textureFileName         looked up beside the description first, then through FileUtils
//   textureImageData        the texture as base64 of a PNG or TIFF, raw or gzip/zlib-compressed; used
//                           when the named file does not exist
// A missing or garbled description (not a dictionary, a required key missing, a value of the
// wrong kind or out of range) gives one log line and an empty, inert system, never null.
//
// Position types (where live particles are kept):
//   Free      the world: once emitted a particle stays where it is, whatever moves (default)
//   Relative  the system's parent: particles move with the parent and its ancestors, but not
//             when the system itself is moved inside the parent
//   Grouped   the system itself: particles move, turn and scale with it
// In every type the system's scale and rotation (and its ancestors') apply to the particles it
// emits: their size, speed, direction and gravity are in the system's own space.
//
// Running: the system updates every frame once it is in a running scene (its update is scheduled
// on enter); it keeps emitting while hidden. stopSystem() ends the emission and lets the live
// particles finish; resetSystem() clears them and emits again from the start of the duration. With
// setAutoRemoveOnFinish(true) the system removes itself from its parent (with clean-up) once its
// emission has ended and no particle is left. All particles are drawn with one quad submission.
// The pool is allocated when the description is applied; frames allocate nothing.
//
// Randomness: each system has its own std::minstd_rand, seeded with defaultSeed (or setSeed), so
// headless runs are repeatable.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class Value;

// Everything a description holds (see the key list above), with its defaults.
struct ParticleConfig {
    enum class EmitterMode { Gravity, Radial };
    static constexpr float DurationInfinity = -1;
    static constexpr float SizeSameAsStart = -1;

    int maxParticles = 0;
    float duration = DurationInfinity;
    EmitterMode mode = EmitterMode::Gravity;
    float angle = 90, angleVariance = 0;
    float lifespan = 1, lifespanVariance = 0;
    float startSize = 16, startSizeVariance = 0;
    float endSize = SizeSameAsStart, endSizeVariance = 0;
    float startSpin = 0, startSpinVariance = 0, endSpin = 0, endSpinVariance = 0;
    Color4F startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 1}, endColorVariance{0, 0, 0, 0};
    Vec2 sourcePosition, positionVariance;
    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVariance = 0;
    float radialAccel = 0, radialAccelVariance = 0;
    float tangentialAccel = 0, tangentialAccelVariance = 0;
    // Radial mode.
    float startRadius = 0, startRadiusVariance = 0, endRadius = 0, endRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;

    BlendFunc blend = BlendFunc::AlphaPremultiplied;
    std::string textureFileName;
    std::string textureImageData;

    // Reads a description dictionary. On a problem: false and `error` says what (the caller logs).
    static bool fromValue(const Value& description, ParticleConfig& out, std::string& error);
    // maxParticles / lifespan (0 when the lifespan is not positive).
    float defaultEmissionRate() const;
};

class ParticleSystem : public Node {
public:
    enum class PositionType { Free, Relative, Grouped };
    static constexpr int maxTotalParticles = 100000;
    static constexpr uint32_t defaultSeed = 0x5eed;

    // From a description file (an asset name). Never null: a bad file gives an inert system.
    static ParticleSystem* create(const std::string& plistFile);
    // From a description already read; `sourceName` labels log lines, `directory` is where a
    // texture named in it is looked for first (may be empty).
    static ParticleSystem* createWithDescription(const Value& description, const std::string& sourceName = "memory",
                                                 const std::string& directory = {});
    // Built in code. The texture may be null (plain-coloured squares); otherwise the config's
    // texture names are ignored.
    static ParticleSystem* createWithConfig(const ParticleConfig& config, Texture2D* texture = nullptr);

    bool init() override;

    // --- Emission ----------------------------------------------------------------------------
    void stopSystem();
    void resetSystem();
    // Emitting (not yet stopped or past its duration).
    bool isActive() const { return active_; }
    // The pool is full.
    bool isFull() const { return count_ >= pool_.size(); }
    size_t getParticleCount() const { return count_; }
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    void setDuration(float seconds) { config_.duration = seconds; }
    float getDuration() const { return config_.duration; }
    void setEmissionRate(float perSecond);
    float getEmissionRate() const { return emissionRate_; }
    // Changes the pool size (clears the live particles).
    void setTotalParticles(int count);
    int getTotalParticles() const { return static_cast<int>(pool_.size()); }
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }
    // Replaces the description (the pool is resized, the emission rate recomputed, live
    // particles cleared); the texture is kept.
    void setConfig(const ParticleConfig& config);
    const ParticleConfig& getConfig() const { return config_; }
    void setSeed(uint32_t seed) { random_.seed(seed); }
    // Whether a description was applied (false for the inert system of a bad file).
    bool hasDescription() const { return !pool_.empty(); }

    // --- Look --------------------------------------------------------------------------------
    void setTexture(Texture2D* texture) { texture_ = texture; }
    Texture2D* getTexture() const { return texture_.get(); }
    void setBlendFunc(const BlendFunc& blend) { config_.blend = blend; }
    const BlendFunc& getBlendFunc() const { return config_.blend; }

    // --- For tests and tools -----------------------------------------------------------------
    // A live particle's centre in world (canvas) space, and its current size in its own frame.
    Vec2 getParticleWorldPosition(size_t index) const;
    float getParticleSize(size_t index) const { return index < count_ ? pool_[index].size : 0; }

    void onEnter() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;
    void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) override;
    void forEachHeldTexture(const std::function<void(Texture2D*)>& visit) const override;

protected:
    ParticleSystem();

private:
    struct Particle {
        // Where the particle was born: its frame (the system's space then) -> particle space.
        AffineTransform frame;
        Vec2 position;  // in its frame
        Vec2 velocity;
        Vec2 center;    // radial mode: the point it circles
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
    };

    bool loadFile(const std::string& plistFile);
    bool applyDescription(const Value& description, const std::string& sourceName, const std::string& directory);
    void loadTexture(const std::string& sourceName, const std::string& directory);
    void emit(float dt);
    void addParticle();
    void advance(Particle& particle, float dt);
    float random11();
    // The system's space -> where its particles are kept (at this moment).
    AffineTransform emissionFrame() const;
    // Where particles are kept -> world, for drawing under the visit's transforms.
    AffineTransform particleSpaceToWorld(const AffineTransform& nodeWorld) const;

    ParticleConfig config_;
    RefPtr<Texture2D> texture_;
    PositionType positionType_ = PositionType::Free;
    std::vector<Particle> pool_;
    size_t count_ = 0;
    float emissionRate_ = 0;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = false;
    bool autoRemoveOnFinish_ = false;
    std::minstd_rand random_{defaultSeed};

    AffineTransform parentWorld_;  // captured by visit, for relative particles
    std::vector<Quad> quads_;
};

}  // namespace engine
