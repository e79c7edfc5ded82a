// Monster generation: the colour table, the pools, the order of the random draws, the
// distributions and the fixed twins and king.

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <set>

#include "MonsterFixture.h"
#include "engine/base/Random.h"

using namespace engine;
using monstertest::MonsterTest;

namespace {

// Calls the static monster generators with scripted, seeded or unscripted random draws and checks
// the definitions they return. A definition holds colours, not table indices, so the tests search
// entries 0 to 8 to turn a colour back into its index, with -1 for a colour that is not in the
// table. The two arguments of generateMonsterDefinition decide whether body and colour come from
// the static pools bodyList and colorList, which a test fills before the call, or from plain
// draws. The draws have a fixed order, so a scripted list lines up with the fields; one draw more
// or less shifts every value after it.
int colourIndex(const Color3B& colour) {
    for (int i = 0; i <= 8; ++i)
        if (Monster::getMonsterColorFromIndex(i) == colour) return i;
    return -1;
}

}  // namespace

class DefinitionTest : public MonsterTest {};

TEST_F(DefinitionTest, ColourTableAndItsDefault) {
    struct Row {
        int index;
        Color3B colour;
        bool logs;
    };
    const Row rows[] = {
        {0, {118, 65, 135}, false}, {1, {242, 95, 70}, false}, {2, {126, 181, 70}, false},
        {3, {233, 182, 0}, false},  {4, {216, 57, 114}, false}, {5, {235, 33, 46}, false},
        {6, {255, 255, 255}, false}, {7, {0, 160, 177}, false}, {8, {155, 97, 186}, false},
        {9, {255, 255, 255}, true},  {-1, {255, 255, 255}, true},
    };
    for (const Row& row : rows) {
        // The log grows over the whole loop, so each row counts just the lines it added.
        const size_t before = log_.count();
        EXPECT_EQ(Monster::getMonsterColorFromIndex(row.index), row.colour) << "index " << row.index;
        const size_t lines = log_.count() - before;
        EXPECT_EQ(lines, row.logs ? 1u : 0u) << "index " << row.index;
        // Index 6 is white too. The log line is what tells an index outside the table from that
        // valid entry.
        if (row.logs) {
            EXPECT_NE(log_.lines().back().find("SWITCH CASE DEFAULT: BODY COLOR NOT DEFINED"), std::string::npos);
        }
    }
}

TEST_F(DefinitionTest, DrawsComeInTheirFixedOrder) {
    // body, colour, eye type, four eyes, iris (redrawn while it equals the colour), nose, horn,
    // horn colour (redrawn while it equals the colour), mouth.
    scriptRandom({
        7,       // body 7 % 5 + 1 = 3
        2,       // colour 2
        1,       // eye type 4
        5,       // 5 & 3 = 1: two eyes
        1,       // iris (1 & 3) + 1 = 2 = colour: again
        2,       // iris 3
        8,       // nose 8 % 5 + 1 = 4
        4,       // horn 5
        7,       // horn colour 7 % 5 = 2 = colour: again
        3,       // horn colour 3
        5,       // mouth 5 % 3 + 1 = 3
    });
    // With false for both arguments the body and the colour use up draws of their own. Nine fields
    // take eleven draws here because iris and horn colour are each drawn twice.
    MonsterDefinition d = Monster::generateMonsterDefinition(false, false);
    EXPECT_EQ(d.body, 3);
    EXPECT_EQ(d.bodyColor, Monster::getMonsterColorFromIndex(2));
    EXPECT_EQ(d.eyeType, 4);
    EXPECT_FALSE(d.hasFourEyes);
    EXPECT_EQ(d.irisColor, Monster::getMonsterColorFromIndex(3));
    EXPECT_EQ(d.pupil, 1);
    EXPECT_EQ(d.nose, 4);
    EXPECT_EQ(d.horn, 5);
    EXPECT_EQ(d.hornColor, Monster::getMonsterColorFromIndex(3));
    EXPECT_EQ(d.mouth, 3);
    EXPECT_FALSE(d.isTwin);
}

