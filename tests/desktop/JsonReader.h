#pragma once
// A strict JSON reader for checking what the runner writes: any syntax error (a trailing comma,
// a raw control character in a string, a bad escape, invalid UTF-8) gives no value.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace desktoptest {

struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string string;
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> members;

    // The member with this key, or null when there is none (or this is not an object).
    const JsonValue* find(std::string_view key) const;
    bool has(std::string_view key) const { return find(key) != nullptr; }
    // Shorthands that answer a default when the member is missing or of another kind.
    std::string str(std::string_view key) const;
    double num(std::string_view key, double fallback = -12345) const;
    bool flag(std::string_view key) const;
};

std::optional<JsonValue> parseJson(std::string_view text);

}  // namespace desktoptest
