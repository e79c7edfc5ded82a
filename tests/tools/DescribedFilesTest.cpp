// Particle systems, physics shapes, the shader, the strings and the fonts of the pack.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "tools/PackReader.h"

namespace {

using namespace packtest;
namespace fs = std::filesystem;

// Checks the pack's particle, physics, shader, string and font files by reading them from
// assetsDir(). Property lists are parsed with pugixml and searched with dictValue, by dict node
// and key; the shader, strings and fonts are read whole as bytes. The manifest names the particle
// files to check, while the other tests use fixed lists. A failed ASSERT ends its test because
// later steps need that result, whereas a failed EXPECT lets the remaining values be reported. The
// tests share no state, so their order does not matter.
std::vector<Row> rowsOfKind(const std::string& kind) {
    std::vector<Row> out;
    for (const Row& r : manifestRows())
        if (r.kind == kind) out.push_back(r);
    return out;
}

TEST(ParticleFiles, HaveEveryKeyOfTheFormatAndTheirTexture) {
    // These keys must be written as real elements, even when the value is a whole number; the four
    // keys in the next list must be integer elements.
    const std::vector<std::string> reals = {
        "angle", "angleVariance", "duration", "speed", "speedVariance", "gravityx", "gravityy", "radialAcceleration",
        "radialAccelVariance", "tangentialAcceleration", "tangentialAccelVariance", "particleLifespan",
        "particleLifespanVariance", "startParticleSize", "startParticleSizeVariance", "finishParticleSize",
        "finishParticleSizeVariance", "rotationStart", "rotationStartVariance", "rotationEnd", "rotationEndVariance",
        "startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha", "startColorVarianceRed",
        "startColorVarianceGreen", "startColorVarianceBlue", "startColorVarianceAlpha", "finishColorRed", "finishColorGreen",
        "finishColorBlue", "finishColorAlpha", "finishColorVarianceRed", "finishColorVarianceGreen", "finishColorVarianceBlue",
        "finishColorVarianceAlpha", "sourcePositionx", "sourcePositiony", "sourcePositionVariancex", "sourcePositionVariancey",
        "maxRadius", "maxRadiusVariance", "minRadius", "minRadiusVariance", "rotatePerSecond", "rotatePerSecondVariance"};
    const std::vector<std::string> integers = {"maxParticles", "emitterType", "blendFuncSource", "blendFuncDestination"};
    auto rows = rowsOfKind("particle");
    // The loop below would pass without checking anything if the manifest gave no particle rows,
    // so a minimum number is demanded first.
    ASSERT_GE(rows.size(), 30u);
    for (const Row& r : rows) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((assetsDir() + "/" + r.name).c_str())) << r.name;
        pugi::xml_node d = doc.child("plist").child("dict");
        // In a property list the element's name is the value's type, so an integer element under
        // one of these keys fails although its text would read as a number.
        for (const auto& k : reals) EXPECT_STREQ(dictValue(d, k).name(), "real") << r.name << " " << k;
        for (const auto& k : integers) EXPECT_STREQ(dictValue(d, k).name(), "integer") << r.name << " " << k;
        EXPECT_GT(dictValue(d, "maxParticles").text().as_int(), 0) << r.name;
        EXPECT_GT(dictValue(d, "particleLifespan").text().as_double(), 0) << r.name;
        double duration = dictValue(d, "duration").text().as_double();
        // Exactly -1 marks an endless effect and a positive value a finite one; zero and other
        // negative numbers are refused.
        EXPECT_TRUE(duration == -1 || duration > 0) << r.name;
        int type = dictValue(d, "emitterType").text().as_int();
        EXPECT_TRUE(type == 0 || type == 1) << r.name;
        for (const char* k : {"blendFuncSource", "blendFuncDestination"}) {
            int v = dictValue(d, k).text().as_int();
            EXPECT_TRUE(v == 0 || v == 1 || (v >= 768 && v <= 776)) << r.name << " " << k << " " << v;
        }
        std::string texture = dictValue(d, "textureFileName").text().get();
        // The texture name is resolved against the assets directory, and the file must be there as
        // a readable PNG.
        EXPECT_TRUE(pngSize(assetsDir() + "/" + texture)) << r.name << " texture " << texture;
    }
}

