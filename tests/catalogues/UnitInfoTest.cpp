/*
 * Checks how a unit file becomes an mlUnitInfo::Info and how unit types and layers turn into text
 * and back. A unit is asked for by its path below ini/units without the extension; its file is
 * read once, attributes it does not have are taken from its template chain, and the result is kept
 * under that name. Each test therefore writes its files before it first asks for the unit. The
 * last test needs no files and so does without the fixture.
 */
#include <string>

#include "game/mlUnitInfo.h"
#include "game/unit/UnitLayer.h"
#include "game/unit/UnitType.h"
#include "tests/catalogues/CatalogueTest.h"

namespace td::test
{
namespace
{

using UnitInfoTest = CatalogueTest;

TEST_F(UnitInfoTest, ReadsTheUnitElementAndItsPositiveEffects)
{
    write("ini/units/tank.xml",
          R"(<unit unitlayer="earth" unittype="creep" radius="12" health="260" velocity="25">
        <effects><positive damage="3" armor="4"/></effects></unit>)");

    const mlUnitInfo::Info& tank = mlUnitInfo::shared().info("tank");
    EXPECT_EQ(tank.layer, kUnitLayerEarth);
    EXPECT_EQ(tank.type, UnitType::creep);
    EXPECT_FLOAT_EQ(tank.radius, 12);
    EXPECT_FLOAT_EQ(tank.health, 260);
    EXPECT_FLOAT_EQ(tank.velocity, 25);
    EXPECT_FLOAT_EQ(tank.damage, 3);
    EXPECT_FLOAT_EQ(tank.armor, 4);
}

TEST_F(UnitInfoTest, LayerAndTypeTexts)
{
    struct Case
    {
        const char* attributes;
        unsigned layer;
        UnitType type;
    };
    // An unknown or empty type reads as other, but an absent one as creep. The layer makes no such
    // difference: unknown, empty and absent all give earth.
    const Case cases[] = {
        {R"(unitlayer="sky" unittype="hero")", kUnitLayerSky, UnitType::hero},
        {R"(unitlayer="sea" unittype="tower")", kUnitLayerSea, UnitType::tower},
        {R"(unitlayer="any" unittype="airbomb")", kUnitLayerAny, UnitType::airbomb},
        {R"(unitlayer="moon" unittype="ghost")", kUnitLayerEarth, UnitType::other},
        {R"(unitlayer="" unittype="")", kUnitLayerEarth, UnitType::other},
        {"", kUnitLayerEarth, UnitType::creep},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        // Each row gets a unit name of its own, because a unit once read is kept and a shared name
        // would answer with the first row's values.
        std::string name = "unit" + std::to_string(n++);
        write("ini/units/" + name + ".xml", std::string("<unit ") + c.attributes + "/>");
        const mlUnitInfo::Info& info = mlUnitInfo::shared().info(name);
        EXPECT_EQ(info.layer, c.layer) << c.attributes;
        EXPECT_EQ(info.type, c.type) << c.attributes;
    }
}

TEST_F(UnitInfoTest, TemplatesChainAndTheNearerOneWins)
{
    // A template is given by its full path, unlike the short name passed to info().
    write("ini/units/creep.xml", R"(<unit template="ini/units/templates/walker.xml" health="50"/>)");
    write("ini/units/templates/walker.xml",
          R"(<unit template="ini/units/templates/base.xml" health="10" velocity="30"/>)");
    write("ini/units/templates/base.xml",
          R"(<unit health="1" velocity="1" radius="7" unitlayer="sky" unittype="desant"/>)");

    const mlUnitInfo::Info& creep = mlUnitInfo::shared().info("creep");
    // The unit's own health of 50 beats 10 and 1. The velocity of 30 comes from the nearer
    // template, and the radius, layer and type are found only at the end of the chain.
    EXPECT_FLOAT_EQ(creep.health, 50);
    EXPECT_FLOAT_EQ(creep.velocity, 30);
    EXPECT_FLOAT_EQ(creep.radius, 7);
    EXPECT_EQ(creep.layer, kUnitLayerSky);
    EXPECT_EQ(creep.type, UnitType::desant);
}

TEST_F(UnitInfoTest, ATemplateChainThatComesBackStops)
{
    // The chain runs loop, a, b and then a again. Reading has to stop at the second visit, or it
    // would never end.
    write("ini/units/loop.xml", R"(<unit template="ini/units/a.xml" health="5"/>)");
    write("ini/units/a.xml", R"(<unit template="ini/units/b.xml" velocity="3"/>)");
    write("ini/units/b.xml", R"(<unit template="ini/units/a.xml" radius="2"/>)");
    LogCapture log;

    const mlUnitInfo::Info& loop = mlUnitInfo::shared().info("loop");
    // What was gathered before the chain came back is kept: one value from each of the three
    // files.
    EXPECT_FLOAT_EQ(loop.health, 5);
    EXPECT_FLOAT_EQ(loop.velocity, 3);
    EXPECT_FLOAT_EQ(loop.radius, 2);
    // The message names the file of the unit that was asked for, although the reference that
    // closes the circle stands in b.xml.
    EXPECT_TRUE(
        log.contains("ini/units/loop.xml: template: the template chain comes back to [ini/units/a.xml]"));
}

TEST_F(UnitInfoTest, AMissingFileGivesZerosAndDoesNotExist)
{
    LogCapture log;

    // info() always gives a usable object: without a file its fields are zero.
    const mlUnitInfo::Info& ghost = mlUnitInfo::shared().info("ghost");
    EXPECT_EQ(ghost.layer, 0u);
    EXPECT_EQ(ghost.health, 0);
    EXPECT_TRUE(log.contains("cannot load xmlfile by path [ini/units/ghost.xml]"));
    // The zeros handed out above do not make the unit exist, so code that must tell the two apart
    // has to ask here.
    EXPECT_FALSE(mlUnitInfo::shared().isUnitExist("ghost"));
    EXPECT_FALSE(mlUnitInfo::shared().isUnitExist("other_ghost"));
    EXPECT_EQ(log.count("cannot load xmlfile"), 1u) << "existence is checked without reading";
}

TEST_F(UnitInfoTest, UnitsAreReadOnceAndKept)
{
    write("ini/units/hero/hero1.xml", R"(<unit unittype="hero" health="300"/>)");

    // The content is already kept from here on: the file is rewritten before info() is first
    // called, and yet the health stays 300. The name may contain a directory.
    EXPECT_TRUE(mlUnitInfo::shared().isUnitExist("hero/hero1"));
    write("ini/units/hero/hero1.xml", R"(<unit unittype="hero" health="1"/>)");
    EXPECT_FLOAT_EQ(mlUnitInfo::shared().info("hero/hero1").health, 300);
    EXPECT_EQ(mlUnitInfo::shared().info("hero/hero1").type, UnitType::hero);
}

TEST_F(UnitInfoTest, MalformedNumbersAreLoggedAndReadAsZero)
{
    // The velocity is written as a range, which is a valid form and not one of the malformed
    // numbers.
    write("ini/units/odd.xml",
          R"(<unit health="lots" velocity="10..20"><effects><positive armor="x"/></effects></unit>)");
    LogCapture log;

    const mlUnitInfo::Info& odd = mlUnitInfo::shared().info("odd");
    EXPECT_EQ(odd.health, 0);
    EXPECT_EQ(odd.armor, 0);
    // Only the bounds can be relied on: 10 is included and 20 is not.
    EXPECT_GE(odd.velocity, 10);
    EXPECT_LT(odd.velocity, 20);
    EXPECT_TRUE(log.contains("ini/units/odd.xml: unit: health [lots] is not a number; using 0.00"));
    EXPECT_TRUE(log.contains("ini/units/odd.xml: effects/positive: armor [x] is not a number; using 0.00"));
}

TEST(UnitTexts, TextFormsOfTypesAndLayers)
{
    struct TypeCase
    {
        UnitType type;
        const char* text;
    };
    // These texts work in both directions, so each row is checked both ways.
    const TypeCase types[] = {
        {UnitType::creep, "creep"},
        {UnitType::tower, "tower"},
        {UnitType::desant, "desant"},
        {UnitType::hero, "hero"},
        {UnitType::unstoppable, "unstoppable"},
        {UnitType::other, "other"},
    };
    for (const TypeCase& c : types)
    {
        EXPECT_EQ(unitTypeToStr(c.type), c.text);
        EXPECT_EQ(strToUnitType(c.text), c.type);
    }
    // airbomb works in one direction only: it is read from text but has no text of its own, so it
    // cannot be written out and read back.
    EXPECT_EQ(unitTypeToStr(UnitType::airbomb), "");
    EXPECT_EQ(strToUnitType("airbomb"), UnitType::airbomb);

    EXPECT_EQ(unitLayerToStr(kUnitLayerSky), "sky");
    EXPECT_EQ(unitLayerToStr(kUnitLayerAny), "any");
    // A value without a text gives an empty string.
    EXPECT_EQ(unitLayerToStr(3), "");
    EXPECT_EQ(strToUnitLayer("sea"), kUnitLayerSea);
    // Case matters: Sky is not sky and falls back to earth, like any unknown text.
    EXPECT_EQ(strToUnitLayer("Sky"), kUnitLayerEarth);
}

}  // namespace
}  // namespace td::test
