/*
 * Turns font glyphs into textures. FontAtlasCache hands out one FontAtlas for each path and pixel
 * size; the atlas opens the font with FreeType, and getGlyph renders a code point the first time
 * it is asked for, packs its coverage into a page and remembers its metrics. New pictures stay in
 * memory until commit uploads the changed pages, so commit has to follow the getGlyph calls and
 * come before drawing. The open faces share one FreeType library through reference counting.
 */
#include "engine/render/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/storage/FileUtils.h"
#include "render/SharedCache.h"

namespace engine {

namespace {

// Space left around each picture so that linear filtering never reads a neighbour.
constexpr int glyphPadding = 2;

// FreeType gives metrics in 26.6 fixed point, 64 units to a pixel: 672 becomes 10.5.
float fromFixed(FT_Pos value) { return static_cast<float>(value) / 64.0f; }

// One FreeType library for every face; it goes when the last face goes.
std::shared_ptr<FT_LibraryRec_> sharedLibrary() {
    // A weak pointer, so this static does not keep the library alive; a call after the last face
    // has gone starts FreeType again.
    static std::weak_ptr<FT_LibraryRec_> shared;
    if (auto library = shared.lock()) return library;
    FT_Library raw = nullptr;
    if (FT_Init_FreeType(&raw) != 0 || !raw) {
        logTagged(LogLevel::Error, "font", "FreeType could not start");
        return nullptr;
    }
    std::shared_ptr<FT_LibraryRec_> library(raw, [](FT_Library l) { FT_Done_FreeType(l); });
    shared = library;
    return library;
}

// Smallest power of two not below n, and 1 for n of 1 or less. For a 48-pixel font init passes 288
// and gets 512.
int nextPowerOfTwo(int n) {
    int p = 1;
    while (p < n) p <<= 1;
    return p;
}

}  // namespace

struct FontAtlas::Face {
    std::shared_ptr<FT_LibraryRec_> library;
    std::vector<uint8_t> bytes;  // the file for faces read from memory (must outlive the face)
    FT_Face face = nullptr;

    // The body runs before the members are destroyed, so the face is closed while its library and
    // bytes still exist.
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

FontAtlas::FontAtlas() = default;
// Defined here, where Face is complete, because the owning pointer needs its destructor.
FontAtlas::~FontAtlas() = default;

FontAtlas* FontAtlas::create(const FontSource& source, int pixelSize) {
    auto* atlas = new FontAtlas();
    return autoreleasedIfInit(atlas, atlas->init(source, pixelSize));
}

bool FontAtlas::init(const FontSource& source, int pixelSize) {
    if (!source.isValid()) return false;
    path_ = source.path;
    pixelSize_ = std::clamp(pixelSize, 1, maxPixelSize);
    face_ = std::make_unique<Face>();
    face_->library = sharedLibrary();
    if (!face_->library) return false;

    FT_Error error = 0;
    if (source.fromAssets) {
        face_->bytes = FileUtils::shared().getDataFromFile(source.path);
        if (face_->bytes.empty()) return false;  // FileUtils logged why
        error = FT_New_Memory_Face(face_->library.get(), face_->bytes.data(),
                                   static_cast<FT_Long>(face_->bytes.size()), 0, &face_->face);
    } else {
        error = FT_New_Face(face_->library.get(), source.path.c_str(), 0, &face_->face);
    }
    if (error != 0 || !face_->face) {
        // Cleared so that the destructor of Face does not close a face that never opened.
        face_->face = nullptr;
        logTagged(LogLevel::Error, "font", "\"%s\" is not a font FreeType can read (error %d)", path_.c_str(), error);
        return false;
    }
    // Lets FT_Get_Char_Index take Unicode code points.
    FT_Select_Charmap(face_->face, FT_ENCODING_UNICODE);
    // A width of 0 means the same as the height.
    if (FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(pixelSize_)) != 0) {
        logTagged(LogLevel::Error, "font", "\"%s\" has no size %d", path_.c_str(), pixelSize_);
        return false;
    }
    const FT_Size_Metrics& metrics = face_->face->size->metrics;
    ascender_ = fromFixed(metrics.ascender);
    descender_ = fromFixed(metrics.descender);
    lineHeight_ = fromFixed(metrics.height);
    // A font that gives no line height gets ascender minus descender (the descender is normally
    // negative: 10 - -3 = 13), and failing that the pixel size.
    if (lineHeight_ <= 0) lineHeight_ = ascender_ - descender_;
    if (lineHeight_ <= 0) lineHeight_ = static_cast<float>(pixelSize_);
    hasKerning_ = FT_HAS_KERNING(face_->face);
    // Room for several rows of the largest glyphs on one page.
    pageSize_ = std::clamp(nextPowerOfTwo(pixelSize_ * 6), 256, 2048);
    return true;
}

const FontAtlas::Glyph& FontAtlas::getGlyph(char32_t codepoint) {
    auto found = glyphs_.find(codepoint);
    if (found != glyphs_.end()) return found->second;
    // Failed glyphs are stored too, so a bad code point is tried and logged once.
    return glyphs_.emplace(codepoint, rasterize(codepoint)).first->second;
}

FontAtlas::Glyph FontAtlas::rasterize(char32_t codepoint) {
    Glyph glyph;
    FT_Face face = face_->face;
    // A character the font lacks has index 0, which is the font's missing-glyph picture.
    FT_UInt index = FT_Get_Char_Index(face, codepoint);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        logTagged(LogLevel::Warning, "font", "glyph U+%04X of \"%s\" could not be rendered", unsigned(codepoint),
                  path_.c_str());
        // The text still moves on by half the pixel size: 12 for a 24-pixel font.
        glyph.advance = pixelSize_ * 0.5f;
        return glyph;
    }
    ++rasterizeCount_;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.advance = fromFixed(slot->advance.x);
    int width = static_cast<int>(bitmap.width), height = static_cast<int>(bitmap.rows);
    // A space ends here: it has an advance but no picture, and takes no room on a page.
    if (width <= 0 || height <= 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return glyph;

    int page = 0, x = 0, y = 0;
    if (!allocate(width, height, page, x, y)) {
        logTagged(LogLevel::Warning, "font", "glyph U+%04X of \"%s\" is too large for an atlas page",
                  unsigned(codepoint), path_.c_str());
        return glyph;
    }
    // Looked up after allocate, which may add a page and so move the vector's elements.
    Page& target = pages_[static_cast<size_t>(page)];
    for (int row = 0; row < height; ++row) {
        // With a negative pitch the top row is the last one in the buffer, so rows are read from
        // the far end to keep the copy top row first.
        const uint8_t* source = bitmap.pitch >= 0 ? bitmap.buffer + row * bitmap.pitch
                                                  : bitmap.buffer + (height - 1 - row) * -bitmap.pitch;
        std::memcpy(&target.coverage[static_cast<size_t>((y + row) * pageSize_ + x)], source,
                    static_cast<size_t>(width));
    }
    target.dirty = true;
    float size = static_cast<float>(pageSize_);
    glyph.page = page;
    // Relative to the pen on the baseline, y upwards: bitmap_top 9 and height 12 put the bottom
    // edge at -3.
    glyph.bounds = Rect{static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top - height),
                        static_cast<float>(width), static_cast<float>(height)};
    glyph.uv = Rect{x / size, y / size, width / size, height / size};
    return glyph;
}