// Bursts that the game restarts must end by themselves; effects that run while held must not.
TEST(ParticleFiles, BurstsAreFiniteAndStreamsEndless) {
    struct Case {
        const char* file;
        bool finite;
    };
    const Case cases[] = {{"foodChomp.plist", true}, {"confettiBig.plist", true}, {"confettiSmall.plist", true},
                          {"toothBrush.plist", true}, {"piano.plist", true},      {"feather.plist", true},
                          {"bubblePop.plist", true},  {"sakura.plist", false},    {"wateringCan.plist", false},
                          {"shower.plist", false},    {"gem.plist", false},       {"busSmoke.plist", false}};
    for (const auto& c : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((assetsDir() + "/" + c.file).c_str())) << c.file;
        double duration = dictValue(doc.child("plist").child("dict"), "duration").text().as_double();
        // Both directions are checked: a burst with duration -1 fails, and so does a stream with
        // duration 2.
        EXPECT_EQ(duration > 0, c.finite) << c.file << " duration " << duration;
    }
}

// Tells whether the outline turns the same way at every corner. Each step takes three neighbouring
// points, wrapping past the end, and looks at the sign of the cross product of the two edges
// between them. For the square (0,0), (1,0), (1,1), (0,1) all four products are 1; listed in
// reverse they are all -1, which is accepted as well.
bool convex(const std::vector<std::pair<double, double>>& p) {
    if (p.size() < 3) return false;
    int sign = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        const auto& c = p[(i + 2) % p.size()];
        double cross = (b.first - a.first) * (c.second - b.second) - (b.second - a.second) * (c.first - b.first);
        // Points on a straight side give a product near zero. They neither set nor break the
        // direction, and the tolerance absorbs rounding.
        if (std::fabs(cross) < 1e-9) continue;
        int s = cross > 0 ? 1 : -1;
        // The first real turn sets the direction that the later ones must match.
        if (sign == 0) sign = s;
        if (s != sign) return false;
    }
    // No turn at all means that the points lie on one line or coincide, which is not a usable
    // outline.
    return sign != 0;
}

