/*
 * Lays out a text as glyph quads and draws them. A change of text, font or layout setting leads to
 * layout, which decodes the UTF-8, breaks lines, sizes the content box, places the glyphs and has
 * the atlas upload new ones; draw then turns the placed glyphs into world quads and submits them.
 * Without a font, widths and heights are estimated from the font size and nothing is drawn.
 * Coordinates run upwards, so lines step down from the top of the box.
 */
#include "engine/render/Label.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Utf8.h"
#include "engine/render/FontResolver.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Advance and line height assumed when there is no font at all (fractions of the font size).
constexpr float estimatedAdvance = 0.55f;
constexpr float estimatedLineHeight = 1.2f;

// Such characters take no width and get no quad.
bool isControl(char32_t c) { return c < 0x20 || c == 0x7F; }

}  // namespace

Label::Label() = default;

Label* Label::create() {
    return make({}, "Arial", true, 12, Size{}, TextHAlignment::Left, TextVAlignment::Top);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return make(text, fontFile, !FontResolver::isFontFileName(fontFile), fontSize, dimensions, hAlignment,
                vAlignment);
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& family, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return make(text, family, true, fontSize, dimensions, hAlignment, vAlignment);
}

Label* Label::make(const std::string& text, const std::string& font, bool systemFont, float fontSize,
                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    if (!autoreleasedIfInit(label, label->init())) return nullptr;
    // Set directly instead of through the setters, so that the single layout at the end of useFont
    // sees them all.
    label->text_ = text;
    label->dimensions_ = dimensions;
    label->hAlignment_ = hAlignment;
    label->vAlignment_ = vAlignment;
    label->useFont(font, systemFont, fontSize);
    return label;
}

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2{0.5f, 0.5f});
    return true;
}

// --- Font --------------------------------------------------------------------------------------

void Label::useFont(const std::string& name, bool systemFont, float fontSize) {
    fontName_ = name;
    systemFont_ = systemFont;
    // NaN, infinite, zero and negative sizes become 12.
    fontSize_ = std::isfinite(fontSize) && fontSize > 0 ? fontSize : 12.0f;
    FontSource source = systemFont ? FontResolver::resolveSystem(name) : FontResolver::resolveFile(name);
    atlas_ = FontAtlasCache::shared().getFontAtlas(source, fontSize_);
    if (!atlas_ && source.isValid() && !source.fallback) {
        // A file that is there but is no font (the atlas said so): the system stand-in.
        bool bold = name.find("Bold") != std::string::npos || name.find("bold") != std::string::npos;
        FontSource standIn{FontResolver::fallbackFontPath(bold), false, true};
        // If this fails too, atlas_ stays null and the label measures with estimates.
        atlas_ = FontAtlasCache::shared().getFontAtlas(standIn, fontSize_);
    }
    layout();
}

void Label::setTTFFont(const std::string& fontFile, float fontSize) {
    // A name without a font file ending is taken as a system family.
    useFont(fontFile, !FontResolver::isFontFileName(fontFile), fontSize);
}

void Label::setSystemFont(const std::string& family, float fontSize) { useFont(family, true, fontSize); }

void Label::setFontSize(float fontSize) {
    // Compared with the size in use, which is 12 after an unusable size was asked for.
    if (fontSize == fontSize_) return;
    useFont(fontName_, systemFont_, fontSize);
}

// Without a font, a size of 20 gives 20 * 1.2 = 24.
float Label::getLineHeight() const { return atlas_ ? atlas_->getLineHeight() : fontSize_ * estimatedLineHeight; }

// --- Text and layout settings ------------------------------------------------------------------

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void Label::setAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, vAlignment_); }

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (hAlignment == hAlignment_ && vAlignment == vAlignment_) return;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    layout();
}

void Label::setDimensions(float width, float height) {
    // Negative and non-finite values become 0, which leaves that side to be sized from the text.
    Size dimensions{std::isfinite(width) ? std::max(width, 0.0f) : 0.0f,
                    std::isfinite(height) ? std::max(height, 0.0f) : 0.0f};
    if (dimensions == dimensions_) return;
    dimensions_ = dimensions;
    layout();
}

void Label::setMaxLineWidth(float width) {
    width = std::isfinite(width) ? std::max(width, 0.0f) : 0.0f;
    if (width == maxLineWidth_) return;
    maxLineWidth_ = width;
    layout();
}

// --- Layout ------------------------------------------------------------------------------------

