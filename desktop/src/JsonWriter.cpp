/*
 * Builds JSON by appending to one string in the order of the calls. Keys, values and opening
 * brackets first go through separate(), which decides on a comma from a stack with one entry per
 * open container and a flag set by key(). The caller keeps the structure right: each begin has its
 * end, and inside an object each value follows a key.
 */
#include "JsonWriter.h"

#include <charconv>
#include <cmath>

namespace runner {
namespace {

constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence at text[i], or 0 when it is not one.
size_t utf8SequenceLength(std::string_view text, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    size_t length = 0;
    uint32_t minimum = 0;
    uint32_t codepoint = 0;
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) {
        // minimum is the smallest code point that needs this many bytes. It exposes overlong
        // forms: C0 AF decodes to 0x2F, below 0x80, and is rejected at the end.
        length = 2, minimum = 0x80, codepoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, codepoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, codepoint = lead & 0x07;
    } else {
        return 0;
    }
    // Checked before the loop so that a sequence cut off by the end of the text is never read past
    // it.
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        codepoint = (codepoint << 6) | (byte(i + k) & 0x3F);
    }
    // Surrogates have no place in UTF-8: ED A0 80 decodes to 0xD800 and is refused.
    if (codepoint < minimum || codepoint > 0x10FFFF || (codepoint >= 0xD800 && codepoint <= 0xDFFF)) return 0;
    return length;
}

template <typename Number>
void appendNumber(std::string& out, Number number) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    // to_chars writes no terminating zero, so the end comes from result.ptr.
    out.append(buffer, result.ptr);
}

// Shortest exact text; null for a non-finite number (JSON has none), and no "-0".
template <typename Real>
void appendReal(std::string& out, Real number) {
    if (!std::isfinite(number)) {
        out += "null";
    } else {
        // The number keeps its own type: a float 0.1 comes out as 0.1, but widened to double first
        // it would be 0.10000000149011612.
        appendNumber(out, number == 0 ? Real(0) : number);
    }
}

}  // namespace

// For {"a":1,"b":2}, the key a finds the entry true, writes no comma and sets it to false; the
// value 1 only clears afterKey_; the key b finds false and writes the comma. Outside any container
// nothing is written.
void JsonWriter::separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!firstInContainer_.empty()) {
        if (!firstInContainer_.back()) out_ += ',';
        firstInContainer_.back() = false;
    }
}

JsonWriter& JsonWriter::beginObject() {
    separate();
    out_ += '{';
    // Pushed after separate(), which had to mark the enclosing container's entry, not this one.
    firstInContainer_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    out_ += '}';
    if (!firstInContainer_.empty()) firstInContainer_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    separate();
    out_ += '[';
    firstInContainer_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    out_ += ']';
    if (!firstInContainer_.empty()) firstInContainer_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    separate();
    appendEscaped(out_, name);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    separate();
    appendEscaped(out_, text);
    return *this;
}

JsonWriter& JsonWriter::value(bool flag) {
    separate();
    out_ += flag ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::value(int64_t number) {
    separate();
    appendNumber(out_, number);
    return *this;
}

JsonWriter& JsonWriter::value(uint64_t number) {
    separate();
    appendNumber(out_, number);
    return *this;
}

JsonWriter& JsonWriter::value(float number) {
    separate();
    appendReal(out_, number);
    return *this;
}

JsonWriter& JsonWriter::value(double number) {
    separate();
    appendReal(out_, number);
    return *this;
}

JsonWriter& JsonWriter::null() {
    separate();
    out_ += "null";
    return *this;
}

// Drops the nesting state too, so the writer can start a new document even after an unfinished
// one.
void JsonWriter::clear() {
    out_.clear();
    firstInContainer_.clear();
    afterKey_ = false;
}

std::string JsonWriter::quote(std::string_view text) {
    std::string out;
    appendEscaped(out, text);
    return out;
}

void JsonWriter::appendEscaped(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            size_t length = utf8SequenceLength(text, i);
            if (length == 0) {
                out += ReplacementCharacter;
                // Skips one byte only, so the text after a bad lead byte survives: E2 41 becomes
                // the replacement and then "A".
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
}

}  // namespace runner