// Each physics file is compared with the atlas of the same base name, so
// farm_evening1_physics.plist goes with farm_evening1.plist. Changing a picture's untrimmed size
// therefore means changing its body too.
TEST(PhysicsFiles, DefineTheDuckAndTheTwelveDinnerFoodsInsideTheirPictures) {
    for (const char* day : {"farm_", "museum_"}) {
        const std::string file = std::string(day) + "evening1_physics.plist";
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((assetsDir() + "/" + file).c_str())) << file;
        pugi::xml_node root = doc.child("plist").child("dict");
        EXPECT_EQ(dictValue(dictValue(root, "metadata"), "format").text().as_int(), 1) << file;
        pugi::xml_node bodies = dictValue(root, "bodies");
        Atlas atlas = readAtlas(assetsDir() + "/" + day + "evening1.plist");
        ASSERT_TRUE(atlas.ok);
        std::vector<std::string> names = {"bath_duck"};
        for (int n = 1; n <= 12; ++n) names.push_back("dinner_food" + std::to_string(n));
        for (const auto& name : names) {
            pugi::xml_node body = dictValue(bodies, name);
            ASSERT_STREQ(body.name(), "dict") << file << " " << name;
            // Indexing the map adds an entry for an unknown name instead of failing, so the width
            // is checked before the frame is used.
            const Frame& frame = atlas.frames[name + ".png"];
            ASSERT_GT(frame.w, 0) << name;
            // The start values lie outside the accepted range, so a coordinate that sscanf could
            // not read fails the check below.
            double ax = -1, ay = -1;
            std::sscanf(dictValue(body, "anchorpoint").text().get(), "{%lf,%lf}", &ax, &ay);
            EXPECT_TRUE(ax >= 0 && ax <= 1 && ay >= 0 && ay <= 1) << name;
            // The loader centres the outline with anchorpoint x size: the size is the picture's.
            int sw = 0, sh = 0;
            std::sscanf(dictValue(body, "size").text().get(), "{%d,%d}", &sw, &sh);
            int pw = 0, ph = 0;  // the untrimmed picture's size
            std::sscanf(frame.sourceSize.c_str(), "{%d,%d}", &pw, &ph);
            EXPECT_EQ(sw, pw) << name;
            EXPECT_EQ(sh, ph) << name;
            pugi::xml_node fixtures = dictValue(body, "fixtures");
            int count = 0;
            for (pugi::xml_node fx = fixtures.child("dict"); fx; fx = fx.next_sibling("dict")) {
                ++count;
                for (const char* k : {"density", "friction", "restitution"}) EXPECT_STREQ(dictValue(fx, k).name(), "real") << name << k;
                for (const char* k : {"filter_categoryBits", "filter_groupIndex", "filter_maskBits"})
                    EXPECT_STREQ(dictValue(fx, k).name(), "integer") << name << k;
                // A property list writes a boolean as an empty true or false element, so the value
                // is the element's name and not its text.
                std::string isSensor = dictValue(fx, "isSensor").name();
                EXPECT_TRUE(isSensor == "true" || isSensor == "false") << name;
                std::string type = dictValue(fx, "fixture_type").text().get();
                if (type == "POLYGON") {
                    int polygons = 0;
                    // The polygons are an array of arrays, one inner array for each outline, with
                    // every point a string such as {12.5,40}.
                    for (pugi::xml_node poly = dictValue(fx, "polygons").child("array"); poly; poly = poly.next_sibling("array")) {
                        ++polygons;
                        std::vector<std::pair<double, double>> pts;
                        for (pugi::xml_node s = poly.child("string"); s; s = s.next_sibling("string")) {
                            double x, y;
                            ASSERT_EQ(std::sscanf(s.text().get(), "{%lf,%lf}", &x, &y), 2) << name;
                            // Points are in pixels of the untrimmed picture, not of the smaller
                            // packed frame, and may lie on its border but not beyond it.
                            EXPECT_TRUE(x >= 0 && x <= pw && y >= 0 && y <= ph) << name << " point " << x << "," << y;
                            pts.push_back({x, y});
                        }
                        // Convexity can be judged only once the whole outline is collected. An
                        // outline of fewer than three points fails here too.
                        EXPECT_TRUE(convex(pts)) << name << " polygon " << polygons;
                    }
                    EXPECT_GT(polygons, 0) << name;
                } else {
                    ASSERT_EQ(type, "CIRCLE") << name;
                    pugi::xml_node circle = dictValue(fx, "circle");
                    double x, y;
                    ASSERT_EQ(std::sscanf(dictValue(circle, "position").text().get(), "{%lf,%lf}", &x, &y), 2);
                    double r = dictValue(circle, "radius").text().as_double();
                    EXPECT_GT(r, 0);
                    // Circles may reach one pixel past the picture. With pw = 100 and x = 50, a
                    // radius of 51 spans -1 to 101 and passes, while 51.5 fails.
                    EXPECT_TRUE(x - r >= -1 && x + r <= pw + 1 && y - r >= -1 && y + r <= ph + 1) << name;
                }
            }
            // A body with an empty fixture list would skip every check in the loop, so at least
            // one fixture is required.
            EXPECT_GT(count, 0) << name;
        }
    }
}

// The shader is searched as text and not compiled. The declarations must match to the character,
// so a second space or a renamed variable fails.
TEST(ShaderAndText, TeethShaderUsesTheSpriteInputsAndTheColourUniform) {
    std::string s = readAll(assetsDir() + "/teethColor.fsh");
    for (const char* needle : {"varying vec4 v_fragmentColor;", "varying vec2 v_texCoord;", "uniform sampler2D u_texture;",
                               "uniform vec4 color;", "gl_FragColor", "void main"})
        EXPECT_NE(s.find(needle), std::string::npos) << needle;
}

TEST(ShaderAndText, EnglishStringsHoldEveryLocalizedKey) {
    std::string s = readAll(assetsDir() + "/strings/en.txt");
    for (const char* key : {"Settings", "Music", "Camera", "NoInternetTitle", "NoInternet", "parentsGateTitle"}) {
        // The line break before the key and the equals sign after it make the match exact:
        // NoInternetTitle= does not satisfy NoInternet.
        std::string line = std::string("\n") + key + "=";
        // The added line break lets a key on the file's first line match as well.
        EXPECT_NE(("\n" + s).find(line), std::string::npos) << key;
    }
}

TEST(ShaderAndText, FontsAreTrueTypeFiles) {
    for (const char* font : {"CarterOne.ttf", "fonts/Helvetica-Bold.ttf"}) {
        std::string s = readAll(assetsDir() + "/" + font);
        ASSERT_GT(s.size(), 1000u) << font;
        // The length 4 is passed explicitly because the signature contains zero bytes; without it
        // the string would end at the first one.
        EXPECT_TRUE(s.compare(0, 4, std::string("\0\1\0\0", 4)) == 0 || s.compare(0, 4, "true") == 0) << font;
    }
}

}  // namespace
