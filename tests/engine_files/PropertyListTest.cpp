/*
 * Checks that XML property lists become Value maps and vectors, that written ones read back equal,
 * and that malformed text gives an empty result and one log line. Most texts are a short body
 * wrapped by plist(), then either saved below the scratch root and loaded through files(), or
 * handed over directly as bytes. Value equality covers the kind as well as the content, so these
 * comparisons also pin down which type each element turns into.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/files/FileUtils.h"
#include "engine/files/PropertyList.h"
#include "tests/engine_files/FileUtilsTest.h"
#include "tests/support/TestSupport.h"

using engine::FileUtils;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace
{

using PropertyLists = td::test::FileUtilsTest;

// An empty body leaves a plist element with nothing but line breaks in it, which the NoValue case
// uses.
std::string plist(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// Beside ordinary frames, the sheet holds the awkward forms: an escaped key, an integer with
// spaces around it, data split over lines, a string of blanks and a self-closing string.
const char* kSheet = R"(<dict>
    <key>frames</key>
    <dict>
        <key>tower_1.png</key>
        <dict>
            <key>frame</key>
            <string>{{2,4},{30,40}}</string>
            <key>offset</key>
            <string>{0,-1}</string>
            <key>rotated</key>
            <true/>
            <key>sourceSize</key>
            <string>{32,42}</string>
        </dict>
        <key>creep &amp; co.png</key>
        <dict>
            <key>frame</key>
            <string>{{34,4},{16,16}}</string>
            <key>rotated</key>
            <false/>
        </dict>
    </dict>
    <key>metadata</key>
    <dict>
        <key>format</key>
        <integer> 2 </integer>
        <key>scale</key>
        <real>0.5</real>
        <key>size</key>
        <string>{128,64}</string>
        <key>textureFileName</key>
        <string>game.png</string>
        <key>created</key>
        <date>2014-05-01T10:00:00Z</date>
        <key>smartupdate</key>
        <data>
            AAEC
            /w==
        </data>
        <key>blank</key>
        <string>  </string>
        <key>empty</key>
        <string/>
        <key>aliases</key>
        <array>
            <string>a</string>
            <integer>-7</integer>
        </array>
    </dict>
</dict>)";

TEST_F(PropertyLists, ReadsASpriteSheet)
{
    root.write("images/game.plist", plist(kSheet));
    ValueMap sheet = files()->getValueMapFromFile("images/game.plist");

    // Indexing adds a null Value when the key is missing, and that reads as an empty map. The size
    // check then ends the test before at() can throw.
    const ValueMap& frames = sheet["frames"].asValueMap();
    ASSERT_EQ(frames.size(), 2u);
    const ValueMap& tower = frames.at("tower_1.png").asValueMap();
    EXPECT_EQ(tower.at("frame").getType(), Value::Type::STRING);
    EXPECT_EQ(tower.at("frame").asString(), "{{2,4},{30,40}}");
    EXPECT_EQ(tower.at("offset").asString(), "{0,-1}");
    EXPECT_EQ(tower.at("rotated"), Value(true));
    // The key is written with &amp; in the file and must be found under the plain character.
    EXPECT_EQ(frames.at("creep & co.png").asValueMap().at("rotated"), Value(false));

    const ValueMap& meta = sheet["metadata"].asValueMap();
    // Spaces around a number are dropped, so " 2 " becomes the integer 2.
    EXPECT_EQ(meta.at("format"), Value(2));
    EXPECT_EQ(meta.at("scale"), Value(0.5));
    EXPECT_EQ(meta.at("textureFileName").asString(), "game.png");
    // Dates stay text, and data is not decoded: the two lines are joined without their whitespace,
    // "AAEC" and "/w==" giving "AAEC/w==".
    EXPECT_EQ(meta.at("created"), Value("2014-05-01T10:00:00Z"));
    EXPECT_EQ(meta.at("smartupdate"), Value("AAEC/w=="));
    // In strings whitespace counts, unlike in numbers and data. The self-closing string gives ""
    // and not a null Value.
    EXPECT_EQ(meta.at("blank"), Value("  "));
    EXPECT_EQ(meta.at("empty"), Value(""));
    EXPECT_EQ(meta.at("aliases"), Value(ValueVector{Value("a"), Value(-7)}));
}

TEST_F(PropertyLists, ReadsFromBytes)
{
    std::string text = plist("<dict><key>n</key><integer>3</integer></dict>");
    // The vector holds just the characters of the text, with no terminating zero, so the parser
    // has to go by the size.
    ValueMap map = files()->getValueMapFromData(std::vector<uint8_t>(text.begin(), text.end()));
    EXPECT_EQ(map, (ValueMap{{"n", Value(3)}}));
}

TEST_F(PropertyLists, ReadsATopLevelArray)
{
    // Elements keep their order, <dict/> gives an empty map and not a null Value, and -1e3 is read
    // with its exponent as -1000.
    root.write("ini/list.plist", plist("<array><string>x</string><dict/><real>-1e3</real></array>"));
    ValueVector list = files()->getValueVectorFromFile("ini/list.plist");
    EXPECT_EQ(list, (ValueVector{Value("x"), Value(ValueMap{}), Value(-1000.0)}));
}

TEST_F(PropertyLists, IntegersBeyondTheIntRangeAreKeptAsReals)
{
    // 4294967296 is 2 to the power of 32, too large for a 32-bit int. It comes back as a double,
    // which holds it exactly, so neither wrapping nor clamping takes place.
    std::string text = plist("<dict><key>big</key><integer>4294967296</integer></dict>");
    ValueMap map = engine::PropertyList::parseMap(text.data(), text.size(), "t");
    EXPECT_EQ(map["big"], Value(4294967296.0));
}

// Opens all arrays before closing them, so a depth of 2 gives <array><array></array></array>.
std::string nestedArrays(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<array>";
    for (int i = 0; i < depth; ++i)
        text += "</array>";
    return text;
}

// The name becomes part of the test name, so it must be unique and made of letters and digits. The
// text is the whole file, and the problem is a part of the expected log line.
struct Malformed
{
    const char* name;
    std::string text;
    const char* problem;
};

class MalformedPropertyList : public PropertyLists, public ::testing::WithParamInterface<Malformed>
{
};

TEST_P(MalformedPropertyList, GivesAnEmptyMapAndNamesFileAndProblem)
{
    // The file is loaded by its short name, but the message must contain the full path returned
    // here.
    std::string path = root.write("bad.plist", GetParam().text);
    td::test::LogCapture log;
    EXPECT_TRUE(files()->getValueMapFromFile("bad.plist").empty());
    // Must be an ASSERT: the next lines read the first log line, which has to exist.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("[" + path + "]"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(GetParam().problem), std::string::npos) << log.lines()[0];
}

// The places in the messages are the keys and array positions leading to the value. In BadReal the
// wrong element is the second of the array under l, and positions count from 0, hence l/1.
// ArrayAtTop is well formed and is refused only because a map was asked for. TooDeep has 300
// levels against the limit of 256.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedPropertyList,
    ::testing::Values(
        Malformed{"Empty", "", "No document element"},
        Malformed{"Truncated", "<plist><dict><key>a</key>", "at offset"},
        Malformed{"NotAPlist", "<dict><key>a</key><true/></dict>",
                  "root element is <dict>, expected <plist>"},
        Malformed{"NoValue", plist(""), "<plist> holds no value"},
        Malformed{"KeyWithoutValue", plist("<dict><key>a</key></dict>"), "key [a] has no value"},
        Malformed{"TwoKeys", plist("<dict><key>a</key><key>b</key><true/></dict>"), "key [a] has no value"},
        Malformed{"ValueWithoutKey", plist("<dict><string>a</string></dict>"),
                  "<string> where a <key> was expected"},
        Malformed{"BadInteger",
                  plist("<dict><key>frames</key><dict><key>a.png</key><dict><key>w</key>"
                        "<integer>12px</integer></dict></dict></dict>"),
                  "integer [12px] is not a whole number (at frames/a.png/w)"},
        Malformed{"BadReal", plist("<dict><key>l</key><array><real>1</real><real>x</real></array></dict>"),
                  "real [x] is not a number (at l/1)"},
        Malformed{"UnknownElement", plist("<dict><key>a</key><float>1</float></dict>"),
                  "unknown element <float> (at a)"},
        Malformed{"ArrayAtTop", plist("<array/>"), "does not hold a <dict> at the top"},
        Malformed{"TooDeep", plist(nestedArrays(300)), "nesting deeper than 256 levels"}),
    [](const ::testing::TestParamInfo<Malformed>& info) { return std::string(info.param.name); });

TEST_F(PropertyLists, AMissingFileGivesAnEmptyResultAndALogLine)
{
    td::test::LogCapture log;
    EXPECT_TRUE(files()->getValueMapFromFile("images/none.plist").empty());
    EXPECT_TRUE(files()->getValueVectorFromFile("images/none.plist").empty());
    // Both readers log, so the line appears twice. It shows the name as it was asked for, since
    // there is no full path to give.
    EXPECT_EQ(log.count("property list not found [images/none.plist]"), 2u);
}

TEST_F(PropertyLists, WrittenMapsReadBackUnchanged)
{
    // Each entry can be lost in its own way: 0.1 and 1e300 by too few digits, the markup by
    // missing escapes, the blanks and the line break by trimming, and the empty collections by
    // being read as null.
    ValueMap map{
        {"frames", Value(ValueMap{{"a.png", Value(ValueMap{{"frame", Value("{{0,0},{8,8}}")},
                                                           {"rotated", Value(true)}})}})},
        {"count", Value(-12)},
        {"ratio", Value(0.1)},
        {"huge", Value(1e300)},
        {"flag", Value(false)},
        {"markup", Value("<a href=\"x\">&amp;</a>")},
        {"blank", Value("  ")},
        {"padded", Value(" a \n b ")},
        {"empty", Value("")},
        {"list", Value(ValueVector{Value(1), Value("two"), Value(ValueVector{}), Value(ValueMap{})})},
    };
    // The path is absolute, so reading back does not depend on the search paths.
    std::string path = root.path() + "out.plist";
    ASSERT_TRUE(files()->writeValueMapToFile(map, path));
    EXPECT_EQ(files()->getValueMapFromFile(path), map);
}

TEST_F(PropertyLists, WrittenVectorsReadBackUnchanged)
{
    // The top level is an array here, with a map inside, so the nested kind has to survive too.
    ValueVector list{Value("a"), Value(ValueMap{{"k", Value(2.5)}})};
    std::string path = root.path() + "out.plist";
    ASSERT_TRUE(files()->writeValueVectorToFile(list, path));
    EXPECT_EQ(files()->getValueVectorFromFile(path), list);
}

TEST_F(PropertyLists, WritesTheXmlForm)
{
    // Compares text and not a read-back value: a float would return as a double and so be unequal.
    // For the null Value only the key is checked, which leaves open how the value is written.
    std::string text = engine::PropertyList::write(Value(ValueMap{{"a", Value(1.5f)}, {"b", Value()}}));
    EXPECT_NE(text.find("<plist version=\"1.0\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<key>a</key>"), std::string::npos) << text;
    EXPECT_NE(text.find("<real>1.5</real>"), std::string::npos) << text;
    EXPECT_NE(text.find("<key>b</key>"), std::string::npos) << text;
}

}  // namespace
