/*
 * Checks that JSON text becomes a rapidjson document and is written back without whitespace, and
 * that broken text still returns a document, whose HasParseError has to be asked before members
 * are read.
 */
#include <gtest/gtest.h>

#include "ml/JsonConversions.h"

namespace
{

TEST(JsonConversions, ParsesAndWritesCompactly)
{
    rapidjson::Document document = strTo<rapidjson::Document>("{ \"a\" : [1, 2.5, \"x\"],\n \"b\": true }");
    ASSERT_FALSE(document.HasParseError());
    EXPECT_EQ(document["a"][0].GetInt(), 1);
    EXPECT_EQ(toStr(document), "{\"a\":[1,2.5,\"x\"],\"b\":true}");
}

TEST(JsonConversions, BrokenTextKeepsTheParseError)
{
    rapidjson::Document document = strTo<rapidjson::Document>("{\"a\": ");
    EXPECT_TRUE(document.HasParseError());
}

}  // namespace
