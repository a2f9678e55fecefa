// The committed sounds: every effect the game names and every file of the sound list exists as an MP3
// of a fitting length.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/audio/AudioDuration.h"
#include "tests/support/TestSupport.h"

namespace td::test
{
namespace
{

// Bare names: the test puts the folder in front and ".mp3" behind. Upper and lower case have to
// match the files, or they are not found on a case-sensitive file system.
const char* const kEffects[] = {
    "Building",
    "Clearing",
    "Click_2",
    "Click",
    "Shop_Open",
    "Shop_Close",
    "Buying",
    "Upgrade_01",
    "rouletteTick",
    "Tada",
    "game_pause_on",
    "game_pause_off",
    "game_tower_selling",
    "game_tower_upgrade_cancel",
    "game_money_add",
    "game_crystal_add",
    "game_win",
    "game_fail",
    "statistic_appearance",
    "appearance_text",
    "appearance_image",
    "game_start",
    "ackack_shoot",
    "ackack_bullet_hit",
    "flaregun_shoot",
    "flaregun_racket_hit",
    "flaregun_cocking",
    "flaregun_relax",
    "firegun_shoot",
    "tesla_shoot",
    "tesla_relax",
    "laser_shoot",
    "laser_charge",
    "laser_cocking",
    "laser_relax",
    "nitrogen_shoot",
    "howitzer_shoot",
    "game_fastmode_on",
    "game_fastmode_off",
    "game_select_tower",
    "garage_upgrade_yes",
    "garage_upgrade_cancel",
    "game_player_damage",
};

// An ID3v2 tag or an MPEG audio frame header at the start.
bool startsLikeMp3(const std::string& fullPath)
{
    // Binary mode keeps the bytes from being translated on platforms that treat text files
    // differently.
    std::ifstream in(fullPath, std::ios::binary);
    uint8_t head[3] = {};
    // Covers a file that is missing or cannot be opened as well as one shorter than three bytes.
    if (!in.read(reinterpret_cast<char*>(head), 3))
        return false;
    bool id3 = head[0] == 'I' && head[1] == 'D' && head[2] == '3';
    // A frame header starts with eleven set bits: all of the first byte and the top three of the
    // second. 0xff 0xfb passes, as 0xfb & 0xe0 is 0xe0; 0xff 0x5b gives 0x40 and fails.
    bool frameSync = head[0] == 0xff && (head[1] & 0xe0) == 0xe0;
    return id3 || frameSync;
}

void expectMp3(const std::string& relative, double shortest, double longest)
{
    std::string path = resourcePath(relative);
    // A fatal failure leaves only this helper, not the calling test, so one bad file does not hide
    // the ones after it.
    ASSERT_TRUE(startsLikeMp3(path)) << relative;
    auto seconds = engine::AudioDuration::ofFile(path);
    ASSERT_TRUE(seconds) << relative;
    EXPECT_GE(*seconds, shortest) << relative;
    EXPECT_LE(*seconds, longest) << relative;
}

TEST(SoundsTest, EveryNamedEffectIsAShortMp3)
{
    for (const char* name : kEffects)
        expectMp3(std::string("audio/sound/") + name + ".mp3", 0.05, 1.6);
}

TEST(SoundsTest, EveryFileOfTheSoundListExists)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(resourcePath("ini/sounds.xml").c_str()));
    // The macros of the sound list, as the start-up publishes them.
    const std::pair<std::string, std::string> macros[] = {
        {"##sound_dir##", "audio/sound/"},
        {"##music_dir##", "audio/music/"},
        {"##sound_ext##", ".mp3"},
        {"##music_ext##", ".mp3"},
    };
    int music = 0;
    for (pugi::xml_node entry : doc.document_element().children())
    {
        std::string file = entry.attribute("value").as_string();
        // Replaces every occurrence of each macro: "##sound_dir##Click##sound_ext##" becomes
        // "audio/sound/Click.mp3". The inner loop ends because no replacement text contains a
        // macro.
        for (const auto& [macro, text] : macros)
            for (size_t at; (at = file.find(macro)) != std::string::npos;)
                file.replace(at, macro.size(), text);
        SCOPED_TRACE(entry.name());
        // A "##" that is left belongs to a macro the table above does not know.
        ASSERT_EQ(file.find("##"), std::string::npos) << file;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        bool isMusic = file.rfind("audio/music/", 0) == 0;
        music += isMusic ? 1 : 0;
        // Loops run 8 to 16 seconds; encoding adds a few milliseconds.
        expectMp3(file, isMusic ? 7.9 : 0.05, isMusic ? 16.2 : 1.6);
    }
    // Also catches an empty list, which would pass the loop without a single check.
    EXPECT_EQ(music, 6);
}

}  // namespace
}  // namespace td::test
