// The generated pack holds every asset of the manifest, in every profile, in well-formed atlases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "tools/PackReader.h"

namespace {

// "{w,h}" as texture packers write sizes. (Built with snprintf: GCC 12 reports a false
// -Wrestrict on chains of std::string concatenation at -O3.)

using namespace packtest;
namespace fs = std::filesystem;

// Checks the generated pack against its manifest: the fixture loads the manifest rows, and the
// tests compare them with the files, PNG sizes and atlas descriptions on disk. Atlases are read
// when first asked for and kept for the rest of that test; GoogleTest makes a new fixture object
// for each test, so nothing carries over. The tests on unique names, copies and monster parts use
// the manifest rows alone, relying on the frame test to tie those rows to the real atlases. This
// list is what the name and monster tests take as shared.
const std::vector<std::string> kSharedAtlases = {"parentgate", "buttons", "buttons2", "buttons3", "body",
                                                 "face1",      "face2",   "face3",    "face4",    "twin"};

class AssetPack : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can rely on an
    // existing directory and a well-filled manifest.
    void SetUp() override {
        dir = assetsDir();
        ASSERT_FALSE(dir.empty()) << "GOBBLETON_ASSETS is not set";
        ASSERT_TRUE(fs::is_directory(dir)) << dir;
        rows = manifestRows();
        ASSERT_GT(rows.size(), 100u);
    }
    // Returns a copy of the parsed atlas, reading its file only on the first request. A failed
    // read is cached as well, so callers check ok themselves.
    Atlas atlas(const std::string& name) {
        auto it = cache.find(name);
        if (it == cache.end()) it = cache.emplace(name, readAtlas(dir + "/" + name + ".plist")).first;
        return it->second;
    }
    std::string dir;
    std::vector<Row> rows;
    // Keyed by the atlas name with its profile suffix, so fossil1 and fossil1_sd are separate
    // entries.
    std::map<std::string, Atlas> cache;
};

TEST_F(AssetPack, EveryFrameIsInItsAtlasInBothProfilesAtFullAndHalfSize) {
    for (const Row& r : rows) {
        if (r.kind != "frame") continue;
        for (bool sd : {false, true}) {
            const std::string name = sd ? r.target + "_sd" : r.target;
            Atlas a = atlas(name);
            ASSERT_TRUE(a.ok) << name << ".plist does not parse";
            auto f = a.frames.find(r.name);
            // This must be fatal, because the iterator is dereferenced below.
            ASSERT_NE(f, a.frames.end()) << r.name << " missing from " << name;
            // Frames are packed trimmed: the untrimmed size is the frame's source size.
            int w = 0, h = 0;
            ASSERT_EQ(std::sscanf(f->second.sourceSize.c_str(), "{%d,%d}", &w, &h), 2) << r.name << " in " << name;
            // Half sizes round up: a width of 101 becomes 51, and 100 becomes 50.
            EXPECT_EQ(w, sd ? (r.width + 1) / 2 : r.width) << r.name << " in " << name;
            EXPECT_EQ(h, sd ? (r.height + 1) / 2 : r.height) << r.name << " in " << name;
            EXPECT_LE(f->second.w, w) << r.name << " in " << name;
            EXPECT_LE(f->second.h, h) << r.name << " in " << name;
        }
    }
}

// Every row that is not a frame must name a file with content. Image rows must also match the
// manifest's size, and their target decides about the half-size file: it must exist when the
// target is "file" and must be absent otherwise.
TEST_F(AssetPack, EveryFileExistsWithItsProfiles) {
    for (const Row& r : rows) {
        if (r.kind == "frame") continue;
        const std::string path = dir + "/" + r.name;
        ASSERT_TRUE(fs::is_regular_file(path)) << r.name;
        EXPECT_GT(fs::file_size(path), 0u) << r.name;
        if (r.kind != "image") continue;
        auto size = pngSize(path);
        ASSERT_TRUE(size) << r.name << " is not a PNG";
        EXPECT_EQ(*size, std::make_pair(r.width, r.height)) << r.name;
        const std::string sd = dir + "/" + sdName(r.name);
        if (r.target == "file") {
            auto half = pngSize(sd);
            ASSERT_TRUE(half) << sdName(r.name) << " missing";
            EXPECT_EQ(*half, std::make_pair((r.width + 1) / 2, (r.height + 1) / 2)) << sdName(r.name);
        } else {
            EXPECT_FALSE(fs::exists(sd)) << r.name << " is full-art only";
        }
    }
}

