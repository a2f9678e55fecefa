/*
 * Checks that split adds the pieces of a text between delimiters to the caller's container, be it
 * a vector, a list or a set.
 */
#include <gtest/gtest.h>

#include <list>
#include <set>
#include <string>
#include <vector>

#include "ml/Split.h"

namespace
{

using Pieces = std::vector<std::string>;

TEST(Split, PiecesBetweenDelimiters)
{
    // A delimiter at the very end closes the last piece without opening another: "a,b," has two
    // pieces, "a,b,," has three and "," has one, which is empty. Empty text has none.
    const std::pair<const char*, Pieces> cases[] = {
        {"", {}},          {"a", {"a"}},         {"a,b", {"a", "b"}}, {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}}, {"a,b,", {"a", "b"}}, {",", {""}},         {"a,b,,", {"a", "b", ""}},
    };
    for (const auto& [text, expected] : cases)
    {
        Pieces out;
        split(out, text, ',');
        EXPECT_EQ(out, expected) << text;
    }
}

TEST(Split, TextWithoutTheDelimiterIsOnePiece)
{
    for (char delimiter : {',', '/', ':', ' '})
    {
        std::list<std::string> out;
        split(out, "a", delimiter);
        EXPECT_EQ(out, std::list<std::string>({"a"})) << delimiter;
    }
}

TEST(Split, AppendsToWhatIsThere)
{
    Pieces vector{"x"};
    split(vector, "a/b", '/');
    EXPECT_EQ(vector, Pieces({"x", "a", "b"}));

    // A set keeps one copy of each piece, so just "a" and "c" are new here.
    std::set<std::string> set{"b"};
    split(set, "a,b,a,c", ',');
    EXPECT_EQ(set, std::set<std::string>({"a", "b", "c"}));
}

}  // namespace
