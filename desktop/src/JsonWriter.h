#pragma once
// A small streaming JSON writer: objects, arrays, strings (escaped, invalid UTF-8 replaced by
// U+FFFD), numbers in their shortest exact form (non-finite ones as null), booleans and null.
//
//     JsonWriter json;
//     json.beginObject().field("event", "touch").field("x", 12.5f).endObject();
//     json.text();   // {"event":"touch","x":12.5}

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace runner {

class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    // The key of the next value inside an object.
    JsonWriter& key(std::string_view name);

    JsonWriter& value(std::string_view text);
    JsonWriter& value(const char* text) { return value(std::string_view(text ? text : "")); }
    JsonWriter& value(const std::string& text) { return value(std::string_view(text)); }
    JsonWriter& value(bool flag);
    JsonWriter& value(int number) { return value(static_cast<int64_t>(number)); }
    JsonWriter& value(unsigned number) { return value(static_cast<int64_t>(number)); }
    JsonWriter& value(int64_t number);
    JsonWriter& value(uint64_t number);
    JsonWriter& value(float number);
    JsonWriter& value(double number);
    JsonWriter& null();

    template <typename T>
    JsonWriter& field(std::string_view name, const T& v) {
        key(name);
        return value(v);
    }

    const std::string& text() const { return out_; }
    void clear();

    // The JSON string literal for text, quotes included.
    static std::string quote(std::string_view text);

private:
    void separate();
    static void appendEscaped(std::string& out, std::string_view text);

    std::string out_;
    // One entry per open container: whether it has no element yet.
    std::vector<bool> firstInContainer_;
    bool afterKey_ = false;
};

}  // namespace runner