TEST_F(AssetPack, AtlasPagesAreWellFormed) {
    // Many rows share a target, so the set makes each atlas get checked once per profile.
    std::set<std::string> names;
    for (const Row& r : rows)
        if (r.kind == "frame") names.insert(r.target);
    for (const std::string& base : names) {
        for (const std::string& name : {base, base + "_sd"}) {
            Atlas a = atlas(name);
            ASSERT_TRUE(a.ok) << name;
            EXPECT_EQ(a.format, 2) << name;
            // Each profile must name its own page: an _sd description that pointed at the
            // full-size picture would fail here.
            EXPECT_EQ(a.texture, name + ".png");
            EXPECT_EQ(a.realTexture, a.texture);
            auto size = pngSize(dir + "/" + a.texture);
            ASSERT_TRUE(size) << a.texture;
            EXPECT_EQ(*size, std::make_pair(a.width, a.height)) << name;
            EXPECT_LE(a.width, 4096);
            EXPECT_LE(a.height, 4096);
            // The frames are copied from the map into a vector so that they can be indexed, which
            // lets the inner loop start after i and compare each pair once.
            std::vector<std::pair<std::string, Frame>> frames(a.frames.begin(), a.frames.end());
            for (std::size_t i = 0; i < frames.size(); ++i) {
                const Frame& f = frames[i].second;
                // A frame's size is that of the upright picture, so a rotated frame takes up the
                // swapped size on the page: 30 by 50 covers 50 by 30.
                const int w = f.rotated ? f.h : f.w, h = f.rotated ? f.w : f.h;
                EXPECT_GE(f.x, 0);
                EXPECT_GE(f.y, 0);
                EXPECT_LE(f.x + w, a.width) << frames[i].first << " in " << name;
                EXPECT_LE(f.y + h, a.height) << frames[i].first << " in " << name;
                // Trimmed: the packed picture is a box of its untrimmed one (the offset is checked
                // against the pictures in TrimmedFramesTest).
                int srcW = 0, srcH = 0, tx = -1, ty = -1, tw = 0, th = 0;
                EXPECT_EQ(std::sscanf(f.sourceSize.c_str(), "{%d,%d}", &srcW, &srcH), 2) << frames[i].first;
                EXPECT_EQ(std::sscanf(f.sourceColorRect.c_str(), "{{%d,%d},{%d,%d}}", &tx, &ty, &tw, &th), 4) << frames[i].first;
                // The trim box describes the upright picture, so it is compared with the frame's
                // own size and not with the swapped page size.
                EXPECT_EQ(tw, f.w) << frames[i].first << " in " << name;
                EXPECT_EQ(th, f.h) << frames[i].first << " in " << name;
                EXPECT_TRUE(tx >= 0 && ty >= 0 && tx + tw <= srcW && ty + th <= srcH) << frames[i].first << " in " << name;
                for (std::size_t j = i + 1; j < frames.size(); ++j) {
                    const Frame& g = frames[j].second;
                    const int gw = g.rotated ? g.h : g.w, gh = g.rotated ? g.w : g.h;
                    // Two boxes are apart when one ends at or before the other's start on either
                    // axis. Touching is allowed: a frame at x 0 with width 10 may have a neighbour
                    // at x 10.
                    bool apart = f.x + w <= g.x || g.x + gw <= f.x || f.y + h <= g.y || g.y + gh <= f.y;
                    EXPECT_TRUE(apart) << frames[i].first << " overlaps " << frames[j].first << " in " << name;
                }
            }
        }
    }
}

// The atlases that the game holds in its frame cache at the same time never name a frame twice, and
// the ten shared atlases (always loaded) share no name with any other atlas.
TEST_F(AssetPack, FramesLoadedTogetherHaveUniqueNames) {
    std::map<std::string, std::vector<std::string>> byAtlas;
    for (const Row& r : rows)
        if (r.kind == "frame") byAtlas[r.target].push_back(r.name);
    std::vector<std::vector<std::string>> sets;
    // Only some atlases vary with the day, and the rest are the same for each: the farm_ morning
    // is morning1, morning2, farm_morning3 and farm_dresses.
    for (std::string day : {"", "farm_", "museum_"}) {
        sets.push_back({"morning1", "morning2", day + "morning3", day + "dresses"});
        sets.push_back({day + "evening1", "evening2", "evening3"});
    }
    sets.push_back({"afternoon7", "afternoon1", "afternoon2", "afternoon3", "afternoon4", "afternoon5"});
    sets.push_back({"afternoon7", "fireflies1", "sheepshaving1", "applepie1", "fruit1", "farm_afternoon4"});
    sets.push_back({"afternoon7", "paint1", "planetarium1", "fossil1", "fossil2", "fossil3", "rocket1", "museum_afternoon4"});
    // Adding the shared atlases to each set also catches a clash between them and a part of the
    // day.
    for (auto& set : sets) set.insert(set.end(), kSharedAtlases.begin(), kSharedAtlases.end());
    for (const auto& set : sets) {
        std::map<std::string, std::string> owner;
        for (const auto& atlasName : set) {
            // This comes before the indexing below, which would add an empty list for a mistyped
            // atlas name and let it pass.
            ASSERT_TRUE(byAtlas.count(atlasName)) << "no atlas " << atlasName;
            for (const auto& frame : byAtlas[atlasName]) {
                // emplace keeps the first owner when the name is already there, so the message can
                // name both atlases.
                auto [it, fresh] = owner.emplace(frame, atlasName);
                EXPECT_TRUE(fresh) << frame << " is in both " << it->second << " and " << atlasName;
            }
        }
    }
    // The second pass covers the atlases that appear in none of the sets above, which must not
    // reuse a shared name either.
    std::set<std::string> shared;
    for (const auto& name : kSharedAtlases)
        for (const auto& frame : byAtlas[name]) shared.insert(frame);
    for (const auto& [atlasName, frames] : byAtlas) {
        if (std::find(kSharedAtlases.begin(), kSharedAtlases.end(), atlasName) != kSharedAtlases.end()) continue;
        for (const auto& frame : frames) EXPECT_FALSE(shared.count(frame)) << frame << " in " << atlasName << " is also shared";
    }
}

