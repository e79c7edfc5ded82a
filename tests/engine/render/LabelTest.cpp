// Labels drawn headless: glyphs of the text colour inside the label's box and nowhere else, font
// names resolved to files (system families through fontconfig, asset files, stand-ins for missing
// ones), layout (lines, wrapping, alignment), and a text change that reuses the glyphs it knows.

#include <filesystem>
#include <string>

#include "RenderFixture.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/FontResolver.h"
#include "engine/render/Label.h"
#include "engine/scene/Scene.h"

using namespace engine;
using namespace rendertest;

namespace {

std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// FontFilesComeFromTheAssets copies this file, and the copy throws if it is not installed at this
// exact path.
const char* const liberationSansBold = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf";

class LabelTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        scene_ = runScene();
    }
    void TearDown() override {
        RenderTest::TearDown();
        // The cache is shared by the whole process. If it kept its atlases, a later test with the
        // same font and size could find glyphs already rasterised, and counts such as "two new
        // glyphs" would depend on the order of the tests.
        FontAtlasCache::resetShared();
    }
    Label* add(Label* label, Vec2 position) {
        label->setPosition(position);
        scene_->addChild(label);
        return label;
    }
    // Pixels of the last frame that are not the black background, and how many of them lie
    // outside `box` (canvas points; the canvas is drawn 1:1).
    struct Ink {
        int inside = 0, outside = 0, strong = 0;
        Color4B strongest{0, 0, 0, 0};
    };
    // Reads the pixels of the last drawn frame, so drawFrame() has to come first, with nothing
    // else visible in the scene, because any other bright pixel would be counted as the label's
    // ink.
    Ink inkAround(const Rect& box) const {
        Ink ink;
        for (int y = 0; y < frame_.height(); ++y) {
            for (int x = 0; x < frame_.width(); ++x) {
                Color4B c = atPixel(x, y);
                int sum = c.r + c.g + c.b;
                // Very dark pixels count as background: (7, 8, 8) sums to 23 and is skipped, (8,
                // 8, 8) sums to 24 and is ink.
                if (sum < 24) continue;
                // A pixel covers the square from x to x + 1, so it is inside when that square
                // touches the box at all. With a left edge at 10.4, pixel 10 passes because 11 >=
                // 10.4, and pixel 9 does not.
                bool in = x + 1 >= box.getMinX() && x <= box.getMaxX() && y + 1 >= box.getMinY() && y <= box.getMaxY();
                (in ? ink.inside : ink.outside)++;
                if (sum > ink.strongest.r + ink.strongest.g + ink.strongest.b) ink.strongest = c;
                // One bright channel is enough, so pure red or green strokes count as strong just
                // as white ones do.
                if (c.r > 200 || c.g > 200 || c.b > 200) ++ink.strong;
            }
        }
        return ink;
    }
    Scene* scene_ = nullptr;
};

