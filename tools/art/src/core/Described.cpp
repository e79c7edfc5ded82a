/*
 * Turns manifest rows into two kinds of plist text: particle systems and physics bodies. For
 * particles, describe fills a ParticleDesc from shared recipe values, lets a style branch override
 * them, and particlePlist writes the result out field by field. For physics, each recipe parameter
 * other than atlas names a body and its frame, whose outline becomes polygon and circle fixtures.
 * Missing particle values fall back to defaults, while the physics path stops at the first frame
 * it cannot find.
 */
#include "core/Described.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/Output.h"

namespace art {
namespace {

// GL blend factors as the particle format stores them.
constexpr int kGlOne = 1;
constexpr int kGlOneMinusSrcAlpha = 771;

// One particle system, with defaults for whatever a style leaves alone. A variance is a
// plus-or-minus spread around its base value, and a duration of -1 means emission without end.
struct ParticleDesc {
    double maxParticles = 50, duration = -1;
    // 0 is the format's gravity mode, in which the speed, gravity and acceleration fields drive
    // the motion.
    int emitterType = 0;
    double angle = 90, angleVariance = 0, speed = 100, speedVariance = 0;
    double gravityX = 0, gravityY = 0, radialAcceleration = 0, radialAccelVariance = 0;
    double tangentialAcceleration = 0, tangentialAccelVariance = 0;
    double life = 1, lifeVariance = 0.2;
    double startSize = 32, startSizeVariance = 8, finishSize = 16, finishSizeVariance = 0;
    double rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
    Rgba start{1, 1, 1, 1}, startVariance{0, 0, 0, 0}, finish{1, 1, 1, 0}, finishVariance{0, 0, 0, 0};
    double posVarX = 0, posVarY = 0;
    double maxRadius = 0, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
    double rotatePerSecond = 0, rotatePerSecondVariance = 0;
    int blendSource = kGlOne, blendDestination = kGlOneMinusSrcAlpha;
    std::string texture;
};

// Makes a burst of about `count` particles emitted over `duration` seconds: the format emits
// maxParticles / life particles per second.
void burstOf(ParticleDesc& d, double count, double duration) {
    d.duration = duration;
    // With life 1, a count of 20 over 0.15 s gives ceil(133.3) = 134 particles a second, so about
    // 20 in all. d.life must hold its final value before this runs, and the lower limit of 1 keeps
    // a tiny count from giving an empty system.
    d.maxParticles = std::max(1.0, std::ceil(count * d.life / duration));
}

// Emits endlessly at about `rate` particles per second by allowing rate * life of them at once. It
// reads d.life, so set that first. Rounding up can raise the rate: 3 a second with life 0.25 gives
// ceil(0.75) = 1 particle, which works out at 4 a second.
void continuousOf(ParticleDesc& d, double rate) {
    d.duration = -1;
    d.maxParticles = std::max(1.0, std::ceil(rate * d.life));
}

// Reads the values the styles share, then lets one style branch adjust them. The branch assigns
// last, so where it sets a fixed speed, angle or gravity, the recipe's own key has no effect.
ParticleDesc describe(const Recipe& r) {
    ParticleDesc d;
    const Rgba c = namedColor(r.get("color", "white"), pal::white);
    const double size = r.number("size", 32);
    const double life = r.number("life", 1.0);
    d.texture = r.get("texture", "particle_puff.png");
    d.life = life;
    // Life 2 gives a spread of 0.5, so particles live 1.5 to 2.5 seconds.
    d.lifeVariance = life * 0.25;
    d.startSize = size;
    d.startSizeVariance = size * 0.3;
    d.finishSize = size * 0.5;
    d.start = withAlpha(c, 1);
    d.finish = withAlpha(c, 0);
    d.speed = r.number("speed", 100);
    d.speedVariance = d.speed * 0.35;
    d.angle = r.number("angle", 90);
    d.gravityY = r.number("gravity", 0);

    const std::string s = r.get("style");

    if (s == "burst") {
        d.angleVariance = 180;
        // Read again because this style falls back to -300, not 0, when the recipe names no
        // gravity.
        d.gravityY = r.number("gravity", -300);
        burstOf(d, r.number("count", 20), 0.15);
        if (r.has("spin")) {
            d.rotationStartVariance = 180;
            d.rotationEnd = 180;
            d.rotationEndVariance = 360;
        }
    } else if (s == "confetti") {
        d.posVarX = 960;
        d.posVarY = 20;
        // 270 degrees points straight down, since angles turn counter-clockwise from the right
        // with y up.
        d.angle = 270;
        d.angleVariance = 30;
        d.speed = 320;
        d.speedVariance = 140;
        d.gravityY = -260;
        // Replaces the recipe's life, and must come before burstOf, which sizes the system from
        // it.
        d.life = 3.6;
        d.lifeVariance = 0.8;
        d.finishSize = size;
        d.finishSizeVariance = size * 0.3;
        // Each channel is 0.6 plus or minus 0.4, so pieces take random colours between 0.2 and 1,
        // and the recipe's colour is not used. Alpha has no variance.
        d.start = {0.6, 0.6, 0.6, 1};
        d.startVariance = {0.4, 0.4, 0.4, 0};
        d.finish = {0.6, 0.6, 0.6, 0.8};
        d.finishVariance = {0.4, 0.4, 0.4, 0};
        d.rotationStartVariance = 180;
        d.rotationEnd = 360;
        d.rotationEndVariance = 720;
        burstOf(d, r.number("count", 120), 0.6);
    } else if (s == "smoke") {
        d.angleVariance = 15;
        d.gravityY = 20;
        d.finishSize = size * 2.2;
        d.start = withAlpha(c, 0.65);
        continuousOf(d, r.number("rate", 10));
    } else if (s == "stream") {
        d.angleVariance = r.number("spread", 10);
        d.start = withAlpha(c, 0.95);
        d.finish = withAlpha(c, 0.25);
        d.finishSize = size * 0.8;
        continuousOf(d, r.number("rate", 30));
    } else if (s == "sparkle") {
        d.posVarX = d.posVarY = r.number("radius", 60);
        d.speed = 20;
        d.speedVariance = 20;
        d.angleVariance = 180;
        d.finishSize = 0;
        d.rotationStartVariance = 90;
        d.rotationEnd = 90;
        // A destination factor of one makes the blend additive, so overlapping particles brighten
        // each other.
        d.blendDestination = kGlOne;
        continuousOf(d, r.number("rate", 8));
        // Has to follow continuousOf, which sets duration to -1. The particle limit stays as
        // computed from the rate; only the time of emission changes. A value that is not a number
        // leaves it endless.
        if (r.has("duration")) d.duration = r.number("duration", -1);
    } else if (s == "sprinkle") {
        d.angle = 270;
        d.angleVariance = 18;
        d.speed = 160;
        d.speedVariance = 60;
        d.gravityY = -700;
        d.finish = withAlpha(c, 0.8);
        d.finishSize = size;
        d.posVarX = 12;
        burstOf(d, r.number("count", 24), 0.3);
    } else if (s == "fall") {
        d.posVarX = r.number("width", 300);
        d.posVarY = 10;
        d.angle = 270;
        d.angleVariance = 25;
        d.speed = 60;
        d.speedVariance = 25;
        d.gravityX = 18;
        d.gravityY = -25;
        d.tangentialAccelVariance = 20;
        d.finishSize = size * 0.8;
        d.start = withAlpha(c, 1);
        d.finish = withAlpha(c, 0.2);
        d.rotationStartVariance = 180;
        d.rotationEnd = 180;
        d.rotationEndVariance = 360;
        continuousOf(d, r.number("rate", 3));
    } else if (s == "trail") {
        d.speed = 30;
        d.speedVariance = 20;
        d.angleVariance = 180;
        d.finishSize = 0;
        d.blendDestination = kGlOne;
        continuousOf(d, r.number("rate", 30));
    } else if (s == "twinkle") {
        // A variance reaches both ways from the centre, so width 400 becomes 200 to each side.
        d.posVarX = r.number("width", 400) / 2;
        d.posVarY = r.number("height", 400) / 2;
        d.speed = 4;
        d.speedVariance = 4;
        d.angleVariance = 180;
        d.startSizeVariance = size * 0.5;
        d.finishSize = size * 0.2;
        d.start = withAlpha(c, 1);
        d.finish = withAlpha(c, 0);
        d.rotationStartVariance = 45;
        d.blendDestination = kGlOne;
        continuousOf(d, r.number("rate", 8));
    } else if (s == "fountain") {
        d.angleVariance = 18;
        d.gravityY = -600;
        d.finish = withAlpha(mix(c, pal::soil, 0.3), 0.2);
        d.finishSize = size * 0.6;
        continuousOf(d, r.number("rate", 20));
        if (r.has("duration")) d.duration = r.number("duration", -1);
    } else {
        // An absent or unknown style keeps the shared values and emits steadily.
        continuousOf(d, r.number("rate", 10));
    }
    // For the steady styles count replaces the computed limit, and the emission rate follows it:
    // count 40 with life 2 gives 20 a second. The three burst styles are left out because burstOf
    // has already used count as the number to emit.
    if (r.has("count") && s != "burst" && s != "confetti" && s != "sprinkle") d.maxParticles = r.number("count", d.maxParticles);
    return d;
}

// k is written unescaped, so pass only plain literal names.
void key(std::ostringstream& o, const std::string& k, double v) { o << "\t<key>" << k << "</key>\n\t<real>" << fmt(v) << "</real>\n"; }
void keyInt(std::ostringstream& o, const std::string& k, long v) {
    o << "\t<key>" << k << "</key>\n\t<integer>" << v << "</integer>\n";
}
void keyColor(std::ostringstream& o, const std::string& prefix, const Rgba& c) {
    key(o, prefix + "Alpha", c.a);
    key(o, prefix + "Blue", c.b);
    key(o, prefix + "Green", c.g);
    key(o, prefix + "Red", c.r);
}

}  // namespace

// Writes out the whole description, including fields still at their defaults. The texture name is
// the one piece of free text from the recipe, so it is the one value that needs escaping.
std::string particlePlist(const Asset& asset) {
    ParticleDesc d = describe(asset.recipe);
    std::ostringstream o;
    o << plistHeader() << "<dict>\n";
    key(o, "angle", d.angle);
    key(o, "angleVariance", d.angleVariance);
    keyInt(o, "blendFuncDestination", d.blendDestination);
    keyInt(o, "blendFuncSource", d.blendSource);
    key(o, "duration", d.duration);
    // Uses the same limit and life that burstOf and continuousOf worked with, so the written rate
    // matches the one they aimed for.
    key(o, "emissionRate", d.maxParticles / d.life);
    keyInt(o, "emitterType", d.emitterType);
    keyColor(o, "finishColor", d.finish);
    keyColor(o, "finishColorVariance", d.finishVariance);
    key(o, "finishParticleSize", d.finishSize);
    key(o, "finishParticleSizeVariance", d.finishSizeVariance);
    key(o, "gravityx", d.gravityX);
    key(o, "gravityy", d.gravityY);
    keyInt(o, "maxParticles", static_cast<long>(d.maxParticles));
    key(o, "maxRadius", d.maxRadius);
    key(o, "maxRadiusVariance", d.maxRadiusVariance);
    key(o, "minRadius", d.minRadius);
    key(o, "minRadiusVariance", d.minRadiusVariance);
    key(o, "particleLifespan", d.life);
    key(o, "particleLifespanVariance", d.lifeVariance);
    key(o, "radialAccelVariance", d.radialAccelVariance);
    key(o, "radialAcceleration", d.radialAcceleration);
    key(o, "rotatePerSecond", d.rotatePerSecond);
    key(o, "rotatePerSecondVariance", d.rotatePerSecondVariance);
    key(o, "rotationEnd", d.rotationEnd);
    key(o, "rotationEndVariance", d.rotationEndVariance);
    key(o, "rotationStart", d.rotationStart);
    key(o, "rotationStartVariance", d.rotationStartVariance);
    key(o, "sourcePositionVariancex", d.posVarX);
    key(o, "sourcePositionVariancey", d.posVarY);
    key(o, "sourcePositionx", 0);
    key(o, "sourcePositiony", 0);
    key(o, "speed", d.speed);
    key(o, "speedVariance", d.speedVariance);
    keyColor(o, "startColor", d.start);
    keyColor(o, "startColorVariance", d.startVariance);
    key(o, "startParticleSize", d.startSize);
    key(o, "startParticleSizeVariance", d.startSizeVariance);
    key(o, "tangentialAccelVariance", d.tangentialAccelVariance);
    key(o, "tangentialAcceleration", d.tangentialAcceleration);
    o << "\t<key>textureFileName</key>\n\t<string>" << xmlEscape(d.texture) << "</string>\n";
    o << "</dict>\n" << plistFooter();
    return o.str();
}

// Returns an empty string and sets error when a named frame is not in the atlas, dropping the
// bodies already written. A successful result holds at least the outer dict, so it is never empty,
// and error is then left untouched.
std::string physicsPlist(const Asset& asset, const Manifest& manifest, const Tools& tools, std::string& error) {
    const std::string atlasName = asset.recipe.get("atlas");
    std::ostringstream o;
    o << plistHeader() << "<dict>\n\t<key>bodies</key>\n\t<dict>\n";
    // Each parameter reads as body=frame, so several bodies may share one frame. atlas is the one
    // reserved key and cannot name a body.
    for (const auto& [body, frameName] : asset.recipe.params) {
        if (body == "atlas") continue;
        const Asset* frame = manifest.frameIn(atlasName, frameName);
        if (!frame) {
            error = asset.source + ": no frame " + frameName + " in atlas " + atlasName;
            return "";
        }
        Outline outline = outlineOf(*frame, tools);
        o << "\t\t<key>" << xmlEscape(body) << "</key>\n\t\t<dict>\n";
        // The duck's body spins down (angular damping 0.7); every body keeps the food's speed limit.
        const bool duck = frame->recipe.name == "rubber_duck";
        o << "\t\t\t<key>affected_by_gravity</key>\n\t\t\t<true/>\n";
        o << "\t\t\t<key>allows_rotation</key>\n\t\t\t<true/>\n";
        o << "\t\t\t<key>anchorpoint</key>\n\t\t\t<string>{0.5,0.5}</string>\n";
        o << "\t\t\t<key>angular_damping</key>\n\t\t\t<real>" << (duck ? "0.7" : "0") << "</real>\n";
        o << "\t\t\t<key>fixtures</key>\n\t\t\t<array>\n";
        // Built here but written after the fixtures. The size is the frame's manifest size: a
        // 64x48 frame gives {64,48}.
        const std::string tail = "\t\t\t<key>is_dynamic</key>\n\t\t\t<true/>\n"
                                 "\t\t\t<key>linear_damping</key>\n\t\t\t<real>0</real>\n"
                                 "\t\t\t<key>size</key>\n\t\t\t<string>{" + std::to_string(frame->width) + "," +
                                 std::to_string(frame->height) + "}</string>\n"
                                 "\t\t\t<key>velocity_limit</key>\n\t\t\t<real>2000</real>\n";
        // Opens a fixture dict and writes the properties both types share. The dict is left open:
        // the caller adds its geometry and must close it.
        auto fixtureHead = [&](const char* type) {
            o << "\t\t\t\t<dict>\n";
            o << "\t\t\t\t\t<key>density</key>\n\t\t\t\t\t<real>5</real>\n";
            o << "\t\t\t\t\t<key>filter_categoryBits</key>\n\t\t\t\t\t<integer>1</integer>\n";
            o << "\t\t\t\t\t<key>filter_contactTestBits</key>\n\t\t\t\t\t<integer>1</integer>\n";
            o << "\t\t\t\t\t<key>filter_groupIndex</key>\n\t\t\t\t\t<integer>0</integer>\n";
            o << "\t\t\t\t\t<key>filter_maskBits</key>\n\t\t\t\t\t<integer>65535</integer>\n";
            o << "\t\t\t\t\t<key>fixture_type</key>\n\t\t\t\t\t<string>" << type << "</string>\n";
            o << "\t\t\t\t\t<key>friction</key>\n\t\t\t\t\t<real>5</real>\n";
            o << "\t\t\t\t\t<key>isSensor</key>\n\t\t\t\t\t<false/>\n";
            o << "\t\t\t\t\t<key>restitution</key>\n\t\t\t\t\t<real>0.5</real>\n";
        };
        // All polygons go into one fixture, while each circle below gets its own. Without this
        // test a circle-only outline would carry a POLYGON fixture with an empty list.
        if (!outline.polygons.empty()) {
            fixtureHead("POLYGON");
            o << "\t\t\t\t\t<key>polygons</key>\n\t\t\t\t\t<array>\n";
            for (const auto& poly : outline.polygons) {
                o << "\t\t\t\t\t\t<array>\n";
                for (const Pt& p : poly) o << "\t\t\t\t\t\t\t<string>{" << fmt(p.x) << "," << fmt(p.y) << "}</string>\n";
                o << "\t\t\t\t\t\t</array>\n";
            }
            o << "\t\t\t\t\t</array>\n\t\t\t\t</dict>\n";
        }
        for (const Circle& c : outline.circles) {
            fixtureHead("CIRCLE");
            o << "\t\t\t\t\t<key>circle</key>\n\t\t\t\t\t<dict>\n";
            o << "\t\t\t\t\t\t<key>position</key>\n\t\t\t\t\t\t<string>{" << fmt(c.centre.x) << "," << fmt(c.centre.y)
              << "}</string>\n";
            o << "\t\t\t\t\t\t<key>radius</key>\n\t\t\t\t\t\t<real>" << fmt(c.radius) << "</real>\n";
            o << "\t\t\t\t\t</dict>\n\t\t\t\t</dict>\n";
        }
        o << "\t\t\t</array>\n" << tail << "\t\t</dict>\n";
    }
    o << "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n\t\t<key>format</key>\n\t\t<integer>1</integer>\n\t</dict>\n</dict>\n"
      << plistFooter();
    return o.str();
}

}  // namespace art
