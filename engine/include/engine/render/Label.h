#pragma once
// A node showing a line or a block of text in a TrueType font.
//
//     Label* score = Label::createWithTTF("0", "CarterOne.ttf", 150, Size{}, TextHAlignment::Center);
//     score->setTextColor(Color4B{120, 120, 60, 255});
//     score->setString("12");      // cheap: lays the glyphs out again, rasterises only new ones
//
// Fonts: createWithTTF takes a font file of the assets, createWithSystemFont a family name such as
// "Arial" (see FontResolver for how names become files and what stands in for a missing font; a
// file that is there but is no font gets the same stand-in after FreeType's one log line).
// Glyphs come from the FontAtlas shared by every label of the same font and size.
//
// Layout: text is UTF-8 (bad bytes show as U+FFFD); '\n' breaks lines. With a width (the
// dimensions' width, else the maximum line width) lines wrap at spaces, and a word wider than the
// line is broken between letters. Lines are aligned left, centred or right inside the content
// width; with a height in the dimensions the block is aligned top, centre or bottom inside it.
// Content size: the dimensions where they are given (width, height or both), otherwise the text's
// bounds (the widest line; the number of lines times the line height). An empty text is 0 wide and
// one line high. Anchor (0.5, 0.5).
//
// Colour: the text colour (white by default) times the node's displayed colour, its alpha times
// the displayed opacity. Changing colour or opacity never lays the text out again.
//
// Without any font (not even the fallback) the label keeps its string and a content size
// estimated from the font size, and draws nothing.

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    // An empty label in the system font at 12 points.
    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size{}, TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);
    static Label* createWithSystemFont(const std::string& text, const std::string& family, float fontSize,
                                       const Size& dimensions = Size{},
                                       TextHAlignment hAlignment = TextHAlignment::Left,
                                       TextVAlignment vAlignment = TextVAlignment::Top);

    bool init() override;

    // --- Text --------------------------------------------------------------------------------
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Lines of the laid-out text.
    int getStringNumLines() const { return static_cast<int>(lines_.size()); }

    // --- Font --------------------------------------------------------------------------------
    // A font file of the assets, or a system family: chosen by the form of the name as
    // FontResolver::resolve does.
    void setTTFFont(const std::string& fontFile, float fontSize);
    void setSystemFont(const std::string& family, float fontSize);
    void setFontSize(float fontSize);
    float getFontSize() const { return fontSize_; }
    const std::string& getFontName() const { return fontName_; }
    // The atlas in use, or null when no font could be found.
    FontAtlas* getFontAtlas() const { return atlas_.get(); }
    bool hasFont() const { return atlas_ != nullptr; }
    float getLineHeight() const;

    // --- Look --------------------------------------------------------------------------------
    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // --- Layout ------------------------------------------------------------------------------
    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, vAlignment_); }
    void setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(hAlignment_, vAlignment); }
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }
    // 0 in either means "size to the text" in that direction.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setHeight(float height) { setDimensions(dimensions_.width, height); }
    // Wrap width used when the dimensions give none (0 = no wrapping).
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }

    // --- For tests and tools -----------------------------------------------------------------
    // Glyph quads of the laid-out text (characters with nothing to draw have none).
    size_t getQuadCount() const { return glyphs_.size(); }
    // A glyph quad's rectangle in the label's space.
    Rect getQuadRect(size_t index) const { return index < glyphs_.size() ? glyphs_[index].rect : Rect{}; }
    // The laid-out lines' bounds in the label's space (the area the text occupies).
    Rect getTextBounds() const { return textBounds_; }

    void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    Label();

private:
    struct PlacedGlyph {
        Rect rect;  // label space
        Rect uv;
        int page = 0;
    };
    struct Line {
        size_t begin = 0, end = 0;  // code points [begin, end)
        float width = 0;
    };

    static Label* make(const std::string& text, const std::string& font, bool systemFont, float fontSize,
                       const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);
    void useFont(const std::string& name, bool systemFont, float fontSize);
    void layout();
    void breakLines(float wrapWidth);
    float measure(size_t begin, size_t end) const;
    void placeGlyphs(float contentWidth, float top);

    std::string text_;
    std::u32string codepoints_;
    std::string fontName_;
    bool systemFont_ = true;
    float fontSize_ = 12;
    RefPtr<FontAtlas> atlas_;

    Color4B textColor_ = Color4B::WHITE;
    BlendFunc blend_ = BlendFunc::AlphaPremultiplied;
    TextHAlignment hAlignment_ = TextHAlignment::Left;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
    Size dimensions_;
    float maxLineWidth_ = 0;

    std::vector<Line> lines_;
    std::vector<PlacedGlyph> glyphs_;  // sorted by page
    Rect textBounds_;

    // World quads of the last draw, reused while nothing changes.
    std::vector<Quad> worldQuads_;
    AffineTransform drawnTransform_;
    Color4B drawnColor_;
    bool worldQuadsValid_ = false;
};

}  // namespace engine