TEST_F(DefinitionTest, FourEyesOverrideTheEyeType) {
    // Four eyes come from 4 & 3 = 0. The even draw 2 picks eye type 3 first and the four eyes then
    // replace it, but the draw is still used up. Iris 0 gives entry 1 and the horn colour is 1,
    // both unlike body colour 0, so nothing is redrawn.
    scriptRandom({0, 0, /*eye type 3*/ 2, /*four eyes*/ 4, 0, 0, 0, 1, 0});
    MonsterDefinition d = Monster::generateMonsterDefinition(false, false);
    EXPECT_TRUE(d.hasFourEyes);
    EXPECT_EQ(d.eyeType, 4);
}

TEST_F(DefinitionTest, TheMenusFiveCallsEmptyBothPoolsInReverseOrder) {
    // Each call takes the last entry of both pools: the first monster gets body 3 and colour 2,
    // the fifth body 2 and colour 3. With no entry twice in a pool, the five differ from each
    // other in body and in colour.
    Monster::colorList = {3, 0, 4, 1, 2};
    Monster::bodyList = {2, 5, 1, 4, 3};
    std::vector<MonsterDefinition> five;
    for (int i = 0; i < 5; ++i) five.push_back(Monster::generateMonsterDefinition(true, true));

    EXPECT_TRUE(Monster::colorList.empty());
    EXPECT_TRUE(Monster::bodyList.empty());
    const int bodies[] = {3, 4, 1, 5, 2};
    const int colours[] = {2, 1, 4, 0, 3};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(five[i].body, bodies[i]);
        EXPECT_EQ(colourIndex(five[i].bodyColor), colours[i]);
    }
}

TEST_F(DefinitionTest, ARandomMonsterLeavesThePoolsAlone) {
    Monster::colorList = {0, 1};
    Monster::bodyList = {4, 5};
    Monster::generateMonsterDefinition(false, false);
    EXPECT_EQ(Monster::colorList, (std::vector<int>{0, 1}));
    EXPECT_EQ(Monster::bodyList, (std::vector<int>{4, 5}));
}

TEST_F(DefinitionTest, AnEmptyPoolFallsBackToARandomDrawWithALogLine) {
    // Nothing has filled the pools, yet the call asks for both. The values must stay in the ranges
    // of a plain draw: bodies 1 to 5, colours 0 to 4.
    MonsterDefinition d = Monster::generateMonsterDefinition(true, true);
    EXPECT_GE(d.body, 1);
    EXPECT_LE(d.body, 5);
    const int c = colourIndex(d.bodyColor);
    EXPECT_GE(c, 0);
    EXPECT_LE(c, 4);
    EXPECT_TRUE(log_.contains("pool is empty"));
}

TEST_F(DefinitionTest, ABrokenRandomSourceCannotHangTheColourRedraws) {
    // Every draw 0: colour 0, and the horn colour draw 0 % 5 = 0 forever.
    scriptRandom({0});
    // The iris escapes at once, since (0 & 3) + 1 = 1 differs from colour 0. The horn colour
    // repeats the body colour on every draw, so the generator has to stop redrawing and settle on
    // another colour itself.
    MonsterDefinition d = Monster::generateMonsterDefinition(false, false);
    EXPECT_NE(colourIndex(d.hornColor), colourIndex(d.bodyColor));
}