float Label::measure(size_t begin, size_t end) const {
    while (end > begin && codepoints_[end - 1] == U' ') --end;
    // Trailing spaces are already cut from the range, so they do not shift centred or
    // right-aligned lines.
    float width = 0;
    char32_t previous = 0;
    for (size_t i = begin; i < end; ++i) {
        char32_t c = codepoints_[i];
        // previous is left as it was, so a control character between two letters does not stop
        // their kerning.
        if (isControl(c)) continue;
        if (!atlas_) {
            width += fontSize_ * estimatedAdvance;
            continue;
        }
        if (previous) width += atlas_->getKerning(previous, c);
        width += atlas_->getGlyph(c).advance;
        previous = c;
    }
    return width;
}

// Fills lines_ with ranges into codepoints_. A newline ends a paragraph, and a paragraph is cut
// further only when wrapWidth is above 0. Take "aa bb" with advances of 10, no kerning and a wrap
// width of 35: at the first b the pen is at 30, and 40 is too wide, so the line ends at the space.
// The ranges are 0 to 2 and 3 to 5, ends excluded.
void Label::breakLines(float wrapWidth) {
    lines_.clear();
    const size_t count = codepoints_.size();
    if (count == 0) return;
    // Must add up the same way as measure, or lines would wrap by one width and be aligned by
    // another.
    auto advanceOf = [&](char32_t previous, char32_t c) {
        if (isControl(c)) return 0.0f;
        if (!atlas_) return fontSize_ * estimatedAdvance;
        return (previous ? atlas_->getKerning(previous, c) : 0.0f) + atlas_->getGlyph(c).advance;
    };
    size_t paragraph = 0;
    // paragraph may equal count, so that a text ending in a newline gets its last, empty line:
    // "a\n" gives two lines.
    while (paragraph <= count) {
        size_t paragraphEnd = paragraph;
        while (paragraphEnd < count && codepoints_[paragraphEnd] != U'\n') ++paragraphEnd;
        size_t start = paragraph;
        while (true) {
            size_t end = paragraphEnd, next = paragraphEnd;
            if (wrapWidth > 0) {
                float pen = 0;
                size_t lastSpace = std::numeric_limits<size_t>::max();
                char32_t previous = 0;
                for (size_t i = start; i < paragraphEnd; ++i) {
                    char32_t c = codepoints_[i];
                    if (c == U' ') lastSpace = i;
                    float advance = advanceOf(previous, c);
                    // A space may hang over the edge, as measure drops it. The test i > start
                    // keeps at least one character on a line, so a width narrower than a glyph
                    // still moves forward. The 0.01 absorbs float rounding when the text just
                    // fits.
                    if (c != U' ' && i > start && pen + advance > wrapWidth + 0.01f) {
                        // A space at the very start is no place to break, as the line would be
                        // empty; the text is then cut at i.
                        bool atSpace = lastSpace != std::numeric_limits<size_t>::max() && lastSpace > start;
                        end = atSpace ? lastSpace : i;
                        next = atSpace ? lastSpace + 1 : i;
                        break;
                    }
                    pen += advance;
                    previous = c;
                }
            }
            lines_.push_back(Line{start, end, measure(start, end)});
            // A wrap leaves next inside the paragraph, so reaching the end means this was its last
            // line.
            if (next >= paragraphEnd) break;
            start = next;
            while (start < paragraphEnd && codepoints_[start] == U' ') ++start;
            if (start >= paragraphEnd) break;
        }
        if (paragraphEnd >= count) break;
        paragraph = paragraphEnd + 1;
    }
}

// Takes the same kerning and advance steps as measure, so the pen agrees with line.width. With top
// 30, ascender 11 and line height 14, the first two baselines are 19 and 5.
void Label::placeGlyphs(float contentWidth, float top) {
    glyphs_.clear();
    const float lineHeight = getLineHeight();
    float baseline = top - (atlas_ ? atlas_->getAscender() : fontSize_);
    float minX = contentWidth, maxWidth = 0;
    for (const Line& line : lines_) {
        float x = 0;
        // In a box 100 wide, a line of 60 starts at 20 when centred and at 40 when right-aligned;
        // otherwise it starts at 0.
        if (hAlignment_ == TextHAlignment::Center) x = (contentWidth - line.width) * 0.5f;
        if (hAlignment_ == TextHAlignment::Right) x = contentWidth - line.width;
        minX = std::min(minX, x);
        maxWidth = std::max(maxWidth, line.width);
        if (atlas_) {
            char32_t previous = 0;
            for (size_t i = line.begin; i < line.end; ++i) {
                char32_t c = codepoints_[i];
                if (isControl(c)) continue;
                if (previous) x += atlas_->getKerning(previous, c);
                const FontAtlas::Glyph& glyph = atlas_->getGlyph(c);
                // A glyph without a page adds no quad, but the pen still moves on by its advance.
                if (glyph.page >= 0) {
                    Rect rect{x + glyph.bounds.origin.x, baseline + glyph.bounds.origin.y, glyph.bounds.size.width,
                              glyph.bounds.size.height};
                    glyphs_.push_back(PlacedGlyph{rect, glyph.uv, glyph.page});
                }
                x += glyph.advance;
                previous = c;
            }
        }
        baseline -= lineHeight;
    }
    float height = lineHeight * static_cast<float>(lines_.size());
    textBounds_ = lines_.empty() ? Rect{0, top, 0, 0} : Rect{minX, top - height, maxWidth, height};
    bool onePage = std::all_of(glyphs_.begin(), glyphs_.end(),
                               [&](const PlacedGlyph& g) { return g.page == glyphs_.front().page; });
    // draw submits runs of equal page, so the glyphs of a page must stand together. The stable
    // sort keeps their reading order within the page.
    if (!onePage) {
        std::stable_sort(glyphs_.begin(), glyphs_.end(),
                         [](const PlacedGlyph& a, const PlacedGlyph& b) { return a.page < b.page; });
    }
}

