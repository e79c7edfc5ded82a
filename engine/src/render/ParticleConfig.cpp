// Reading a particle description dictionary into a ParticleConfig.

#include <cmath>
#include <limits>
#include <optional>

#include "engine/render/ParticleSystem.h"
#include "engine/storage/Compression.h"
#include "engine/storage/Value.h"

namespace engine {

namespace {

// Numbers beyond this are taken as garbage (they would only overflow the simulation).
constexpr double largestMagnitude = 1e7;

// The case labels are GL's own numeric factors, so they have to match the numbers found in
// particle dictionaries. Every other number gives nullopt, which fromValue turns into an error
// instead of a default blend.
std::optional<BlendFactor> blendFactorFromGl(int value) {
    switch (value) {
        case 0: return BlendFactor::Zero;
        case 1: return BlendFactor::One;
        case 0x0300: return BlendFactor::SrcColor;
        case 0x0301: return BlendFactor::OneMinusSrcColor;
        case 0x0302: return BlendFactor::SrcAlpha;
        case 0x0303: return BlendFactor::OneMinusSrcAlpha;
        case 0x0304: return BlendFactor::DstAlpha;
        case 0x0305: return BlendFactor::OneMinusDstAlpha;
        case 0x0306: return BlendFactor::DstColor;
        case 0x0307: return BlendFactor::OneMinusDstColor;
        default: return std::nullopt;
    }
}

// Reads numbers from the dictionary, remembering the first problem.
class Reader {
public:
    // Both arguments are kept by reference and must outlive the reader. The caller has to clear
    // the error string first, because ok() takes an empty string to mean that nothing has failed.
    Reader(const Value& description, std::string& error) : description_(description), error_(error) {}

    // Tells an absent key from a present one, which number() cannot do: it returns the fallback
    // without complaint when the key is missing.
    bool has(const char* key) const { return description_.find(key) != nullptr; }

    // A missing key quietly gives the fallback. A key that is present but unusable also records an
    // error, so fromValue refuses the description later on.
    float number(const char* key, float fallback) {
        const Value* value = description_.find(key);
        if (!value) return fallback;
        // Starting from NaN makes a value that is neither a number nor a string fail the check
        // below.
        double number = std::numeric_limits<double>::quiet_NaN();
        if (value->isNumber() || value->isString()) number = value->asDouble(number);
        // The finiteness test is needed besides the magnitude test, since NaN compares false with
        // everything and would pass the second alone. Exactly 1e7 is still accepted.
        if (!std::isfinite(number) || std::fabs(number) > largestMagnitude) {
            fail(std::string("\"") + key + "\" is not a usable number");
            return fallback;
        }
        return static_cast<float>(number);
    }

    // Going through float loses nothing for whole numbers here: number() stops at 1e7, below the
    // 16777216 up to which a float holds every integer, and the cast to int cannot overflow. A
    // value such as 2.5 is an error and is not rounded.
    int integer(const char* key, int fallback) {
        float value = number(key, static_cast<float>(fallback));
        if (value != std::floor(value)) {
            fail(std::string("\"") + key + "\" is not a whole number");
            return fallback;
        }
        return static_cast<int>(value);
    }

    // Builds keys such as startColorRed from the prefix and clamps each channel to 0..1, so 1.2
    // becomes 1 without an error. A missing channel takes that channel of the fallback. The braced
    // list is evaluated left to right, so a bad red is reported before a bad green.
    Color4F color(const std::string& prefix, Color4F fallback) {
        auto channel = [&](const char* name, float value) {
            float v = number((prefix + name).c_str(), value);
            return v > 0 ? (v < 1 ? v : 1.0f) : 0.0f;
        };
        return Color4F{channel("Red", fallback.r), channel("Green", fallback.g), channel("Blue", fallback.b),
                       channel("Alpha", fallback.a)};
    }

    // An absent key gives an empty string and no error; only a value of another type is a failure.
    std::string text(const char* key) {
        const Value* value = description_.find(key);
        if (!value) return {};
        if (!value->isString()) {
            fail(std::string("\"") + key + "\" is not a string");
            return {};
        }
        return value->asString();
    }