TEST_F(DefinitionTest, DistributionsAndRulesOverManyMonsters) {
    // A fixed seed makes the counts the same on each run, so the tolerances below cannot fail by
    // chance.
    seedPlatformRandom(12345);
    constexpr int count = 8000;
    int fourEyes = 0, typeThree = 0;
    std::map<int, int> bodies, colours, irises, horns, noses, mouths, hornColours;
    for (int i = 0; i < count; ++i) {
        MonsterDefinition d = Monster::generateMonsterDefinition(false, false);
        const int c = colourIndex(d.bodyColor), iris = colourIndex(d.irisColor), horn = colourIndex(d.hornColor);
        ASSERT_TRUE(c >= 0 && c <= 4) << "body colour from entries 0..4 only";
        // The iris draw is (n & 3) + 1, which cannot give 0.
        ASSERT_TRUE(iris >= 1 && iris <= 4) << "never purple irises";
        ASSERT_TRUE(horn >= 0 && horn <= 4);
        ASSERT_NE(iris, c);
        ASSERT_NE(horn, c);
        // This holds in one direction: two-eyed monsters may have eye type 4 as well.
        ASSERT_TRUE(!d.hasFourEyes || d.eyeType == 4);
        ASSERT_TRUE(d.eyeType == 3 || d.eyeType == 4);
        ASSERT_EQ(d.pupil, 1);
        ASSERT_FALSE(d.isTwin);
        fourEyes += d.hasFourEyes;
        typeThree += d.eyeType == 3;
        ++bodies[d.body], ++colours[c], ++irises[iris], ++horns[d.horn], ++noses[d.nose], ++mouths[d.mouth];
        ++hornColours[horn];
    }
    // One monster in four has four eyes; eye type 3 needs an even draw and two eyes: 3 in 8.
    EXPECT_NEAR(fourEyes / double(count), 0.25, 0.02);
    // Half the draws are even and three quarters of the monsters have two eyes: 1/2 x 3/4 = 3/8,
    // about 3000 of the 8000.
    EXPECT_NEAR(typeThree / double(count), 0.375, 0.02);
    // Checks the lowest and highest value seen, then each count within 10 percent of an even
    // share. For the five bodies the share is 8000 / 5 = 1600, so 1440 to 1760 passes; for the
    // three mouths it is about 2667.
    auto uniform = [&](const std::map<int, int>& histogram, int first, int last) {
        EXPECT_EQ(histogram.begin()->first, first);
        EXPECT_EQ(histogram.rbegin()->first, last);
        const double expected = double(count) / (last - first + 1);
        for (const auto& [value, n] : histogram) EXPECT_NEAR(n, expected, 0.1 * expected) << "value " << value;
    };
    uniform(bodies, 1, 5);
    uniform(colours, 0, 4);
    uniform(noses, 1, 5);
    uniform(horns, 1, 5);
    uniform(mouths, 1, 3);
    // Here it is enough that each possible value turned up: irises 1 to 4 and horn colours 0 to 4.
    EXPECT_EQ(irises.size(), 4u);
    EXPECT_EQ(hornColours.size(), 5u);
}

TEST_F(DefinitionTest, TwinsAndKingAreFixed) {
    struct Row {
        MonsterDefinition d;
        int body, nose, horn;
        Color3B bodyColour;
        bool twin;
    };
    // The body colours are table entries 7 and 8 for the twins and 5 for the king, outside the 0
    // to 4 that ordinary monsters draw from. The twins share nose and horn and differ in body and
    // colour.
    const Row rows[] = {
        {Monster::generateTwinDefinition(0), 7, 7, 7, {0, 160, 177}, true},
        {Monster::generateTwinDefinition(1), 8, 7, 7, {155, 97, 186}, true},
        {Monster::generateMonsterKingDefinition(), 6, 6, 6, {235, 33, 46}, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.d.body, row.body);
        EXPECT_EQ(row.d.nose, row.nose);
        EXPECT_EQ(row.d.horn, row.horn);
        EXPECT_EQ(row.d.bodyColor, row.bodyColour);
        EXPECT_EQ(row.d.isTwin, row.twin);
        EXPECT_EQ(row.d.eyeType, 4);
        EXPECT_FALSE(row.d.hasFourEyes);
        EXPECT_EQ(row.d.pupil, 1);
        EXPECT_EQ(row.d.mouth, 2);
        EXPECT_EQ(row.d.hornColor, (Color3B{255, 255, 255}));
        EXPECT_EQ(row.d.irisColor, (Color3B{242, 95, 70}));
    }
    // Two calls with the same argument agree in full, so no random draw enters a twin.
    EXPECT_EQ(Monster::generateTwinDefinition(0), Monster::generateTwinDefinition(0));
}

TEST_F(DefinitionTest, TheDefaultDefinition) {
    MonsterDefinition d;
    // Part numbers start at 1, and white is the neutral tint.
    for (int part : {d.body, d.eyeType, d.pupil, d.nose, d.horn, d.mouth}) EXPECT_EQ(part, 1);
    for (const Color3B& c : {d.bodyColor, d.hornColor, d.irisColor}) EXPECT_EQ(c, (Color3B{255, 255, 255}));
    EXPECT_FALSE(d.hasFourEyes);
    EXPECT_FALSE(d.isTwin);
}