void Label::layout() {
    decodeUtf8(text_, codepoints_);
    // A fixed width wins over the maximum line width; if both are 0, only newlines break lines.
    float wrapWidth = dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
    breakLines(wrapWidth);

    float widest = 0;
    for (const Line& line : lines_) widest = std::max(widest, line.width);
    const float lineHeight = getLineHeight();
    // An empty text has no lines but still takes the height of one.
    float textHeight = lineHeight * static_cast<float>(std::max<size_t>(lines_.size(), 1));
    Size content{dimensions_.width > 0 ? dimensions_.width : widest,
                 dimensions_.height > 0 ? dimensions_.height : textHeight};

    // The top of the first line, from the bottom of the content box.
    float top = content.height;
    // With a box 50 high and 30 of text, spare is 20: top is 50 for top alignment, 40 for centre
    // and 30 for bottom. Text taller than the box makes spare negative, so centred text sticks out
    // equally above and below.
    if (dimensions_.height > 0) {
        float spare = content.height - textHeight;
        if (vAlignment_ == TextVAlignment::Center) top = content.height - spare * 0.5f;
        if (vAlignment_ == TextVAlignment::Bottom) top = textHeight;
    }
    placeGlyphs(content.width, top);
    // Measuring and placing may have rendered new glyphs, which reach the texture only through
    // this call.
    if (atlas_) atlas_->commit();
    // draw reads worldQuads_ by the new glyph count, so quads built for the old glyphs must not be
    // used again.
    worldQuadsValid_ = false;
    setContentSize(content);
}

// --- Drawing -----------------------------------------------------------------------------------

void Label::draw(Renderer& renderer, const AffineTransform& transform, uint32_t) {
    if (glyphs_.empty() || !atlas_) return;
    const Color3B& tint = getDisplayedColor();
    // Multiplies two values from 0 to 255 and scales back with rounding: 128 with 128 gives (16384
    // + 127) / 255 = 64. The colour channels below are tinted the same way.
    auto opacity = static_cast<uint8_t>((textColor_.a * getDisplayedOpacity() + 127) / 255);
    if (opacity == 0) return;
    Color3B color{static_cast<uint8_t>((textColor_.r * tint.r + 127) / 255),
                  static_cast<uint8_t>((textColor_.g * tint.g + 127) / 255),
                  static_cast<uint8_t>((textColor_.b * tint.b + 127) / 255)};
    Color4B vertexColor = premultipliedColor(color, opacity);

    // While transform, colour and layout stay the same, the quads from an earlier draw are used
    // again.
    if (!worldQuadsValid_ || !(transform == drawnTransform_) || !(vertexColor == drawnColor_)) {
        worldQuads_.resize(glyphs_.size());
        for (size_t i = 0; i < glyphs_.size(); ++i) {
            worldQuads_[i] = makeQuad(transform, glyphs_[i].rect, glyphs_[i].uv, vertexColor);
        }
        drawnTransform_ = transform;
        drawnColor_ = vertexColor;
        worldQuadsValid_ = true;
    }
    // One submission per atlas page (glyphs are sorted by page).
    size_t begin = 0;
    while (begin < glyphs_.size()) {
        size_t end = begin + 1;
        while (end < glyphs_.size() && glyphs_[end].page == glyphs_[begin].page) ++end;
        // With glyphs on pages 0, 0 and 1, the first submission takes quads 0 and 1 and the second
        // takes quad 2.
        renderer.submitQuads(atlas_->getPage(static_cast<size_t>(glyphs_[begin].page)), nullptr, blend_,
                             worldQuads_.data() + begin, end - begin, getGlobalZOrder());
        begin = end;
    }
}

}  // namespace engine