float FontAtlas::getKerning(char32_t left, char32_t right) const {
    if (!hasKerning_) return 0;
    FT_Face face = face_->face;
    FT_Vector delta{};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_DEFAULT,
                       &delta) != 0)
        return 0;
    return fromFixed(delta.x);
}

// Packs pictures left to right in rows, on the last page only. On a 256-pixel page, 20x30 glyphs
// take 22x32 cells: the first picture is at (1, 1), the next at (23, 1), and the twelfth starts a
// new row at penY 32, as 242 + 22 passes 256.
bool FontAtlas::allocate(int width, int height, int& page, int& x, int& y) {
    int w = width + glyphPadding, h = height + glyphPadding;
    // Checked first, since a fresh page would not hold it either.
    if (w > pageSize_ || h > pageSize_) return false;
    if (pages_.empty()) addPage();
    Page* current = &pages_.back();
    if (current->penX + w > pageSize_) {  // next row
        current->penX = 0;
        current->penY += current->rowHeight;
        current->rowHeight = 0;
    }
    if (current->penY + h > pageSize_) {
        addPage();
        current = &pages_.back();
    }
    page = static_cast<int>(pages_.size() - 1);
    x = current->penX + glyphPadding / 2;
    y = current->penY + glyphPadding / 2;
    current->penX += w;
    // The tallest cell in the row sets how far down the next row starts.
    current->rowHeight = std::max(current->rowHeight, h);
    return true;
}

void FontAtlas::addPage() {
    Page page;
    page.coverage.assign(static_cast<size_t>(pageSize_) * static_cast<size_t>(pageSize_), 0);
    page.texture = Texture2D::createWithImage(Image(pageSize_, pageSize_, Color4B::TRANSPARENT), true);
    pages_.push_back(std::move(page));
}

// Uploads whole pages, not single glyphs, so many new glyphs on a page cost one update when commit
// is called once after them.
void FontAtlas::commit() {
    for (Page& page : pages_) {
        if (!page.dirty) continue;
        page.dirty = false;
        Image image(pageSize_, pageSize_, Color4B::TRANSPARENT);
        uint8_t* out = image.data();
        for (uint8_t coverage : page.coverage) {
            // White, premultiplied: every channel is the coverage.
            out[0] = out[1] = out[2] = out[3] = coverage;
            out += 4;
        }
        page.texture->updateWithImage(std::move(image), true);
    }
}

// --- Cache ---------------------------------------------------------------------------------------

FontAtlasCache& FontAtlasCache::shared() { return SharedCache<FontAtlasCache>::get(); }

void FontAtlasCache::resetShared() { SharedCache<FontAtlasCache>::reset(); }

// Sizes round to the nearest whole pixel, so 11.8 and 12.4 share the atlas for 12; non-finite
// sizes and sizes below 1 give 1.
int FontAtlasCache::pixelSizeFor(float fontSize) {
    if (!std::isfinite(fontSize) || fontSize < 1) return 1;
    return std::min(static_cast<int>(std::lround(fontSize)), FontAtlas::maxPixelSize);
}

FontAtlas* FontAtlasCache::getFontAtlas(const FontSource& source, float fontSize) {
    if (!source.isValid()) return nullptr;
    int pixels = pixelSizeFor(fontSize);
    std::string key = source.path + "#" + std::to_string(pixels);
    auto found = atlases_.find(key);
    if (found != atlases_.end()) return found->second.get();
    // Keyed by path alone: a font that failed at one size is not tried at another.
    if (unreadable_.count(source.path)) return nullptr;
    FontAtlas* atlas = FontAtlas::create(source, pixels);
    if (!atlas) {
        unreadable_[source.path] = true;
        return nullptr;
    }
    atlases_.emplace(key, atlas);
    return atlas;
}

void FontAtlasCache::removeUnusedAtlases() {
    for (auto it = atlases_.begin(); it != atlases_.end();) {
        // A count of 1 is the cache's own reference, so nobody else holds this atlas.
        if (it->second->getReferenceCount() == 1) {
            it = atlases_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
