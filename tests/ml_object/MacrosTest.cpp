/*
 * Checks how macro references are expanded: a name between two ## marks is replaced by its value,
 * and references inside that value are expanded in turn. The definitions live in one table reached
 * through free functions, so the fixture refills it before a test and empties it afterwards. The
 * parameterised cases cover the forms the text can take, and the single tests cover lookup,
 * redefinition, self-reference and scoped overrides.
 */
#include "ml/loadxml/Macros.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace macros = xmlLoader::macros;

namespace
{

class MacrosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        macros::clear();
        macros::set("a", "1");
        macros::set("b", "x##a##y");
        // Three levels deep: ##title## becomes ##b##!, then x##a##y!, then x1y!.
        macros::set("title", "##b##!");
    }
    void TearDown() override { macros::clear(); }
};

struct ExpansionCase
{
    const char* text;
    const char* expected;
};

void PrintTo(const ExpansionCase& c, std::ostream* os)
{
    *os << "[" << c.text << "]";
}


class MacrosExpansion : public MacrosTest, public ::testing::WithParamInterface<ExpansionCase>
{
};

}  // namespace

TEST_P(MacrosExpansion, ExpandsReferences)
{
    EXPECT_EQ(macros::parse(GetParam().text), GetParam().expected);
}

// Marks pair up from left to right, so in ##a##b## the first two enclose a and the third stays as
// text, giving 1b##. An unknown name is replaced by the name itself, which for the empty name in
// #### is nothing.
INSTANTIATE_TEST_SUITE_P(Texts, MacrosExpansion,
                         ::testing::Values(ExpansionCase{"plain", "plain"},              //
                                           ExpansionCase{"##a##", "1"},                  //
                                           ExpansionCase{"v=##a##;", "v=1;"},            //
                                           ExpansionCase{"##b##", "x1y"},                //
                                           ExpansionCase{"##title##", "x1y!"},           //
                                           ExpansionCase{"##a####a##", "11"},            //
                                           ExpansionCase{"##unknown##", "unknown"},      //
                                           ExpansionCase{"a##b", "a##b"},                //
                                           ExpansionCase{"##a##b##", "1b##"},            //
                                           ExpansionCase{"####", ""},                    //
                                           ExpansionCase{"", ""}));

TEST_F(MacrosTest, GetReturnsTheNameOfAnUnknownMacro)
{
    EXPECT_EQ(macros::get("a"), "1");
    EXPECT_EQ(macros::get("nothing"), "nothing");
    macros::erase("a");
    EXPECT_FALSE(macros::isExist("a"));
    // The stored value of b keeps its reference, so with a erased x##a##y falls back to the bare
    // name.
    EXPECT_EQ(macros::parse("##b##"), "xay");
    macros::clear();
    EXPECT_FALSE(macros::isExist("b"));
}

TEST_F(MacrosTest, ALaterDefinitionWins)
{
    macros::set("a", "2");
    EXPECT_EQ(macros::parse("##b##"), "x2y");
}

TEST_F(MacrosTest, SelfReferencesAreLoggedAndStop)
{
    macros::set("self", "<##self##>");
    macros::set("ping", "##pong##");
    macros::set("pong", "p##ping##");
    td::test::LogCapture log;
    EXPECT_EQ(macros::parse("##self##"), "<self>");
    // The value of pong leads back to ping; that inner reference yields only its name, so p is
    // followed by ping.
    EXPECT_EQ(macros::parse("##ping##"), "pping");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"macros: macro [self] refers to itself",
                                                     "macros: macro [ping] refers to itself"}));
}

TEST_F(MacrosTest, TemporalRestoresPreviousValuesAndErasesNewNames)
{
    {
        // The second entry for a wins inside the scope, yet the value put back must be the 1 from
        // before it, not the 9.
        macros::Temporal temporal({{"a", "9"}, {"fresh", "f"}, {"a", "10"}});
        EXPECT_EQ(macros::parse("##b##/##fresh##"), "x10y/f");
    }
    EXPECT_EQ(macros::get("a"), "1");
    EXPECT_FALSE(macros::isExist("fresh"));
    EXPECT_EQ(macros::parse("##b##"), "x1y");
}
