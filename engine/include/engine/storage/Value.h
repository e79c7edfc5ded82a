#pragma once
// A small tree value: what a property-list file holds. Null, bool, integer, double, string, raw
// bytes, array, or dictionary (keys kept in the order they were read).
//
// Lookups never fail: value["frames"]["nose3.png"]["frame"] reads a missing key, a wrong index or a
// lookup on the wrong kind as the shared null value, and the as... accessors answer their default for
// a value of the wrong kind. A loader can therefore read a whole description with no checks and look
// at isNull()/isDict() only where it must tell "absent" from "default".

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class Value {
public:
    enum class Type { Null, Bool, Int, Double, String, Data, Array, Dict };
    using Array = std::vector<Value>;
    using Bytes = std::vector<std::uint8_t>;
    // Key order is the order of the source; a repeated key replaces the earlier entry in place.
    using Dict = std::vector<std::pair<std::string, Value>>;

    Value() = default;
    Value(bool v) : data_(v) {}
    Value(int v) : data_(static_cast<std::int64_t>(v)) {}
    Value(std::int64_t v) : data_(v) {}
    Value(double v) : data_(v) {}
    Value(float v) : data_(static_cast<double>(v)) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(std::string_view v) : data_(std::string(v)) {}
    Value(const char* v) : data_(std::string(v ? v : "")) {}
    Value(Bytes v) : data_(std::move(v)) {}
    Value(Array v) : data_(std::move(v)) {}
    Value(Dict v);

    static Value array() { return Value(Array{}); }
    static Value dict() { return Value(Dict{}); }

    Type type() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInt() const { return type() == Type::Int; }
    bool isDouble() const { return type() == Type::Double; }
    bool isNumber() const { return isInt() || isDouble(); }
    bool isString() const { return type() == Type::String; }
    bool isData() const { return type() == Type::Data; }
    bool isArray() const { return type() == Type::Array; }
    bool isDict() const { return type() == Type::Dict; }

    // Dictionary lookup (hashed once a dict has more than a few keys); the shared null value when
    // missing or not a dict. A dict built from a Dict with a repeated key finds its first entry.
    const Value& operator[](std::string_view key) const;
    // Array element; the shared null value when out of range or not an array.
    const Value& operator[](std::size_t index) const;
    // The entry for key, or nullptr.
    const Value* find(std::string_view key) const;
    bool has(std::string_view key) const { return find(key) != nullptr; }
    // Elements of an array or entries of a dict; 0 for anything else.
    std::size_t size() const;

    // Conversions. Numbers convert between integer and double (a double is truncated toward zero when
    // it fits the integer type); a bool reads as 0/1; a string that is exactly a number reads as that
    // number; asBool also takes the strings "true"/"false"/"yes"/"no"/"1"/"0". Anything else answers
    // the default.
    bool asBool(bool defaultValue = false) const;
    int asInt(int defaultValue = 0) const;
    std::int64_t asInt64(std::int64_t defaultValue = 0) const;
    double asDouble(double defaultValue = 0.0) const;
    float asFloat(float defaultValue = 0.0f) const;
    // A string as itself; a bool or number as its text ("true", "42", "0.5"); else the default.
    std::string asString(std::string defaultValue = {}) const;

    // The contents of an array, dict or data value; empty for any other kind.
    const Array& asArray() const;
    const Dict& asDict() const;
    const Bytes& asBytes() const;

    // Building: set turns a non-dict into an empty dict first, push a non-array into an empty array.
    Value& set(std::string key, Value value);
    Value& push(Value value);

    bool operator==(const Value& other) const = default;

    static const Value& null();

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    // The entries and, past indexThreshold entries, each key's position (so that reading a dict
    // of n keys costs n lookups, not n^2/2 comparisons).
    struct DictData {
        Dict entries;
        std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> index;
        void rebuildIndex();
        bool operator==(const DictData& other) const { return entries == other.entries; }
    };
    static constexpr std::size_t indexThreshold = 8;

    std::variant<std::monostate, bool, std::int64_t, double, std::string, Bytes, Array, DictData> data_;
};

const char* valueTypeName(Value::Type type);

}  // namespace engine
