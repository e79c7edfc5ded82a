/*
 * Parses points, sizes and rectangles written as numbers in braces, such as "{10, 20}" or "{{0,
 * 0}, {480, 320}}". A cursor consumes the text from the left, and a parse succeeds if nothing but
 * spaces remains. Results are built in locals first, so a failed parse leaves the caller's value
 * untouched.
 */
#include "engine/storage/PlistStrings.h"

#include <cmath>
#include <limits>

#include "storage/NumberText.h"

namespace engine {
namespace {

// A tiny cursor over the text; every step skips leading spaces.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool expect(char c) {
        skipSpaces();
        if (text_.empty() || text_.front() != c) return false;
        text_.remove_prefix(1);
        return true;
    }

    // Takes the longest run of number characters and requires all of it to parse: "1.5,2" yields
    // 1.5 and stops at the comma, while "1-2" fails.
    bool number(float& out) {
        skipSpaces();
        std::size_t length = 0;
        while (length < text_.size() && isNumberChar(text_[length])) ++length;
        auto parsed = parseRealText(text_.substr(0, length));
        // A value such as 1e39 fits a double but not a float, and converting it would be
        // undefined.
        if (!parsed || std::fabs(*parsed) > std::numeric_limits<float>::max()) return false;
        out = static_cast<float>(*parsed);
        text_.remove_prefix(length);
        return true;
    }

    // && runs the steps from left to right and stops at the first mismatch.
    bool pair(float& a, float& b) { return expect('{') && number(a) && expect(',') && number(b) && expect('}'); }

    bool atEnd() {
        skipSpaces();
        return text_.empty();
    }

private:
    static bool isNumberChar(char c) {
        return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
    }
    void skipSpaces() {
        while (!text_.empty() && (text_.front() == ' ' || text_.front() == '\t' || text_.front() == '\n' ||
                                  text_.front() == '\r')) {
            text_.remove_prefix(1);
        }
    }

    std::string_view text_;
};

}  // namespace

bool parseVec2String(std::string_view text, Vec2& out) {
    Cursor cursor(text);
    float x = 0, y = 0;
    if (!cursor.pair(x, y) || !cursor.atEnd()) return false;
    out = Vec2(x, y);
    return true;
}

// Signs are not checked, so "{-1, 2}" gives a negative width.
bool parseSizeString(std::string_view text, Size& out) {
    Vec2 v;
    if (!parseVec2String(text, v)) return false;
    out = Size(v.x, v.y);
    return true;
}

bool parseRectString(std::string_view text, Rect& out) {
    Cursor cursor(text);
    float x = 0, y = 0, w = 0, h = 0;
    if (!cursor.expect('{') || !cursor.pair(x, y) || !cursor.expect(',') || !cursor.pair(w, h) ||
        !cursor.expect('}') || !cursor.atEnd()) {
        return false;
    }
    out = Rect(x, y, w, h);
    return true;
}

}  // namespace engine
