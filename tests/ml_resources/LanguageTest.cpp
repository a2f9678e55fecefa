/*
 * Exercises the text lookup: how the starting language is chosen, how ids are replaced by texts,
 * and what happens when packs or the language file are missing. The tests write a lang.xml and
 * small plist packs, fix the device language through a replaceable source, and then build the
 * shared instance, which loads everything at that moment. Files and device language therefore have
 * to be in place before the first call of shared(). The last test checks the shipped packs instead
 * of generated ones.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/base/Value.h"
#include "engine/files/FileUtils.h"
#include "ml/Language.h"
#include "tests/ml_resources/ResourceTest.h"

namespace
{

std::string plist(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" + body +
           "</dict></plist>";
}

// The text goes into the XML unescaped, so it must not contain characters such as & or <.
std::string entry(const std::string& id, const std::string& text)
{
    return "<key>" + id + "</key><string>" + text + "</string>";
}

// The packs differ on purpose: only English has the integer `count`, and only Russian carries font
// attributes.
class LanguageTest : public td::test::ResourceTest
{
protected:
    // lang.xml with an English and a Russian pack; `languagesAttributes` goes on <languages>.
    void writeLanguages(const std::string& languagesAttributes)
    {
        // In an item, the attribute name is the language id and its value the path of the pack;
        // the font settings are further attributes of the same item.
        write("lang/lang.xml", "<lang><languages " + languagesAttributes +
                                   "><item en=\"lang/en.plist\"/>"
                                   "<item ru=\"lang/ru.plist\" onlysystemfont=\"yes\" systemfont=\"Arial\"/>"
                                   "</languages></lang>");
        write("lang/en.plist", plist(entry("title", "Play") + "<key>count</key><integer>3</integer>"));
        write("lang/ru.plist", plist(entry("title", "Играть")));
    }
    Language& languageOnDevice(DeviceLanguage device)
    {
        // Must come before shared(), because the instance asks for the device language while it is
        // being built.
        Language::setDeviceLanguageSource([device] { return device; });
        return Language::shared();
    }
};

TEST_F(LanguageTest, TextsAndMarkedIds)
{
    writeLanguages("default=\"en\"");
    Language& language = languageOnDevice(DeviceLanguage::English);
    // A whole string that is an id is replaced, and so is each id between a pair of # marks. An
    // unknown id loses only its marks: "x#y#z" gives "xyz". A # without a partner stays: in
    // "#title#x#" the first two marks form a pair, giving "Playx#". Ids are case-sensitive, so
    // "Title" is returned as written.
    const std::pair<std::string, std::string> cases[] = {
        {"title", "Play"},  {"#title#!", "Play!"},  {"x#y#z", "xyz"},        {"#title# #title#", "Play Play"},
        {"##", ""},         {"a#title", "a#title"}, {"#title#x#", "Playx#"}, {"", ""},
        {"Title", "Title"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(language.string(text), expected) << text;
}

TEST_F(LanguageTest, ChoiceOfLanguage)
{
    struct Case
    {
        const char* attributes;
        DeviceLanguage device;
        const char* expected;
    };
    // A non-empty `forced` wins, then the device language, then `default`. French maps to no pack
    // id, so `default` decides. German maps to "de", for which there is no pack, and that leads to
    // English even though `default` is "ru".
    const Case cases[] = {
        {"default=\"en\" forced=\"ru\"", DeviceLanguage::English, "ru"},
        {"default=\"en\" forced=\"\"", DeviceLanguage::Russian, "ru"},
        {"default=\"en\"", DeviceLanguage::French, "en"},
        {"default=\"ru\"", DeviceLanguage::French, "ru"},
        {"default=\"ru\"", DeviceLanguage::English, "en"},
        // Mapped, but no pack of that id: English.
        {"default=\"ru\"", DeviceLanguage::German, "en"},
    };
    for (const Case& c : cases)
    {
        // The language is chosen when the instance is built, so each case needs a new one.
        Singlton<Language>::reset();
        writeLanguages(c.attributes);
        EXPECT_EQ(languageOnDevice(c.device).current(), c.expected) << c.attributes;
    }
}

TEST_F(LanguageTest, PackReadsItsFontsAndTextsOfAnyKind)
{
    writeLanguages("default=\"en\"");
    Language& language = languageOnDevice(DeviceLanguage::English);
    EXPECT_FALSE(language.useOnlySystemFont());
    EXPECT_EQ(language.getUsingSystemFontDefault(), "");
    // The pack stores this value as an integer; it still comes out as text.
    EXPECT_EQ(language.string("count"), "3");
    // Switching replaces the font settings together with the texts.
    language.set("ru");
    EXPECT_TRUE(language.useOnlySystemFont());
    EXPECT_EQ(language.getUsingSystemFontDefault(), "Arial");
    EXPECT_EQ(language.string("#title#!"), "Играть!");
}

TEST_F(LanguageTest, UnknownLanguageFallsBackToEnglish)
{
    writeLanguages("default=\"en\"");
    // Starts in Russian, so ending in English can only come from the fallback.
    Language& language = languageOnDevice(DeviceLanguage::Russian);
    td::test::LogCapture log;
    language.set("fr");
    EXPECT_EQ(language.current(), "en");
    EXPECT_EQ(language.string("title"), "Play");
    EXPECT_TRUE(log.contains("no language pack [fr]; using [en]"));
}

// Falling back to "en" when there is no "en" either must end, and leave the texts as written.
TEST_F(LanguageTest, WithoutAnEnglishPackTextsStayAsWritten)
{
    write("lang/lang.xml", "<lang><languages default=\"ru\"><item ru=\"lang/ru.plist\"/></languages></lang>");
    write("lang/ru.plist", plist(entry("title", "Играть")));
    Language& language = languageOnDevice(DeviceLanguage::Russian);
    td::test::LogCapture log;
    language.set("fr");
    // The current id becomes "en" although no such pack exists, and lookups then return the ids
    // themselves. Marks are still removed: "#title#!" becomes "title!".
    EXPECT_EQ(language.current(), "en");
    EXPECT_EQ(language.string("title"), "title");
    EXPECT_EQ(language.string("#title#!"), "title!");
    EXPECT_FALSE(language.useOnlySystemFont());
    EXPECT_TRUE(log.contains("no language pack [fr] and no [en]; texts are shown as written"));
    // The failed switch must not spoil the instance: a pack that exists can still be chosen.
    language.set("ru");
    EXPECT_EQ(language.string("title"), "Играть");
}

TEST_F(LanguageTest, MissingLanguageFileIsLoggedWithItsFullPath)
{
    // Capturing starts before the instance is built, since the warning is written during loading.
    // No lang.xml exists in this test.
    td::test::LogCapture log;
    Language& language = languageOnDevice(DeviceLanguage::Russian);
    EXPECT_TRUE(log.contains("WARNING!!! Language wasnt loaded. Cannot open laguages path [" + root() +
                             "lang/lang.xml]"));
    EXPECT_TRUE(log.contains("texts are shown as written"));
    EXPECT_EQ(language.current(), "en");
    EXPECT_EQ(language.string("window_title"), "window_title");
}

TEST_F(LanguageTest, MalformedLanguageFileIsLoggedToo)
{
    // The elements are never closed, so the file exists but does not parse; the outcome matches
    // that of a missing file.
    write("lang/lang.xml", "<lang><languages default=\"en\">");
    td::test::LogCapture log;
    EXPECT_EQ(languageOnDevice(DeviceLanguage::English).current(), "en");
    EXPECT_TRUE(log.contains("WARNING!!! Language wasnt loaded"));
}

TEST(DeviceLanguage, FromLocale)
{
    // Only the part before "_", "." or "@" counts, and its case does not matter: "PL_pl" is
    // Polish. "C", "POSIX" and an empty locale name no language and give Other.
    const std::pair<const char*, DeviceLanguage> cases[] = {
        {"ru_RU.UTF-8", DeviceLanguage::Russian}, {"en_US", DeviceLanguage::English},
        {"de", DeviceLanguage::German},           {"zh_CN.UTF-8", DeviceLanguage::Chinese},
        {"ko_KR", DeviceLanguage::Korean},        {"fr_FR@euro", DeviceLanguage::French},
        {"PL_pl", DeviceLanguage::Polish},        {"C", DeviceLanguage::Other},
        {"POSIX", DeviceLanguage::Other},         {"", DeviceLanguage::Other},
    };
    for (const auto& [locale, expected] : cases)
        EXPECT_EQ(Language::deviceLanguageFromLocale(locale), expected) << locale;
}

TEST(DeviceLanguage, PackIds)
{
    // Korean uses "kr" as its pack id, although its locale starts with "ko". An empty id means
    // that no pack belongs to the language, which leaves the choice to `default`.
    const std::pair<DeviceLanguage, const char*> cases[] = {
        {DeviceLanguage::English, "en"}, {DeviceLanguage::Chinese, "zh"}, {DeviceLanguage::German, "de"},
        {DeviceLanguage::Russian, "ru"}, {DeviceLanguage::Korean, "kr"},  {DeviceLanguage::Japanese, "ja"},
        {DeviceLanguage::Arabic, "ar"},  {DeviceLanguage::Polish, "pl"},  {DeviceLanguage::French, ""},
        {DeviceLanguage::Other, ""},
    };
    for (const auto& [language, id] : cases)
        EXPECT_EQ(Language::idForDeviceLanguage(language), id) << id;
}

TEST_F(LanguageTest, ShippedPacksHoldTheSameIds)
{
    auto* files = engine::FileUtils::getInstance();
    // Set before the instance is built, so that it loads the shipped packs.
    files->setDefaultResourceRootPath(TD_RESOURCES);
    Language& language = languageOnDevice(DeviceLanguage::English);
    EXPECT_EQ(language.string("window_title"), "Tower Defence");
    EXPECT_EQ(language.string("quit_question"), "Do you really want to quit?");

    std::set<std::string> english, russian;
    for (const auto& [id, text] : files->getValueMapFromFile("lang/en.plist"))
        english.insert(id);
    for (const auto& [id, text] : files->getValueMapFromFile("lang/ru.plist"))
        russian.insert(id);
    // Compares in both directions: an id present in only one pack would be shown as a bare id in
    // the other language.
    EXPECT_EQ(english, russian);
    // The comparison above would still pass if both packs lacked an id, so the expected ones are
    // listed too.
    for (const char* id : {"play",       "settings", "sound",
                           "music",      "quit",     "yes",
                           "no",         "close",    "loading",
                           "back",       "language", "level",
                           "levels",     "hero",     "heroes",
                           "laboratory", "shop",     "gold",
                           "lives",      "wave",     "victory",
                           "defeat",     "pause",    "resume",
                           "restart",    "menu",     "leaderboard_score"})
        EXPECT_EQ(english.count(id), 1u) << id;

    language.set("ru");
    EXPECT_EQ(language.string("window_title"), "Оборона башен");
}

}  // namespace
