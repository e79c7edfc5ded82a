#pragma once
// Glyphs of one font at one pixel size, rasterised by FreeType on first use into atlas pages.
//
// A page is a square texture of white pixels whose alpha is the glyph's coverage (premultiplied,
// so a quad's vertex colour tints it). Glyphs are packed in rows; when a page is full a new one is
// added. Asking for a glyph already in the atlas costs a hash lookup and allocates nothing.
// Rasterising marks the page changed; commit() hands the changed pages to their textures (labels
// call it once after laying out a text), so a text's new glyphs are uploaded in one go.
//
// Sizes: 1 pixel = 1 point. Metrics are in points, y up from the baseline.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/FontResolver.h"
#include "engine/render/Texture2D.h"

namespace engine {

class FontAtlas : public Ref {
public:
    struct Glyph {
        // The picture relative to the pen position on the baseline (points, y up).
        Rect bounds;
        // Its area in the page texture (0..1, v from the top).
        Rect uv;
        float advance = 0;
        // The page holding the picture; -1 for a glyph with nothing to draw (a space).
        int page = -1;
    };

    // Opens the font at this size (clamped to 1..maxPixelSize). Null, with one log line, when
    // the file cannot be read or is not a font FreeType knows.
    static FontAtlas* create(const FontSource& source, int pixelSize);

    // The glyph for a code point, rasterised if it is new. A code point the font lacks gives the
    // font's "missing glyph" picture.
    const Glyph& getGlyph(char32_t codepoint);
    // Extra advance between two code points (kerning; 0 when the font has none).
    float getKerning(char32_t left, char32_t right) const;
    // Uploads the pages changed since the last commit to their textures.
    void commit();

    int getPixelSize() const { return pixelSize_; }
    const std::string& getFontPath() const { return path_; }
    // Distance from one baseline to the next, the height above and the depth below the baseline
    // (the descender is negative).
    float getLineHeight() const { return lineHeight_; }
    float getAscender() const { return ascender_; }
    float getDescender() const { return descender_; }

    size_t getPageCount() const { return pages_.size(); }
    Texture2D* getPage(size_t index) const { return index < pages_.size() ? pages_[index].texture.get() : nullptr; }
    int getPageSize() const { return pageSize_; }
    // Glyphs held, and how many times FreeType rasterised one (tests check that known glyphs are
    // not rasterised again).
    size_t getGlyphCount() const { return glyphs_.size(); }
    uint64_t getRasterizeCount() const { return rasterizeCount_; }

    static constexpr int maxPixelSize = 512;

    ~FontAtlas() override;

private:
    struct Face;
    struct Page {
        RefPtr<Texture2D> texture;
        std::vector<uint8_t> coverage;  // pageSize * pageSize, rows from the top
        int penX = 0, penY = 0, rowHeight = 0;
        bool dirty = false;
    };

    FontAtlas();
    bool init(const FontSource& source, int pixelSize);
    Glyph rasterize(char32_t codepoint);
    // Finds room for a w x h picture; false when it can never fit a page.
    bool allocate(int width, int height, int& page, int& x, int& y);
    void addPage();

    std::unique_ptr<Face> face_;
    std::string path_;
    int pixelSize_ = 0;
    int pageSize_ = 256;
    float lineHeight_ = 0, ascender_ = 0, descender_ = 0;
    bool hasKerning_ = false;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::vector<Page> pages_;
    uint64_t rasterizeCount_ = 0;
};

// Font atlases by (font file, pixel size), shared by every label.
class FontAtlasCache {
public:
    static FontAtlasCache& shared();
    // Drops every atlas of the shared cache.
    static void resetShared();

    // The atlas for a resolved font at a size (a font size is rounded to whole pixels); null when
    // the source is invalid or the font cannot be opened (that is logged once per file).
    FontAtlas* getFontAtlas(const FontSource& source, float fontSize);
    // Drops atlases nothing but the cache holds.
    void removeUnusedAtlases();
    size_t size() const { return atlases_.size(); }

    static int pixelSizeFor(float fontSize);

private:
    std::unordered_map<std::string, RefPtr<FontAtlas>> atlases_;
    std::unordered_map<std::string, bool> unreadable_;
};

}  // namespace engine
