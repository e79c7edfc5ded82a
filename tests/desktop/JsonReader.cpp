/*
 * Turns JSON text into a tree of JsonValue by recursive descent, and looks members up in such a
 * tree. parseJson makes one Parser for the text, and document() reads a single value and insists
 * that nothing but white space follows it. The parsing methods share the cursor pos_, which only
 * moves forward. A syntax error travels up as false until document() answers nullopt, so a
 * half-filled value is never handed out.
 */
#include "JsonReader.h"

#include <charconv>
#include <cstdint>

namespace desktoptest {
namespace {

// Holds only a view of the text, so the characters must outlive the parser; the strings in the
// resulting values are copies. One Parser reads one document, since pos_ is never reset.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    std::optional<JsonValue> document() {
        JsonValue value;
        if (!parseValue(value, 0)) return std::nullopt;
        // In "1 2" the value ends at position 1 and the space moves pos_ to 2, short of the size
        // 3, so the text is refused.
        skipSpace();
        if (pos_ != text_.size()) return std::nullopt;
        return value;
    }

private:
    // Bounds the recursion, so deeply nested input fails instead of exhausting the stack. The
    // outermost value has depth 0: 201 nested arrays still parse, the 202nd is refused.
    static constexpr int MaxDepth = 200;

    void skipSpace() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' ||
                                       text_[pos_] == '\r')) {
            ++pos_;
        }
    }
    bool consume(char c) {
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Unlike consume(), skips no space first, which the second half of a surrogate pair relies on.
    // Near the end of the text substr() is merely shorter and does not match. In "truex" the word
    // matches, and the leftover x then fails in the caller.
    bool literal(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    bool parseValue(JsonValue& out, int depth) {
        if (depth > MaxDepth) return false;
        skipSpace();
        if (pos_ >= text_.size()) return false;
        char c = text_[pos_];
        if (c == '{') return parseObject(out, depth);
        if (c == '[') return parseArray(out, depth);
        if (c == '"') {
            out.kind = JsonValue::Kind::String;
            return parseString(out.string);
        }
        if (c == 't' || c == 'f') {
            out.kind = JsonValue::Kind::Bool;
            out.boolean = c == 't';
            return literal(c == 't' ? "true" : "false");
        }
        if (c == 'n') {
            out.kind = JsonValue::Kind::Null;
            return literal("null");
        }
        // Any other character lands here, a stray ']' or ',' included, and is refused for not
        // starting a number.
        return parseNumber(out);
    }

    bool parseObject(JsonValue& out, int depth) {
        out.kind = JsonValue::Kind::Object;
        ++pos_;
        if (consume('}')) return true;
        while (true) {
            skipSpace();
            std::string key;
            if (pos_ >= text_.size() || text_[pos_] != '"' || !parseString(key)) return false;
            if (!consume(':')) return false;
            JsonValue value;
            if (!parseValue(value, depth + 1)) return false;
            // Duplicate keys are all kept, in the order of the text; find() then answers the
            // first.
            out.members.emplace_back(std::move(key), std::move(value));
            // After a comma the loop demands another key, which is what refuses {"a":1,}.
            if (consume(',')) continue;
            return consume('}');
        }
    }

    bool parseArray(JsonValue& out, int depth) {
        out.kind = JsonValue::Kind::Array;
        ++pos_;
        if (consume(']')) return true;
        while (true) {
            JsonValue value;
            if (!parseValue(value, depth + 1)) return false;
            out.items.push_back(std::move(value));
            // After a comma another value must follow: in [1,] the ']' reaches parseNumber() and
            // fails.
            if (consume(',')) continue;
            return consume(']');
        }
    }

    bool parseNumber(JsonValue& out) {
        size_t start = pos_;
        if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
        if (pos_ >= text_.size() || !isDigit(text_[pos_])) return false;
        // Refuses leading zeros such as 01, while 0 and 0.5 pass because no digit follows the
        // zero.
        if (text_[pos_] == '0' && pos_ + 1 < text_.size() && isDigit(text_[pos_ + 1])) return false;
        // Gathers the characters loosely and leaves the grammar to from_chars, which must use up
        // the whole run: for 1-2 it stops after the 1, so the number is refused. A value out of
        // double's range, such as 1e999, fails through ec.
        while (pos_ < text_.size() && (isDigit(text_[pos_]) || text_[pos_] == '.' || text_[pos_] == 'e' ||
                                       text_[pos_] == 'E' || text_[pos_] == '+' || text_[pos_] == '-')) {
            ++pos_;
        }
        out.kind = JsonValue::Kind::Number;
        auto result = std::from_chars(text_.data() + start, text_.data() + pos_, out.number);
        return result.ec == std::errc() && result.ptr == text_.data() + pos_;
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // Writes a code point as one to four bytes, six bits in each continuation byte. For 0x20AC the
    // lead is 0xE0 | 2, then 0x80 | 0x02 and 0x80 | 0x2C, giving E2 82 AC.
    static void appendUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Needs exactly four hex digits: from_chars stops early at any other character, and the
    // pointer check catches that. pos_ moves only on success.
    bool hex4(uint32_t& out) {
        if (pos_ + 4 > text_.size()) return false;
        auto result = std::from_chars(text_.data() + pos_, text_.data() + pos_ + 4, out, 16);
        if (result.ptr != text_.data() + pos_ + 4) return false;
        pos_ += 4;
        return true;
    }

    // Checks one UTF-8 sequence starting at pos_ and copies it.
    bool copyUtf8(std::string& out) {
        auto byte = [&](size_t k) { return static_cast<unsigned char>(text_[k]); };
        unsigned char lead = byte(pos_);
        size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
        if (length == 0 || pos_ + length > text_.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            if ((byte(pos_ + k) & 0xC0) != 0x80) return false;
        }
        out.append(text_.substr(pos_, length));
        pos_ += length;
        return true;
    }

    bool parseString(std::string& out) {
        ++pos_;  // the opening quote
        while (pos_ < text_.size()) {
            // Unsigned, because a negative char from a multi-byte sequence would otherwise count
            // as a control character below 0x20.
            auto c = static_cast<unsigned char>(text_[pos_]);
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (c < 0x20) return false;
            if (c >= 0x80) {
                if (!copyUtf8(out)) return false;
                continue;
            }
            ++pos_;
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (pos_ >= text_.size()) return false;
            char e = text_[pos_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    uint32_t cp = 0;
                    if (!hex4(cp)) return false;
                    // A high surrogate must be followed at once by an escaped low one, and the two
                    // make one code point: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
                    // 0x1F600. A low surrogate on its own is refused below.
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        uint32_t low = 0;
                        if (!literal("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        return false;
                    }
                    appendUtf8(out, cp);
                    break;
                }
                default: return false;
            }
        }
        return false;
    }

    std::string_view text_;
    size_t pos_ = 0;
};

}  // namespace

// The pointer leads into members, so it holds only while this value lives and its members stay
// unchanged.
const JsonValue* JsonValue::find(std::string_view key) const {
    if (kind != Kind::Object) return nullptr;
    for (const auto& [name, value] : members) {
        if (name == key) return &value;
    }
    return nullptr;
}

std::string JsonValue::str(std::string_view key) const {
    const JsonValue* value = find(key);
    return value && value->kind == Kind::String ? value->string : std::string();
}

double JsonValue::num(std::string_view key, double fallback) const {
    const JsonValue* value = find(key);
    return value && value->kind == Kind::Number ? value->number : fallback;
}

bool JsonValue::flag(std::string_view key) const {
    const JsonValue* value = find(key);
    return value && value->kind == Kind::Bool && value->boolean;
}

std::optional<JsonValue> parseJson(std::string_view text) { return Parser(text).document(); }

}  // namespace desktoptest