TEST_F(LabelTest, DrawsItsGlyphsInTheTextColourInsideItsBoxOnly) {
    struct Case {
        const char* name;
        Color4B textColor;
        Color3B nodeColor;
        Color4B expected;
    };
    // The text colour and the node colour are multiplied per channel: (255, 255, 0) times (0, 255,
    // 255) leaves only green, which neither colour is on its own.
    const Case cases[] = {
        {"text colour", Color4B{255, 0, 0, 255}, Color3B::WHITE, Red},
        {"node colour tints white text", Color4B::WHITE, Color3B{0, 255, 0}, Green},
        {"both multiply", Color4B{255, 255, 0, 255}, Color3B{0, 255, 255}, Green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label* label = add(Label::createWithSystemFont("HIM", "Arial", 48), {160, 90});
        label->setTextColor(c.textColor);
        label->setColor(c.nodeColor);
        drawFrame();
        Ink ink = inkAround(label->getBoundingBox());
        EXPECT_GT(ink.inside, 300) << "the glyphs are drawn";
        EXPECT_EQ(ink.outside, 0) << "nothing outside the label's box";
        EXPECT_GT(ink.strong, 100) << "solid strokes, not just edges";
        EXPECT_COLOR_TOL(ink.strongest, c.expected, 8);
        // Each case measures the whole frame, so the previous label has to be gone or its ink
        // would land in the next case's counts.
        label->removeFromParent();
    }
}

TEST_F(LabelTest, OpacityFadesAndZeroOpacityDrawsNothing) {
    Label* label = add(Label::createWithSystemFont("HIM", "Arial", 48), {160, 90});
    label->setOpacity(128);
    drawFrame();
    // White at opacity 128 over black gives 255 * 128 / 255 = 128 in each channel; the strongest
    // pixel is used because antialiased edges are darker still.
    EXPECT_COLOR_TOL(inkAround(label->getBoundingBox()).strongest, (Color4B{128, 128, 128, 255}), 8);
    label->setOpacity(0);
    drawFrame();
    Ink ink = inkAround(label->getBoundingBox());
    EXPECT_EQ(ink.inside + ink.outside, 0);
}

TEST_F(LabelTest, ChangingTheTextRebuildsQuadsWithoutRasterisingKnownGlyphs) {
    Label* label = add(Label::createWithTTF("12", "Arial", 60), {160, 90});
    FontAtlas* atlas = label->getFontAtlas();
    ASSERT_NE(atlas, nullptr);
    // The baseline is taken once "1" and "2" are already in the atlas. The counter only matters
    // relative to it: reordering or repeating those digits must leave it unchanged.
    uint64_t rasterised = atlas->getRasterizeCount();
    EXPECT_EQ(label->getQuadCount(), 2u);
    float twoDigits = label->getContentSize().width;

    label->setString("21");
    EXPECT_EQ(atlas->getRasterizeCount(), rasterised);
    EXPECT_EQ(label->getString(), "21");

    label->setString("2112");
    EXPECT_EQ(atlas->getRasterizeCount(), rasterised);
    EXPECT_EQ(label->getQuadCount(), 4u);
    EXPECT_GT(label->getContentSize().width, 1.8f * twoDigits);  // about twice (the font kerns "11")

    label->setString("1 2");  // a space advances but draws nothing
    EXPECT_EQ(label->getQuadCount(), 2u);

    label->setString("123");  // one new glyph
    EXPECT_EQ(atlas->getRasterizeCount(), rasterised + 2);  // the space and the 3
    EXPECT_EQ(label->getQuadCount(), 3u);

    // Another label of the same font and size shares the atlas and its glyphs.
    Label* other = add(Label::createWithSystemFont("321", "Arial", 60), {160, 30});
    EXPECT_EQ(other->getFontAtlas(), atlas);
    EXPECT_EQ(atlas->getRasterizeCount(), rasterised + 2);

    // What is drawn follows the text: one submission per label, a quad per glyph.
    drawFrame();
    // Three quads come from "123" and three from "321". The two labels share an atlas but still
    // submit one command each.
    EXPECT_EQ(renderer().getStats().quads, 6u);
    EXPECT_EQ(renderer().getStats().quadCommands, 2u);
}

TEST_F(LabelTest, SystemFamiliesResolveToTheirLiberationFonts) {
    struct Case {
        const char* family;
        const char* file;
        bool fallback;
    };
    const Case cases[] = {
        {"Arial", "LiberationSans-Regular.ttf", false},
        {"Helvetica", "LiberationSans-Regular.ttf", false},
        {"Arial-BoldMT", "LiberationSans-Bold.ttf", false},
        {"Times New Roman", "LiberationSerif-Regular.ttf", false},
        {"Courier", "LiberationMono-Regular.ttf", false},
        {"No Such Family", "LiberationSans-Regular.ttf", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        FontSource source = FontResolver::resolveSystem(c.family);
        EXPECT_EQ(fileName(source.path), c.file);
        EXPECT_EQ(source.fallback, c.fallback);
        EXPECT_FALSE(source.fromAssets);
    }
    Label* label = Label::createWithSystemFont("7", "Arial", 125);
    ASSERT_TRUE(label->hasFont());
    EXPECT_EQ(fileName(label->getFontAtlas()->getFontPath()), "LiberationSans-Regular.ttf");
    // The font size carries over unchanged as the atlas's pixel size, here 125.
    EXPECT_EQ(label->getFontAtlas()->getPixelSize(), 125);
}

TEST_F(LabelTest, FontFilesComeFromTheAssets) {
    // copy_file does not create missing directories, so the folder has to exist first.
    std::filesystem::create_directories(assets_.file("fonts"));
    std::filesystem::copy_file(liberationSansBold, assets_.file("fonts/Helvetica-Bold.ttf"));
    // Clearing here makes the zero count at the end cover just the creation of the two labels.
    log_.clear();
    // A ".ttf" name is a file even where a system font name is expected.
    for (Label* label : {Label::createWithTTF("Hi", "fonts/Helvetica-Bold.ttf", 40),
                         Label::createWithSystemFont("Hi", "fonts/Helvetica-Bold.ttf", 40)}) {
        ASSERT_TRUE(label->hasFont());
        // The full path is compared, not just the file name, so a font found elsewhere would fail
        // even if it looked the same.
        EXPECT_EQ(label->getFontAtlas()->getFontPath(), assets_.file("fonts/Helvetica-Bold.ttf"));
    }
    EXPECT_EQ(log_.count(), 0u) << log_.text();
}

TEST_F(LabelTest, MissingOrBrokenFontFileFallsBackWithOneLogLine) {
    // This file exists but cannot be parsed as a font, which exercises a different failure from
    // the two names that have no file at all.
    assets_.write("Broken.ttf", "this is not a font");
    struct Case {
        const char* file;
        const char* standIn;
    };
    const Case cases[] = {
        {"CarterOne.ttf", "LiberationSans-Regular.ttf"},
        {"fonts/Missing-Bold.ttf", "LiberationSans-Bold.ttf"},
        {"Broken.ttf", "LiberationSans-Regular.ttf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        log_.clear();
        Label* label = add(Label::createWithTTF("0", c.file, 90), {160, 90});
        EXPECT_EQ(log_.count(), 1u) << log_.text();
        EXPECT_TRUE(log_.contains(c.file)) << log_.text();
        ASSERT_TRUE(label->hasFont());
        EXPECT_EQ(fileName(label->getFontAtlas()->getFontPath()), c.standIn);
        EXPECT_EQ(label->getString(), "0");
        drawFrame();
        EXPECT_GT(inkAround(label->getBoundingBox()).inside, 100) << "the text still shows";
        label->removeFromParent();
    }
}

TEST_F(LabelTest, LinesBreakOnNewlinesAndWrapToTheWidth) {
    Label* label = Label::createWithSystemFont("one\ntwo\nthree", "Arial", 20);
    float lineHeight = label->getLineHeight();
    EXPECT_EQ(label->getStringNumLines(), 3);
    EXPECT_NEAR(label->getContentSize().height, 3 * lineHeight, 0.01f);

    label->setString("alpha beta gamma delta epsilon");
    EXPECT_EQ(label->getStringNumLines(), 1);
    // Measured while the text is on a single line. Half of this width can therefore never hold the
    // whole text and forces at least two lines.
    float oneLine = label->getContentSize().width;

    label->setDimensions(oneLine / 2, 0);
    EXPECT_GE(label->getStringNumLines(), 2);
    // With a width set, the label reports that width exactly, even when the wrapped lines are
    // shorter.
    EXPECT_EQ(label->getContentSize().width, oneLine / 2);
    for (size_t i = 0; i < label->getQuadCount(); ++i) {
        EXPECT_LE(label->getQuadRect(i).getMaxX(), oneLine / 2 + 1) << "glyph " << i;
    }
    // The five words have 5 + 4 + 5 + 5 + 7 = 26 letters, and spaces never produce quads.
    EXPECT_EQ(label->getQuadCount(), 26u) << "the spaces at the breaks are dropped, no letter is lost";

    // The maximum line width wraps the same way while the label keeps the text's own width.
    label->setDimensions(0, 0);
    label->setMaxLineWidth(oneLine / 2);
    EXPECT_GE(label->getStringNumLines(), 2);
    EXPECT_LE(label->getContentSize().width, oneLine / 2 + 0.01f);

    // A word wider than the line is broken between letters.
    label->setMaxLineWidth(0);
    // The line limit is lifted first so that the 16 letters are measured unbroken. The argument
    // below is evaluated before the new dimensions apply, so a third of the full width needs three
    // lines or more.
    label->setString("abcdefghijklmnop");
    label->setDimensions(label->getContentSize().width / 3, 0);
    EXPECT_GE(label->getStringNumLines(), 3);
    EXPECT_EQ(label->getQuadCount(), 16u);
}

TEST_F(LabelTest, AlignmentPlacesTheTextInsideTheDimensions) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float midX, midY;  // of the text block inside a 200x100 box
    };
    // With no dimensions given, the probe's content size is the size of the text itself, which the
    // expected centres below are built from.
    Label* probe = Label::createWithSystemFont("Score", "Arial", 30);
    const float w = probe->getContentSize().width, h = probe->getContentSize().height;
    // The y axis points up, so top-aligned text is centred at 100 - h / 2. If the text were 80x34,
    // left and top would give (40, 83), and right and bottom (160, 17).
    const Case cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, w / 2, 100 - h / 2},
        {TextHAlignment::Center, TextVAlignment::Center, 100, 50},
        {TextHAlignment::Right, TextVAlignment::Bottom, 200 - w / 2, h / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.h) << "/" << int(c.v));
        Label* label = Label::createWithSystemFont("Score", "Arial", 30, Size{200, 100}, c.h, c.v);
        EXPECT_EQ(label->getContentSize(), (Size{200, 100}));
        EXPECT_NEAR(label->getTextBounds().getMidX(), c.midX, 0.5f);
        EXPECT_NEAR(label->getTextBounds().getMidY(), c.midY, 0.5f);
    }
    // Without dimensions the label is its text's size, centred on its anchor.
    EXPECT_EQ(probe->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
    EXPECT_NEAR(probe->getTextBounds().size.width, w, 0.01f);
}

