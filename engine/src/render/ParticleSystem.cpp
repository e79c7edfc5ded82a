/*
 * Turns a particle description or a ready config into a pool of moving particles and draws them as
 * one batch of quads. The loading functions end in setConfig, which sizes the pool and restarts
 * the emission state. After that update emits, ages and moves particles, and draw turns the live
 * ones into quads for the renderer. Live particles fill the first count_ slots of pool_, and
 * quads_ has the same size so that draw can index both alike. Each particle keeps the transform it
 * was born with, and the position type decides which transform is put in front of it when drawing.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/Compression.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/PlistReader.h"
#include "engine/storage/Value.h"

namespace engine {

namespace {

const Rect wholeTexture{0, 0, 1, 1};

// 0..1, with NaN read as 0 (so that conversions to bytes are always defined).
float unit(float value) { return value > 0 ? (value < 1 ? value : 1.0f) : 0.0f; }

// Rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, which truncates to
// 255.
uint8_t toByte(float unitValue) { return static_cast<uint8_t>(unit(unitValue) * 255.0f + 0.5f); }

Color4F clampColor(const Color4F& c) { return {unit(c.r), unit(c.g), unit(c.b), unit(c.a)}; }

// "fx/fire.plist" gives "fx"; a name without a slash gives an empty string, which loadTexture
// takes as having no directory to look in.
std::string directoryOf(const std::string& name) {
    size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash);
}

}  // namespace

ParticleSystem::ParticleSystem() = default;

bool ParticleSystem::init() { return Node::init(); }

// A failed load still returns the node, just without particles; the result is null only when init
// fails.
ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* system = new ParticleSystem();
    if (!autoreleasedIfInit(system, system->init())) return nullptr;
    system->loadFile(plistFile);
    return system;
}

ParticleSystem* ParticleSystem::createWithDescription(const Value& description, const std::string& sourceName,
                                                      const std::string& directory) {
    auto* system = new ParticleSystem();
    if (!autoreleasedIfInit(system, system->init())) return nullptr;
    system->applyDescription(description, sourceName, directory);
    return system;
}

// Unlike applyDescription, this leaves the node's position alone: config.sourcePosition is not
// applied here.
ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, Texture2D* texture) {
    auto* system = new ParticleSystem();
    if (!autoreleasedIfInit(system, system->init())) return nullptr;
    system->setConfig(config);
    system->texture_ = texture;
    TextureCache::shared().reload(texture);
    return system;
}

// --- Loading -------------------------------------------------------------------------------------

bool ParticleSystem::loadFile(const std::string& plistFile) {
    std::string path = FileUtils::shared().fullPathForFilename(plistFile);
    if (path.empty()) {
        logTagged(LogLevel::Error, "particle", "particle description \"%s\" not found; the system stays empty",
                  plistFile.c_str());
        return false;
    }
    Value description = PlistReader::readFile(path);
    if (description.isNull()) return false;  // the reader said why
    return applyDescription(description, plistFile, directoryOf(plistFile));
}

// Parses into a local config first, so a bad description leaves the current config, particles and
// texture untouched. setConfig has to come before loadTexture, which reads the file name and
// embedded data from config_.
bool ParticleSystem::applyDescription(const Value& description, const std::string& sourceName,
                                      const std::string& directory) {
    ParticleConfig config;
    std::string error;
    if (!ParticleConfig::fromValue(description, config, error)) {
        logTagged(LogLevel::Error, "particle", "particle description \"%s\": %s; the system stays empty",
                  sourceName.c_str(), error.c_str());
        return false;
    }
    setConfig(config);
    // The emitter's place on the designer's canvas: where the system starts, until the game places it.
    setPosition(config.sourcePosition);
    loadTexture(sourceName, directory);
    return true;
}

// Tries the sources in a fixed order: the named file beside the description, the same name on its
// own, then the image data embedded in the description. A file that exists therefore wins over
// embedded data.
void ParticleSystem::loadTexture(const std::string& sourceName, const std::string& directory) {
    const std::string& name = config_.textureFileName;
    FileUtils& files = FileUtils::shared();
    TextureCache& cache = TextureCache::shared();
    if (!name.empty()) {
        std::string beside = directory.empty() ? std::string() : directory + "/" + name;
        if (!beside.empty() && files.isFileExist(beside)) {
            texture_ = cache.addImage(beside);
            return;
        }
        if (files.isFileExist(name)) {
            texture_ = cache.addImage(name);
            return;
        }
    }
    if (!config_.textureImageData.empty()) {
        // The key is built from the description's name, for instance
        // "fx/fire.plist#textureImageData", so a second system from the same description finds the
        // texture in the cache and skips decoding.
        std::string key = sourceName + "#textureImageData";
        if (Texture2D* cached = cache.getTextureForKey(key)) {
            texture_ = cached;
            return;
        }
        std::optional<ByteBuffer> bytes = base64Decode(config_.textureImageData);
        if (!bytes) {
            logTagged(LogLevel::Error, "particle", "particle description \"%s\": textureImageData is not base64",
                      sourceName.c_str());
        } else {
            // The embedded image may be compressed or plain. Inflating can leave bytes empty,
            // which is why it is tested again before the image is loaded.
            if (isGzipData(*bytes) || isZlibData(*bytes)) bytes = inflateData(*bytes);  // logs a bad stream
            Image image;
            if (bytes && image.load(bytes->data(), bytes->size(), sourceName + " (textureImageData)")) {
                Texture2D* texture = Texture2D::createWithImage(std::move(image), false);
                cache.addTexture(key, texture);
                texture_ = texture;
                return;
            }
        }
        // Reached when embedded data exists but can't be decoded, inflated or loaded; the system
        // then draws with the placeholder.
        texture_ = cache.getPlaceholder();
        return;
    }
    // The missing file: the cache logs it and hands out its placeholder.
    texture_ = name.empty() ? nullptr : cache.addImage(name);
}

// Starts the system afresh: live particles are dropped, the emission rate goes back to the
// config's default and the clocks return to zero. With a capacity of zero the system stays
// inactive, so update never tries to emit.
void ParticleSystem::setConfig(const ParticleConfig& config) {
    config_ = config;
    config_.maxParticles = std::clamp(config_.maxParticles, 0, maxTotalParticles);
    pool_.assign(static_cast<size_t>(config_.maxParticles), Particle{});
    quads_.assign(pool_.size(), Quad{});
    emissionRate_ = config_.defaultEmissionRate();
    count_ = 0;
    elapsed_ = 0;
    emitCounter_ = 0;
    active_ = !pool_.empty();
}

// Resizing drops all live particles. The emission rate is not recomputed from the new capacity.
void ParticleSystem::setTotalParticles(int count) {
    config_.maxParticles = std::clamp(count, 0, maxTotalParticles);
    pool_.assign(static_cast<size_t>(config_.maxParticles), Particle{});
    quads_.assign(pool_.size(), Quad{});
    count_ = 0;
}

// NaN, infinite, zero and negative rates all become 0, which emit treats as no emission; this also
// keeps its 1 / rate finite for ordinary rates.
void ParticleSystem::setEmissionRate(float perSecond) {
    emissionRate_ = std::isfinite(perSecond) && perSecond > 0 ? perSecond : 0.0f;
}

// --- Emission ------------------------------------------------------------------------------------

void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

// Setting count_ to zero kills the live particles at once; their slots are overwritten as new ones
// are emitted.
void ParticleSystem::resetSystem() {
    active_ = !pool_.empty();
    elapsed_ = 0;
    emitCounter_ = 0;
    count_ = 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// Maps the generator's whole range linearly onto -1 to 1, both ends included: min() gives -1 and
// max() gives 1. The arithmetic is in double because float can't hold the generator's integers
// exactly.
float ParticleSystem::random11() {
    constexpr double low = static_cast<double>(std::minstd_rand::min());
    constexpr double span = static_cast<double>(std::minstd_rand::max() - std::minstd_rand::min());
    return static_cast<float>((static_cast<double>(random_()) - low) / span * 2.0 - 1.0);
}

// The part of a particle's transform that is frozen at birth. Free stores the whole node-to-world
// transform, so moving the node later leaves old particles behind; Relative stores only
// node-to-parent, so they follow the parent but not the node; Grouped stores nothing and they
// follow the node.
AffineTransform ParticleSystem::emissionFrame() const {
    switch (positionType_) {
        case PositionType::Free: return getNodeToWorldTransform();
        case PositionType::Relative: return getNodeToParentTransform();
        case PositionType::Grouped: break;
    }
    return AffineTransform::identity();
}

// The live counterpart of emissionFrame: it supplies what the frozen frame leaves out, so that the
// two multiplied lead from particle space to the world. A change to one function needs the
// matching change in the other.
AffineTransform ParticleSystem::particleSpaceToWorld(const AffineTransform& nodeWorld) const {
    switch (positionType_) {
        case PositionType::Free: return AffineTransform::identity();
        case PositionType::Relative: return parentWorld_;
        case PositionType::Grouped: break;
    }
    return nodeWorld;
}

// Time is saved up in emitCounter_ and spent one interval per particle. At 4 per second the
// interval is 0.25, so a step of 0.625 emits two and carries 0.125 over to the next frame.
void ParticleSystem::emit(float dt) {
    if (emissionRate_ > 0) {
        float interval = 1.0f / emissionRate_;
        // A frame that starts with a full pool saves no time, so a long full spell doesn't build
        // up a burst for when slots come free.
        if (count_ < pool_.size()) emitCounter_ += dt;
        while (count_ < pool_.size() && emitCounter_ >= interval) {
            addParticle();
            emitCounter_ -= interval;
        }
    }
    elapsed_ += dt;
    // A negative duration means the system emits until it is stopped. The test follows the
    // emission, so the frame that passes the limit still emits.
    if (config_.duration >= 0 && elapsed_ > config_.duration) stopSystem();
}

// The caller must make sure that a slot is free, as emit does; there is no check here.
void ParticleSystem::addParticle() {
    Particle& p = pool_[count_++];
    const ParticleConfig& c = config_;
    p.frame = emissionFrame();
    float life = std::max(0.0f, c.lifespan + c.lifespanVariance * random11());
    p.timeToLive = life;
    // The rates below are total change divided by lifetime. A zero lifetime gives zero rates
    // instead of a division by zero, and update removes such a particle in the same step.
    float perSecond = life > 0 ? 1.0f / life : 0.0f;
    // Items in a braced list are evaluated from left to right, so the random draws happen in a
    // fixed order. Reordering them changes what a given generator state produces.
    Vec2 origin{c.positionVariance.x * random11(), c.positionVariance.y * random11()};

    Color4F start = clampColor({c.startColor.r + c.startColorVariance.r * random11(),
                                c.startColor.g + c.startColorVariance.g * random11(),
                                c.startColor.b + c.startColorVariance.b * random11(),
                                c.startColor.a + c.startColorVariance.a * random11()});
    Color4F end = clampColor({c.endColor.r + c.endColorVariance.r * random11(),
                              c.endColor.g + c.endColorVariance.g * random11(),
                              c.endColor.b + c.endColorVariance.b * random11(),
                              c.endColor.a + c.endColorVariance.a * random11()});
    p.color = start;
    p.deltaColor = {(end.r - start.r) * perSecond, (end.g - start.g) * perSecond, (end.b - start.b) * perSecond,
                    (end.a - start.a) * perSecond};

    float startSize = std::max(0.0f, c.startSize + c.startSizeVariance * random11());
    // The marker value makes the size constant; no variance is drawn for the end size in that
    // case.
    float endSize = c.endSize == ParticleConfig::SizeSameAsStart
                        ? startSize
                        : std::max(0.0f, c.endSize + c.endSizeVariance * random11());
    p.size = startSize;
    p.deltaSize = (endSize - startSize) * perSecond;

    float startSpin = c.startSpin + c.startSpinVariance * random11();
    float endSpin = c.endSpin + c.endSpinVariance * random11();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) * perSecond;

    float angle = degreesToRadians(c.angle + c.angleVariance * random11());
    Vec2 direction{std::cos(angle), std::sin(angle)};
    if (c.mode == ParticleConfig::EmitterMode::Gravity) {
        p.position = origin;
        p.velocity = direction * (c.speed + c.speedVariance * random11());
        p.radialAccel = c.radialAccel + c.radialAccelVariance * random11();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVariance * random11();
    } else {
        p.center = origin;
        float startRadius = c.startRadius + c.startRadiusVariance * random11();
        float endRadius = c.endRadius + c.endRadiusVariance * random11();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) * perSecond;
        p.angle = angle;
        // Despite the field's name, the stored value is in radians per second, matching p.angle,
        // which advance adds it to.
        p.degreesPerSecond = degreesToRadians(c.rotatePerSecond + c.rotatePerSecondVariance * random11());
        p.position = origin + direction * startRadius;
    }
}

void ParticleSystem::advance(Particle& p, float dt) {
    if (config_.mode == ParticleConfig::EmitterMode::Gravity) {
        // Radial direction is measured from the emission origin, not from where the particle
        // began. Tangential is radial turned a quarter counterclockwise: at (0, 2) radial is (0,
        // 1) and tangential is (-1, 0).
        Vec2 radial = p.position.normalized();
        Vec2 tangential{-radial.y, radial.x};
        Vec2 acceleration = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
        p.velocity += acceleration * dt;
        p.position += p.velocity * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // In this mode the position is recomputed from angle and radius at each step, so a change
        // written to p.position alone would not last.
        p.position = p.center + Vec2{std::cos(p.angle), std::sin(p.angle)} * p.radius;
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::update(float dt) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0)) return;
    if (active_) emit(dt);
    for (size_t i = 0; i < count_;) {
        Particle& p = pool_[i];
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            advance(p, dt);
            ++i;
        } else {
            // The last live particle fills the gap and i stays put, because the moved one hasn't
            // had its step yet. With four alive and slot 1 expiring, slot 3 is copied to slot 1,
            // which is handled next. Slot order is therefore not age order.
            if (i != count_ - 1) p = pool_[count_ - 1];
            --count_;
        }
    }
    if (autoRemoveOnFinish_ && !active_ && count_ == 0 && getParent()) {
        // Kept alive until the end of the frame: the caller may still be using this node.
        retain();
        autorelease();
        removeFromParentAndCleanup(true);
    }
}

// --- Drawing -------------------------------------------------------------------------------------

Vec2 ParticleSystem::getParticleWorldPosition(size_t index) const {
    if (index >= count_) return {};
    AffineTransform toWorld = AffineTransform::identity();
    if (positionType_ == PositionType::Grouped) toWorld = getNodeToWorldTransform();
    if (positionType_ == PositionType::Relative && getParent()) toWorld = getParent()->getNodeToWorldTransform();
    const Particle& p = pool_[index];
    return toWorld.apply(p.frame.apply(p.position));
}

void ParticleSystem::visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    // Kept for Relative particles: draw receives only the node's own transform, and
    // particleSpaceToWorld needs the parent's, so this must be set before the base visit.
    parentWorld_ = parentTransform;
    Node::visit(renderer, parentTransform, parentFlags);
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform, uint32_t) {
    if (count_ == 0) return;
    const uint8_t opacity = getDisplayedOpacity();
    if (opacity == 0) return;
    const Color3B& tint = getDisplayedColor();
    const float red = tint.r / 255.0f, green = tint.g / 255.0f, blue = tint.b / 255.0f, alpha = opacity / 255.0f;
    const AffineTransform toWorld = particleSpaceToWorld(transform);

    for (size_t i = 0; i < count_; ++i) {
        const Particle& p = pool_[i];
        AffineTransform local{1, 0, 0, 1, p.position.x, p.position.y};
        if (p.rotation != 0) {
            float radians = degreesToRadians(p.rotation);
            float cosR = std::cos(radians), sinR = std::sin(radians);
            local.a = cosR, local.b = -sinR, local.c = sinR, local.d = cosR;  // clockwise, y up
        }
        // Particle alpha and node opacity combine, and the colour is premultiplied by the result.
        // Full red at alpha 0.5 with full opacity and a white tint becomes red 128, alpha 128. The
        // clamps matter because advance can step colours slightly outside 0 to 1.
        float a = unit(p.color.a) * alpha;
        Color4B color{toByte(unit(p.color.r) * red * a), toByte(unit(p.color.g) * green * a),
                      toByte(unit(p.color.b) * blue * a), toByte(a)};
        // Centres the quad on the particle: size 32 spans -16 to 16, so rotation turns it about
        // its middle.
        float half = p.size * 0.5f;
        quads_[i] = makeQuad(toWorld * p.frame * local, Rect{-half, -half, p.size, p.size}, wholeTexture, color);
    }
    renderer.submitQuads(texture_.get(), nullptr, config_.blend, quads_.data(), count_, getGlobalZOrder());
}

void ParticleSystem::forEachHeldTexture(const std::function<void(Texture2D*)>& visit) const {
    if (texture_) visit(texture_.get());
}

}  // namespace engine
