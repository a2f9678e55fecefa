/*
 * Checks the Value type: how each kind reads as another, how nested collections are copied and
 * moved, and what counts as equal. The conversions run from a table with one row per value, while
 * the remaining tests build their values in place.
 */
#include "engine/base/Value.h"

#include <limits>

#include <gtest/gtest.h>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace
{

// One value with the result expected from each scalar reader. The float result has no field, as it
// is derived from asDouble.
struct Conversion
{
    Value value;
    int asInt;
    double asDouble;
    bool asBool;
    const char* asString;
};

class ValueConversion : public ::testing::TestWithParam<Conversion>
{
};

TEST_P(ValueConversion, ReadsAsEveryScalarKind)
{
    const Conversion& c = GetParam();
    EXPECT_EQ(c.value.asInt(), c.asInt);
    EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
    EXPECT_FLOAT_EQ(c.value.asFloat(), static_cast<float>(c.asDouble));
    EXPECT_EQ(c.value.asBool(), c.asBool);
    EXPECT_EQ(c.value.asString(), c.asString);
}

// Fractions are cut towards zero, so -2.75 reads as -2, and numbers too large for int stop at its
// maximum. Text is read up to the first character that does not fit: "12px" gives 12. As a bool,
// "abc" is true although its number is 0; among the texts here only "0", "false", "no" and "" are
// false. 0.1f prints as "0.1", without the extra digits of its double value.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ValueConversion,
    ::testing::Values(
        Conversion{Value(), 0, 0.0, false, ""}, Conversion{Value(true), 1, 1.0, true, "true"},
        Conversion{Value(false), 0, 0.0, false, "false"}, Conversion{Value(-42), -42, -42.0, true, "-42"},
        Conversion{Value(0.1f), 0, 0.1f, true, "0.1"}, Conversion{Value(2.5), 2, 2.5, true, "2.5"},
        Conversion{Value(-2.75), -2, -2.75, true, "-2.75"}, Conversion{Value(3.0), 3, 3.0, true, "3"},
        Conversion{Value(1e300), std::numeric_limits<int>::max(), 1e300, true, "1e+300"},
        Conversion{Value("12"), 12, 12.0, true, "12"}, Conversion{Value(" +7"), 7, 7.0, true, " +7"},
        Conversion{Value("-3.5"), -3, -3.5, true, "-3.5"},
        Conversion{Value("2e3"), 2000, 2000.0, true, "2e3"},
        Conversion{Value("12px"), 12, 12.0, true, "12px"},
        Conversion{Value("99999999999"), std::numeric_limits<int>::max(), 99999999999.0, true, "99999999999"},
        Conversion{Value("abc"), 0, 0.0, true, "abc"}, Conversion{Value("0"), 0, 0.0, false, "0"},
        Conversion{Value("false"), 0, 0.0, false, "false"}, Conversion{Value("no"), 0, 0.0, false, "no"},
        Conversion{Value(""), 0, 0.0, false, ""},
        Conversion{Value(ValueVector{Value(1)}), 0, 0.0, false, ""}));

TEST(Value, ReportsItsKind)
{
    EXPECT_EQ(Value().getType(), Value::Type::NONE);
    EXPECT_TRUE(Value().isNull());
    EXPECT_EQ(Value(1).getType(), Value::Type::INTEGER);
    EXPECT_EQ(Value(1.f).getType(), Value::Type::FLOAT);
    EXPECT_EQ(Value(1.0).getType(), Value::Type::DOUBLE);
    EXPECT_EQ(Value("a").getType(), Value::Type::STRING);
    EXPECT_EQ(Value(ValueVector{}).getType(), Value::Type::VECTOR);
    EXPECT_EQ(Value(ValueMap{}).getType(), Value::Type::MAP);
}

TEST(Value, CollectionsOfAnotherKindReadEmpty)
{
    // Asking for the wrong kind of collection gives an empty one, so callers can chain lookups
    // without testing the type first.
    EXPECT_TRUE(Value("frames").asValueMap().empty());
    EXPECT_TRUE(Value(ValueMap{{"a", Value(1)}}).asValueVector().empty());
    EXPECT_TRUE(Value().asValueMap().empty());
}

TEST(Value, CopiesNestedCollectionsDeeply)
{
    ValueMap frame{{"rotated", Value(true)}, {"frame", Value("{{0,0},{8,8}}")}};
    // Declared outside the block so that it outlives the original. The checks below would fail if
    // the copy still pointed into it.
    Value copy;
    {
        Value original(ValueMap{{"frames", Value(ValueMap{{"a.png", Value(frame)}})}});
        copy = original;
        EXPECT_EQ(copy, original);
    }
    const Value& a = copy.asValueMap().at("frames").asValueMap().at("a.png");
    EXPECT_EQ(a.asValueMap().at("frame").asString(), "{{0,0},{8,8}}");
    EXPECT_TRUE(a.asValueMap().at("rotated").asBool());
}

TEST(Value, AMovedFromValueIsNull)
{
    // Covers both move construction and move assignment. In the second, taken still holds the
    // vector and has to give it up for the map.
    Value list(ValueVector{Value(1)});
    Value taken(std::move(list));
    EXPECT_TRUE(list.isNull());
    EXPECT_EQ(list, Value());
    Value map(ValueMap{{"a", Value(1)}});
    taken = std::move(map);
    EXPECT_TRUE(map.isNull());
    EXPECT_EQ(taken.asValueMap().size(), 1u);
}

TEST(Value, EqualityComparesKindAndContent)
{
    EXPECT_EQ(Value(1), Value(1));
    // The same number in another kind is not equal, so an integer 1 differs from a double 1.0 and
    // from the text "1".
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value("1"), Value(1));
    EXPECT_EQ(Value(ValueVector{Value("a"), Value(2)}), Value(ValueVector{Value("a"), Value(2)}));
    EXPECT_NE(Value(ValueVector{Value("a")}), Value(ValueVector{Value("b")}));
    EXPECT_EQ(Value(), Value());
}

}  // namespace