TEST_F(LabelTest, Utf8TextAndBadBytesLayOutWithoutTrouble) {
    // 0xFF can never appear in UTF-8, 0xC3 needs a continuation byte but is followed by a space,
    // and 0xE2 0x82 is a three-byte sequence cut off by the end of the string.
    const std::string text = "\xC3\xA9t\xC3\xA9 \xD0\x96 \xFF\xC3 \xE2\x82";  // été Ж, then broken sequences
    Label* label = add(Label::createWithSystemFont(text, "Arial", 40), {160, 90});
    // The string comes back byte for byte; bad sequences are replaced only in the layout.
    EXPECT_EQ(label->getString(), text);
    EXPECT_GE(label->getQuadCount(), 6u);  // é t é Ж and a stand-in for each bad sequence
    drawFrame();
    EXPECT_EQ(inkAround(label->getBoundingBox()).outside, 0);

    label->setString("");
    EXPECT_EQ(label->getQuadCount(), 0u);
    EXPECT_EQ(label->getContentSize().width, 0);
    EXPECT_GT(label->getContentSize().height, 0) << "an empty label is one line high";
}

TEST_F(LabelTest, ManyGlyphsGrowTheAtlasByPages) {
    std::string text;
    // Encodes each code point as UTF-8 in one or two bytes, which holds only below 0x800; a higher
    // one would need a third byte. For example, 0x410 becomes 0xC0 | 0x10 = 0xD0 and 0x80 | 0x10 =
    // 0x90.
    auto append = [&](char32_t first, char32_t last) {
        for (char32_t c = first; c <= last; ++c) {
            if (c < 0x80) {
                text += static_cast<char>(c);
            } else {
                text += static_cast<char>(0xC0 | (c >> 6));
                text += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
    };
    append(U'A', U'Z');
    append(U'a', U'z');
    append(U'0', U'9');
    append(0xC0, 0xFF);    // Latin-1 letters
    append(0x391, 0x3A9);  // Greek capitals
    append(0x410, 0x44F);  // Cyrillic
    // The ranges add up to 26 + 26 + 10 + 64 + 25 + 64 = 215 different characters, and at size 100
    // they take more room than one page has.
    Label* label = add(Label::createWithSystemFont(text, "Arial", 100), {160, 90});
    FontAtlas* atlas = label->getFontAtlas();
    ASSERT_NE(atlas, nullptr);
    EXPECT_GT(atlas->getPageCount(), 1u);
    drawFrame();
    // One submission per page, every glyph drawn.
    EXPECT_EQ(renderer().getStats().quadCommands, atlas->getPageCount());
    // Compared with the label's own count rather than 215, so the check does not depend on which
    // code points the font has a glyph for.
    EXPECT_EQ(renderer().getStats().quads, label->getQuadCount());
}

}  // namespace
