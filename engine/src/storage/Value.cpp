/*
 * Implements a variant value tree whose readers convert where they can and otherwise fall back.
 * Lookups that miss return a shared null, so they can be chained without checks, and the container
 * accessors return shared empty containers. Dicts keep their entries in insertion order and gain a
 * key index once they grow past a threshold; find and set both choose between index and linear
 * scan by whether that index is empty. Writers turn a value of another type into the container
 * they need.
 */
#include "engine/storage/Value.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "storage/NumberText.h"

namespace engine {

// One constant instance that lives as long as the program, so the references handed out on a miss
// do not dangle.
const Value& Value::null() {
    static const Value instance;
    return instance;
}

Value::Value(Dict v) : data_(DictData{std::move(v), {}}) { std::get<DictData>(data_).rebuildIndex(); }

void Value::DictData::rebuildIndex() {
    index.clear();
    // An empty index tells find and set to scan the entries, so small dicts do without one.
    if (entries.size() <= indexThreshold) return;
    index.reserve(entries.size());
    // A scan also stops at the first match, so duplicate keys give the same answer with or without
    // the index.
    for (std::size_t i = 0; i < entries.size(); ++i) index.emplace(entries[i].first, i);  // the first one wins
}

const Value* Value::find(std::string_view key) const {
    const DictData* dict = std::get_if<DictData>(&data_);
    if (!dict) return nullptr;
    if (!dict->index.empty()) {
        auto found = dict->index.find(key);
        return found == dict->index.end() ? nullptr : &dict->entries[found->second].second;
    }
    for (const auto& entry : dict->entries) {
        if (entry.first == key) return &entry.second;
    }
    return nullptr;
}

const Value& Value::operator[](std::string_view key) const {
    const Value* found = find(key);
    return found ? *found : null();
}

const Value& Value::operator[](std::size_t index) const {
    const Array* array = std::get_if<Array>(&data_);
    // An index past the end, or a value that is not an array, gives null; callers need not test
    // size() first.
    if (!array || index >= array->size()) return null();
    return (*array)[index];
}

std::size_t Value::size() const {
    if (const Array* array = std::get_if<Array>(&data_)) return array->size();
    if (const DictData* dict = std::get_if<DictData>(&data_)) return dict->entries.size();
    return 0;
}

bool Value::asBool(bool defaultValue) const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(data_);
        case Type::Int: return std::get<std::int64_t>(data_) != 0;
        case Type::Double: return std::get<double>(data_) != 0.0;
        case Type::String: {
            const std::string& text = std::get<std::string>(data_);
            // The match is exact and case-sensitive: "TRUE" or " true" gives the default.
            if (text == "true" || text == "yes" || text == "1") return true;
            if (text == "false" || text == "no" || text == "0") return false;
            return defaultValue;
        }
        default: return defaultValue;
    }
}

std::int64_t Value::asInt64(std::int64_t defaultValue) const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(data_) ? 1 : 0;
        case Type::Int: return std::get<std::int64_t>(data_);
        case Type::Double: {
            double d = std::get<double>(data_);
            // The range check is done in double: 2^63 itself does not fit.
            if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0) return defaultValue;
            // The cast drops the fraction towards zero, so 2.9 gives 2 and -2.9 gives -2.
            return static_cast<std::int64_t>(d);
        }
        case Type::String: {
            const std::string& text = std::get<std::string>(data_);
            if (auto i = parseIntegerText(text)) return *i;
            // Text that is no 64-bit integer gets a second chance as a real, under the same range
            // check: "12.7" gives 12, while "9223372036854775808" (2^63) gives the default.
            if (auto d = parseRealText(text)) return Value(*d).asInt64(defaultValue);
            return defaultValue;
        }
        default: return defaultValue;
    }
}

int Value::asInt(int defaultValue) const {
    if (isNull()) return defaultValue;
    // Serves as the failure mark for asInt64. It lies outside the range of int, so no valid result
    // is lost by refusing it; 3000000000 is refused by the checks beside it.
    constexpr std::int64_t outOfRange = std::numeric_limits<std::int64_t>::min();
    std::int64_t wide = asInt64(outOfRange);
    if (wide == outOfRange || wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        return defaultValue;
    }
    return static_cast<int>(wide);
}

