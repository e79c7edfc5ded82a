/*
 * Splits a row's words into a key/value map, then converts each value to its type only when a
 * recipe asks for it. The typed getters go through find(), which marks the key as read, and
 * unread() later subtracts those marks from the map, so it means something only after the recipe
 * has run. Bad input never throws here: it adds a message to errors_ and the caller's fallback is
 * used.
 */
#include "Params.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace soundgen {
namespace {

bool parseNumber(std::string_view text, double& out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // std::from_chars rejects a leading plus, so it is skipped here to let "+3" parse as 3.
    if (*begin == '+') ++begin;
    auto result = std::from_chars(begin, end, out);
    // The end check refuses trailing text such as "12x", and isfinite refuses "inf" and "nan",
    // which from_chars accepts.
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

}  // namespace

Params Params::parse(std::string_view words) {
    Params params;
    std::istringstream stream{std::string(words)};
    std::string word;
    while (stream >> word) {
        const auto equals = word.find('=');
        // Rejects "pitch", "=300" and "pitch=". Only the first '=' splits, so "a=b=c" gives key
        // "a" and value "b=c".
        if (equals == std::string::npos || equals == 0 || equals + 1 == word.size()) {
            params.errors_.push_back("parameter \"" + word + "\" is not key=value");
            continue;
        }
        const std::string key = word.substr(0, equals);
        if (params.values_.count(key)) params.errors_.push_back("parameter \"" + key + "\" given twice");
        // A repeated key is reported, yet the last value wins.
        params.values_[key] = word.substr(equals + 1);
    }
    return params;
}

const std::string* Params::find(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    // Marked before any conversion, so a value that fails to parse counts as read and is reported
    // once, not again by unread().
    read_.insert(key);
    return &it->second;
}

double Params::number(const std::string& key, double fallback) const {
    const std::string* value = find(key);
    if (!value) return fallback;
    double out = 0.0;
    if (!parseNumber(*value, out)) {
        errors_.push_back("parameter " + key + "=" + *value + " is not a number");
        return fallback;
    }
    return out;
}

int Params::integer(const std::string& key, int fallback) const {
    const double value = number(key, fallback);
    // The 1e6 bound also keeps the cast to int below in range.
    if (value != std::floor(value) || std::fabs(value) > 1e6) {
        errors_.push_back("parameter " + key + " must be a whole number");
        return fallback;
    }
    return static_cast<int>(value);
}

std::string Params::text(const std::string& key, const std::string& fallback) const {
    const std::string* value = find(key);
    return value ? *value : fallback;
}

std::vector<double> Params::numbers(const std::string& key, std::vector<double> fallback) const {
    const std::string* value = find(key);
    if (!value) return fallback;
    std::vector<double> out;
    std::string_view rest = *value;
    while (true) {
        const auto colon = rest.find(':');
        double number = 0.0;
        // For "300:480" this parses "300", then "480", where colon is npos and substr takes the
        // remainder. An empty item, as in "300:" or "1::2", fails and discards the whole list.
        if (!parseNumber(rest.substr(0, colon), number)) {
            errors_.push_back("parameter " + key + "=" + *value + " is not a list of numbers");
            return fallback;
        }
        out.push_back(number);
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return out;
}

std::vector<std::string> Params::unread() const {
    std::vector<std::string> out;
    for (const auto& [key, value] : values_) {
        if (!read_.count(key)) out.push_back(key);
    }
    return out;
}

}  // namespace soundgen