// Activities played in two parts of the day (brushing teeth, the bedroom, the water cup) find their
// frames in the atlases of each part; copies of a frame are the same picture within one day kind, and
// the same size across day kinds.
TEST_F(AssetPack, CopiesOfAFrameMatch) {
    // Gives the day prefix of an atlas name, so farm_evening1 yields farm_. Searching from
    // position 0 matches only at the start of the name.
    auto dayOf = [](const std::string& atlasName) {
        for (std::string p : {"farm_", "museum_"})
            if (atlasName.rfind(p, 0) == 0) return p;
        return std::string();
    };
    // The pointers refer to elements of the fixture's rows, which must not be changed while this
    // map is in use.
    std::map<std::string, std::vector<const Row*>> copies;
    for (const Row& r : rows)
        if (r.kind == "frame") copies[r.name].push_back(&r);
    int shared = 0;
    for (const auto& [name, list] : copies) {
        if (list.size() < 2) continue;
        ++shared;
        for (const Row* a : list)
            for (const Row* b : list) {
                EXPECT_EQ(a->width, b->width) << name << " in " << a->target << " and " << b->target;
                EXPECT_EQ(a->height, b->height) << name << " in " << a->target << " and " << b->target;
                // Across day kinds only the size has to agree, so the farm and the museum may draw
                // a frame differently. Within one kind the recipes must be equal; the pixels are
                // not compared.
                if (dayOf(a->target) == dayOf(b->target)) {
                    EXPECT_EQ(a->recipe, b->recipe) << name << " in " << a->target << " and " << b->target;
                }
            }
    }
    // Guards against a manifest in which hardly any frame is repeated, where the loops above would
    // have nothing to compare.
    EXPECT_GT(shared, 10);
}

// The monster menu builds monsters before any part of the day is loaded: every monster part is in the
// shared atlases.
TEST_F(AssetPack, MonsterPartsLiveInTheSharedAtlases) {
    int parts = 0;
    for (const Row& r : rows) {
        if (r.kind != "frame") continue;
        const std::string& n = r.name;
        // Parts are recognised by how their names begin, and mouths by their recipe. A new frame
        // whose name happens to start with one of these prefixes counts as a part too and must go
        // into a shared atlas.
        bool part = n.rfind("body", 0) == 0 || n.rfind("nose", 0) == 0 || n.rfind("ant", 0) == 0 || n.rfind("eye", 0) == 0 ||
                    n.rfind("cheek", 0) == 0 || r.recipe.rfind("mouth ", 0) == 0;
        if (!part) continue;
        ++parts;
        EXPECT_NE(std::find(kSharedAtlases.begin(), kSharedAtlases.end(), r.target), kSharedAtlases.end()) << n;
    }
    EXPECT_GT(parts, 200);
}

// OpenGL ES 2 can repeat a texture only when both its sides are powers of two, so both profiles of
// the rope link are checked. The sides need not be equal.
TEST_F(AssetPack, RepeatWrappedRopeLinkIsPowerOfTwo) {
    // v & (v - 1) clears the lowest set bit, which leaves zero only for a power of two: 64 & 63 is
    // 0, but 48 & 47 is 32. Zero is excluded separately because it would pass that test.
    auto pot = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
    for (const char* name : {"bathtub_rope.png", "bathtub_rope_sd.png"}) {
        auto size = pngSize(dir + "/" + name);
        ASSERT_TRUE(size) << name;
        EXPECT_TRUE(pot(size->first) && pot(size->second)) << name << " " << size->first << "x" << size->second;
    }
}

}  // namespace
