/*
 * Checks the `Value` tree through its public calls: building, lookup, conversion, dictionary order
 * and equality. Nested values are built by chaining, since `set` and `push` hand back the element
 * just stored and the next call goes one level deeper. Reads go the other way with `[]`, where a
 * miss gives a null value that can be indexed again. Conversions run from one table of expected
 * answers, and dictionaries are tried at several sizes, as copies and as values built from a ready
 * list.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/Value.h"

namespace {

using engine::Value;

TEST(Value, LookupsOnMissingKeysAndWrongKindsReadAsNull) {
    Value root = Value::dict();
    root.set("frames", Value::dict()).set("a.png", Value::dict()).set("rotated", true);
    root.set("list", Value::array()).push(3);

    EXPECT_TRUE(root["frames"]["a.png"]["rotated"].asBool());
    // The miss happens at "missing", and the further lookup of "rotated" runs on the null it gave,
    // so a long path needs no check at each step.
    EXPECT_TRUE(root["frames"]["missing"]["rotated"].isNull());
    EXPECT_TRUE(root["list"][5].isNull());
    EXPECT_TRUE(root["list"]["key"].isNull());
    EXPECT_TRUE(root["frames"][0].isNull());
    EXPECT_EQ(root["list"][0].asInt(), 3);
    EXPECT_EQ(root["frames"]["missing"].size(), 0u);
    EXPECT_EQ(root.find("nope"), nullptr);
    EXPECT_TRUE(root.has("list"));
    EXPECT_TRUE(root["list"].asDict().empty());
    EXPECT_TRUE(root["frames"].asArray().empty());
}

struct Conversion {
    Value value;
    int asInt;
    float asFloat;
    bool asBool;
    std::string asString;
};

class ValueConversion : public testing::TestWithParam<Conversion> {};

// The numeric fallback -99 appears in no row as a real value, so an answer of -99 means that
// nothing fitted.
TEST_P(ValueConversion, AnswersTheDefaultOnlyWhenNothingFits) {
    const Conversion& c = GetParam();
    EXPECT_EQ(c.value.asInt(-99), c.asInt);
    EXPECT_FLOAT_EQ(c.value.asFloat(-99.0f), c.asFloat);
    EXPECT_EQ(c.value.asBool(false), c.asBool);
    EXPECT_EQ(c.value.asString("default"), c.asString);
}

// Each kind is judged by itself: 2^40 is too big for an int and gives -99, yet a float holds it
// exactly, while 1e300 fits neither and still reads as true and as text.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueConversion,
    testing::Values(Conversion{Value(), -99, -99.0f, false, "default"},
                    Conversion{Value(true), 1, 1.0f, true, "true"},
                    Conversion{Value(42), 42, 42.0f, true, "42"},
                    Conversion{Value(-2.75), -2, -2.75f, true, "-2.75"},
                    Conversion{Value(1e300), -99, -99.0f, true, "1e+300"},
                    Conversion{Value("12"), 12, 12.0f, false, "12"},
                    Conversion{Value(" 12"), -99, -99.0f, false, " 12"},
                    Conversion{Value("0.5"), 0, 0.5f, false, "0.5"},
                    Conversion{Value("yes"), -99, -99.0f, true, "yes"},
                    Conversion{Value("nan"), -99, -99.0f, false, "nan"},
                    Conversion{Value(std::int64_t{1} << 40), -99, 1099511627776.0f, true, "1099511627776"},
                    Conversion{Value::array(), -99, -99.0f, false, "default"},
                    Conversion{Value::dict(), -99, -99.0f, false, "default"}));

std::string key(int i) {
    std::string name = "k";
    name += std::to_string(i);
    return name;
}

TEST(Value, DictionariesOfEverySizeKeepTheirOrderAndFindEveryKey) {
    for (int count : {0, 1, 8, 9, 1000}) {
        SCOPED_TRACE(count);
        Value dict = Value::dict();
        for (int i = 0; i < count; ++i) dict.set(key(i), i);
        if (count > 0) dict.set("k0", -5);  // replaced in place, still first
        ASSERT_EQ(dict.size(), static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(dict[key(i)].asInt(), i == 0 ? -5 : i);
            EXPECT_EQ(dict.asDict()[i].first, key(i));
        }
        // Keys run from k0 to k(count - 1), so `key(count)` is the first one never stored.
        EXPECT_EQ(dict.find(key(count)), nullptr);
        Value copy = dict;  // a copy finds its own entries
        dict = Value();
        if (count > 0) {
            EXPECT_EQ(copy[key(count - 1)].asInt(), count == 1 ? -5 : count - 1);
        }
        EXPECT_EQ(copy.size(), static_cast<std::size_t>(count));
    }
    // Built whole from entries: a repeated key is found at its first place.
    Value::Dict entries;
    // With i % 15, k0 to k4 come twice: k3 holds 3 at place 3 and 18 at place 18, and the lookup
    // must give 3.
    for (int i = 0; i < 20; ++i) entries.emplace_back(key(i % 15), i);
    Value built(entries);
    EXPECT_EQ(built["k3"].asInt(), 3);
    EXPECT_EQ(built["k14"].asInt(), 14);
}

TEST(Value, EqualityComparesTheWholeTree) {
    Value a = Value::dict();
    a.set("x", 1);
    a.set("y", Value::array()).push("z");
    Value b = a;
    EXPECT_EQ(a, b);
    b.set("x", 2);
    EXPECT_NE(a, b);
}

}  // namespace
