/*
 * Checks a map of strings that can be written as one text of name:value pairs separated by commas
 * and read back again. A comma inside a value is written as the byte \x01, so that splitting at
 * commas does not cut the value. The parse cases compare whole maps, and the other tests cover
 * merging, writing, macro expansion, defaults and logging.
 */
#include "ml/ParamCollection.h"

#include <gtest/gtest.h>

#include "ml/loadxml/Macros.h"
#include "tests/support/TestSupport.h"

namespace
{

struct ParseCase
{
    const char* text;
    std::map<std::string, std::string> expected;
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << "[";
    // The \x01 byte cannot be seen in test output, so it is spelled out.
    for (const char* p = c.text; *p; ++p)
        *os << (*p == '\x01' ? std::string("\\x01") : std::string(1, *p));
    *os << "]";
}


class ParamCollectionParse : public ::testing::TestWithParam<ParseCase>
{
};

}  // namespace

TEST_P(ParamCollectionParse, StoresThePairs)
{
    ParamCollection params(GetParam().text);
    const std::map<std::string, std::string>& stored = params;
    EXPECT_EQ(stored, GetParam().expected);
}

// Only the first colon splits, so b:x:y stores x:y under b. Empty pieces and pieces without a name
// are skipped, and a repeated name keeps its last value. The list literal is split after \x01
// because the escape would otherwise take in the digit that follows.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParamCollectionParse,
    ::testing::Values(ParseCase{"a:1,b:x:y,c", {{"a", "1"}, {"b", "x:y"}, {"c", ""}}},
                      ParseCase{"a,,b:1", {{"a", ""}, {"b", "1"}}},
                      ParseCase{"", {}},
                      ParseCase{",", {}},
                      ParseCase{":orphan,k:", {{"k", ""}}},
                      ParseCase{"list:1\x01" "2\x01" "3", {{"list", "1,2,3"}}},
                      ParseCase{"a:1,a:2", {{"a", "2"}}},
                      ParseCase{"key with space:v", {{"key with space", "v"}}}));

TEST(ParamCollection, ParseIsAdditiveAndReplacesNamedKeys)
{
    ParamCollection params("a:1,b:2");
    params.parse("b:3,c");
    EXPECT_EQ(params.get("a"), "1");
    EXPECT_EQ(params.get("b"), "3");
    EXPECT_TRUE(params.isExist("c"));
    EXPECT_EQ(params.size(), 3u);
}

TEST(ParamCollection, StringEscapesCommasAndRoundTrips)
{
    ParamCollection params;
    params["b"] = "x,y";
    params["a"] = "1";
    params["c"] = "";
    params["d"] = "p:q";
    // Pairs come out in name order. An empty value is written without a colon, and a colon in a
    // value needs no escape since only the first one splits.
    EXPECT_EQ(params.string(), "a:1,b:x\x01y,c,d:p:q");
    EXPECT_EQ(ParamCollection(params.string()), params);
    EXPECT_EQ(ParamCollection().string(), "");
}

TEST(ParamCollection, SetExpandsMacrosAndReplacesOnlyWhenAsked)
{
    xmlLoader::macros::Temporal macros{{"speed", "12"}};
    ParamCollection params;
    params.set("v", "##speed##");
    EXPECT_EQ(params.get("v"), "12");
    // With false as the last argument an existing value is kept; the call above shows that a
    // missing name is still stored.
    params.set("v", "1", false);
    EXPECT_EQ(params.get("v"), "12");
    params.set("v", "1", true);
    EXPECT_EQ(params.get("v"), "1");
    params.parse("w:##speed##x");
    EXPECT_EQ(params.get("w"), "12x");
}

TEST(ParamCollection, GetWithATemporaryDefaultIsSafe)
{
    ParamCollection params("a:1");
    // The default string is gone at the end of this statement, so the result is copied into a
    // string before it is checked.
    const std::string missing = params.get("zz", std::string("fallback") + "!");
    EXPECT_EQ(missing, "fallback!");
    EXPECT_EQ(params.get("zz"), "");
    EXPECT_EQ(params.get("a", "unused"), "1");
}

TEST(ParamCollection, TologWritesEveryPairBetweenBeginAndEnd)
{
    td::test::LogCapture log;
    ParamCollection("b:2,a").tolog();
    // Lines follow name order, not the order in the text, and a name without a value shows empty
    // brackets.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"ParamCollection::tolog begin:", "a=[]", "b=[2]",
                                                     "ParamCollection::tolog end:"}));
}