    void fail(const std::string& message) {
        if (error_.empty()) error_ = message;
    }
    bool ok() const { return error_.empty(); }

private:
    const Value& description_;
    std::string& error_;
};

}  // namespace

// The rate at which a pool fills just as its oldest particles die: 200 particles living 4 seconds
// give 50 per second. A zero lifespan gives 0 and avoids the division.
float ParticleConfig::defaultEmissionRate() const {
    return lifespan > 0 ? static_cast<float>(maxParticles) / lifespan : 0.0f;
}

// Everything is read into a local config and moved to out only at the end, so out keeps its old
// contents on failure. Reading goes on after an error, but the first message is the one returned.
bool ParticleConfig::fromValue(const Value& description, ParticleConfig& out, std::string& error) {
    error.clear();
    if (!description.isDict()) {
        error = "the description is not a dictionary";
        return false;
    }
    Reader read(description, error);
    ParticleConfig c;
    // Checked before reading, because the fallback of 0 would otherwise be reported as out of
    // range and hide the real cause.
    if (!read.has("maxParticles")) read.fail("\"maxParticles\" is missing");
    if (!read.has("particleLifespan")) read.fail("\"particleLifespan\" is missing");
    c.maxParticles = read.integer("maxParticles", 0);
    if (read.ok() && (c.maxParticles < 1 || c.maxParticles > ParticleSystem::maxTotalParticles)) {
        read.fail("\"maxParticles\" is out of range (" + std::to_string(c.maxParticles) + ")");
    }
    c.lifespan = read.number("particleLifespan", c.lifespan);
    c.lifespanVariance = read.number("particleLifespanVariance", 0);
    // Zero is allowed; defaultEmissionRate handles it.
    if (read.ok() && c.lifespan < 0) read.fail("\"particleLifespan\" is negative");
    // All negative durations are folded into the one constant for endless emission.
    c.duration = read.number("duration", DurationInfinity);
    if (c.duration < 0) c.duration = DurationInfinity;

    int type = read.integer("emitterType", 0);
    if (type != 0 && type != 1) read.fail("\"emitterType\" is neither 0 (gravity) nor 1 (radial)");
    c.mode = type == 1 ? EmitterMode::Radial : EmitterMode::Gravity;

    c.angle = read.number("angle", c.angle);
    c.angleVariance = read.number("angleVariance", 0);
    c.startSize = read.number("startParticleSize", c.startSize);
    c.startSizeVariance = read.number("startParticleSizeVariance", 0);
    // Without a finish size the marker value is stored, and addParticle then gives each particle
    // its own random start size as its end size.
    c.endSize = read.number("finishParticleSize", SizeSameAsStart);
    c.endSizeVariance = read.number("finishParticleSizeVariance", 0);
    c.startSpin = read.number("rotationStart", 0);
    c.startSpinVariance = read.number("rotationStartVariance", 0);
    c.endSpin = read.number("rotationEnd", 0);
    c.endSpinVariance = read.number("rotationEndVariance", 0);
    c.startColor = read.color("startColor", c.startColor);
    c.startColorVariance = read.color("startColorVariance", c.startColorVariance);
    c.endColor = read.color("finishColor", c.endColor);
    c.endColorVariance = read.color("finishColorVariance", c.endColorVariance);
    c.sourcePosition = Vec2{read.number("sourcePositionx", 0), read.number("sourcePositiony", 0)};
    c.positionVariance = Vec2{read.number("sourcePositionVariancex", 0), read.number("sourcePositionVariancey", 0)};

    // The gravity and the radial settings are both read whatever the emitter type, so a bad number
    // in the group that is not used still refuses the description.
    c.gravity = Vec2{read.number("gravityx", 0), read.number("gravityy", 0)};
    c.speed = read.number("speed", 0);
    c.speedVariance = read.number("speedVariance", 0);
    c.radialAccel = read.number("radialAcceleration", 0);
    c.radialAccelVariance = read.number("radialAccelVariance", 0);
    c.tangentialAccel = read.number("tangentialAcceleration", 0);
    c.tangentialAccelVariance = read.number("tangentialAccelVariance", 0);

    // Radial particles travel from maxRadius to minRadius over their life, so the maximum is the
    // start and the minimum the end.
    c.startRadius = read.number("maxRadius", 0);
    c.startRadiusVariance = read.number("maxRadiusVariance", 0);
    c.endRadius = read.number("minRadius", 0);
    c.endRadiusVariance = read.number("minRadiusVariance", 0);
    c.rotatePerSecond = read.number("rotatePerSecond", 0);
    c.rotatePerSecondVariance = read.number("rotatePerSecondVariance", 0);

    int source = read.integer("blendFuncSource", 1);
    int destination = read.integer("blendFuncDestination", 0x0303);
    auto src = blendFactorFromGl(source), dst = blendFactorFromGl(destination);
    // A pair of 0x0302 and 0x0303 ends up as One and OneMinusSrcAlpha; only the source factor is
    // ever replaced.
    if (!src || !dst) {
        read.fail("the blend function (" + std::to_string(source) + ", " + std::to_string(destination) +
                  ") is not one of GL's factors");
    } else {
        // Textures and vertex colours are premultiplied: their alpha is already in the colour.
        c.blend = BlendFunc{*src == BlendFactor::SrcAlpha ? BlendFactor::One : *src, *dst};
    }

    c.textureFileName = read.text("textureFileName");
    // Usually base64 text; a <data> element arrives already decoded.
    if (const Value* data = description.find("textureImageData"); data && data->isData()) {
        // Encoding the bytes again leaves the config with a single form, which loadTexture
        // decodes.
        c.textureImageData = base64Encode(data->asBytes());
    } else {
        c.textureImageData = read.text("textureImageData");
    }

    if (!read.ok()) return false;
    out = std::move(c);
    return true;
}

}  // namespace engine