double Value::asDouble(double defaultValue) const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(data_) ? 1.0 : 0.0;
        // Integers beyond 2^53 in magnitude may be rounded to the nearest double.
        case Type::Int: return static_cast<double>(std::get<std::int64_t>(data_));
        case Type::Double: return std::get<double>(data_);
        case Type::String: {
            if (auto d = parseRealText(std::get<std::string>(data_))) return *d;
            return defaultValue;
        }
        default: return defaultValue;
    }
}

float Value::asFloat(float defaultValue) const {
    double d = 0.0;
    switch (type()) {
        case Type::Bool:
        case Type::Int:
        case Type::Double: d = asDouble(); break;
        case Type::String: {
            auto parsed = parseRealText(std::get<std::string>(data_));
            if (!parsed) return defaultValue;
            d = *parsed;
            break;
        }
        default: return defaultValue;
    }
    // Checked before the cast, because converting a double outside float's range is undefined.
    // 1e39 gives the default, as do infinity and NaN.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return defaultValue;
    return static_cast<float>(d);
}

std::string Value::asString(std::string defaultValue) const {
    switch (type()) {
        case Type::String: return std::get<std::string>(data_);
        case Type::Bool: return std::get<bool>(data_) ? "true" : "false";
        case Type::Int: return std::to_string(std::get<std::int64_t>(data_));
        case Type::Double: return formatRealText(std::get<double>(data_));
        default: return defaultValue;
    }
}

// A value of another type yields the shared empty array, so callers can loop over the result
// directly.
const Value::Array& Value::asArray() const {
    static const Array empty;
    const Array* array = std::get_if<Array>(&data_);
    return array ? *array : empty;
}

const Value::Dict& Value::asDict() const {
    static const Dict empty;
    const DictData* dict = std::get_if<DictData>(&data_);
    return dict ? dict->entries : empty;
}

const Value::Bytes& Value::asBytes() const {
    static const Bytes empty;
    const Bytes* bytes = std::get_if<Bytes>(&data_);
    return bytes ? *bytes : empty;
}

// Replaces the value under an existing key in place, keeping its position, or appends a new entry.
// A value that is not a dict loses its old content and becomes one. The returned reference is to
// the stored value, so nested values can be built through it.
Value& Value::set(std::string key, Value value) {
    if (!isDict()) data_ = DictData{};
    DictData& dict = std::get<DictData>(data_);
    Value* existing = nullptr;
    if (!dict.index.empty()) {
        if (auto found = dict.index.find(key); found != dict.index.end()) existing = &dict.entries[found->second].second;
    } else {
        for (auto& entry : dict.entries) {
            if (entry.first == key) {
                existing = &entry.second;
                break;
            }
        }
    }
    if (existing) {
        *existing = std::move(value);
        return *existing;
    }
    dict.entries.emplace_back(std::move(key), std::move(value));
    if (!dict.index.empty()) {
        // The index must learn each appended entry, since find does not fall back to scanning once
        // an index exists.
        dict.index.emplace(dict.entries.back().first, dict.entries.size() - 1);
    } else if (dict.entries.size() > indexThreshold) {
        // The entry that crosses the threshold triggers a build over all entries, including those
        // added before.
        dict.rebuildIndex();
    }
    return dict.entries.back().second;
}

Value& Value::push(Value value) {
    // Null becomes an empty array here, and so does a value of another type, whose old content is
    // dropped.
    if (!isArray()) data_ = Array{};
    Array& array = std::get<Array>(data_);
    array.push_back(std::move(value));
    return array.back();
}

const char* valueTypeName(Value::Type type) {
    switch (type) {
        case Value::Type::Null: return "null";
        case Value::Type::Bool: return "bool";
        case Value::Type::Int: return "integer";
        case Value::Type::Double: return "real";
        case Value::Type::String: return "string";
        case Value::Type::Data: return "data";
        case Value::Type::Array: return "array";
        case Value::Type::Dict: return "dict";
    }
    // Reached only for a number outside the cases above.
    return "?";
}

}  // namespace engine
