#pragma once
// The parameters of one manifest row: "key=value" words after the recipe name. Values are numbers,
// words, or number lists joined by ':' (a contour such as "pitch=300:480:330"). Every read is
// remembered, so a row that names a parameter its recipe never reads (a typo) can be reported.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace soundgen {

class Params {
public:
    Params() = default;
    // Parses "key=value key=value ..."; malformed words are collected in errors().
    static Params parse(std::string_view words);

    double number(const std::string& key, double fallback) const;
    int integer(const std::string& key, int fallback) const;
    std::string text(const std::string& key, const std::string& fallback) const;
    std::vector<double> numbers(const std::string& key, std::vector<double> fallback) const;

    // Keys given but never read, in key order.
    std::vector<std::string> unread() const;
    const std::vector<std::string>& errors() const { return errors_; }
    // Records a problem found while a recipe reads its parameters (an unknown word, say).
    void report(const std::string& message) const { errors_.push_back(message); }
    void set(const std::string& key, const std::string& value) { values_[key] = value; }

private:
    const std::string* find(const std::string& key) const;

    std::map<std::string, std::string> values_;
    mutable std::set<std::string> read_;
    mutable std::vector<std::string> errors_;
};

}  // namespace soundgen
