/*
 * Checks the parsers that turn brace-delimited text into a point, a rectangle or a size. Points
 * and rectangles run from tables through one parameterized test each, and the size gets a short
 * test of its own. The contract is the same in all three: success fills the output and answers
 * true, refusal answers false and leaves the output as it was.
 */
#include <gtest/gtest.h>

#include "engine/storage/PlistStrings.h"

namespace {

using engine::Rect;
using engine::Vec2;

struct PointCase {
    const char* text;
    bool ok;
    Vec2 expected;
};

class Vec2String : public testing::TestWithParam<PointCase> {};

TEST_P(Vec2String, ParsesOrRefusesLeavingTheOutputAlone) {
    // No accepted row expects (-1, -1), so a parser that stored one component before refusing the
    // text would show up here.
    Vec2 out(-1, -1);
    EXPECT_EQ(engine::parseVec2String(GetParam().text, out), GetParam().ok) << GetParam().text;
    EXPECT_EQ(out, GetParam().ok ? GetParam().expected : Vec2(-1, -1)) << GetParam().text;
}

// Blanks around braces and numbers, one leading sign and exponents are accepted. "{1e39,1}" is
// refused because 1e39 is beyond the largest float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(Table, Vec2String,
                         testing::Values(PointCase{"{1,2}", true, {1, 2}}, PointCase{" { -3.5 , 2e1 } ", true, {-3.5f, 20}},
                                         PointCase{"{0,-0.25}", true, {0, -0.25f}}, PointCase{"{+4,5}", true, {4, 5}},
                                         PointCase{"", false, {}}, PointCase{"{}", false, {}}, PointCase{"{1}", false, {}},
                                         PointCase{"{1,2", false, {}}, PointCase{"1,2}", false, {}},
                                         PointCase{"{1,2,3}", false, {}}, PointCase{"{1,2}x", false, {}},
                                         PointCase{"{a,b}", false, {}}, PointCase{"{1,,2}", false, {}},
                                         PointCase{"{nan,1}", false, {}}, PointCase{"{1e39,1}", false, {}},
                                         PointCase{"{--1,2}", false, {}}, PointCase{"{{1,2}}", false, {}}));

struct RectCase {
    const char* text;
    bool ok;
    Rect expected;
};

class RectString : public testing::TestWithParam<RectCase> {};

TEST_P(RectString, ParsesOrRefusesLeavingTheOutputAlone) {
    Rect out(-1, -1, -1, -1);
    EXPECT_EQ(engine::parseRectString(GetParam().text, out), GetParam().ok) << GetParam().text;
    EXPECT_EQ(out, GetParam().ok ? GetParam().expected : Rect(-1, -1, -1, -1)) << GetParam().text;
}

// A trailing blank is accepted but a trailing comma is not. Four numbers without the inner braces
// are refused too.
INSTANTIATE_TEST_SUITE_P(Table, RectString,
                         testing::Values(RectCase{"{{2,4},{60,40}}", true, {2, 4, 60, 40}},
                                         RectCase{"{ {0.5, 1} , {2 ,3} }", true, {0.5f, 1, 2, 3}},
                                         RectCase{"{{2,4},{60,40}", false, {}}, RectCase{"{{2,4}{60,40}}", false, {}},
                                         RectCase{"{2,4,60,40}", false, {}}, RectCase{"{{2,4},{60,40}} ", true, {2, 4, 60, 40}},
                                         RectCase{"{{2,4},{60,40}},", false, {}}, RectCase{"{{2,4}}", false, {}},
                                         RectCase{"{{inf,4},{60,40}}", false, {}}));

TEST(SizeString, ReadsWidthAndHeight) {
    engine::Size size;
    EXPECT_TRUE(engine::parseSizeString("{64,42}", size));
    EXPECT_EQ(size, engine::Size(64, 42));
    // The size still holds 64 by 42 from the parse above, which serves as the untouched value for
    // the refusal.
    EXPECT_FALSE(engine::parseSizeString("64x42", size));
    EXPECT_EQ(size, engine::Size(64, 42));
}

}  // namespace
