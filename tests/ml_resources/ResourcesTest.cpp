/*
 * Pins the paths built from sound names, "audio/sound/" + name + ".mp3", and the map music, which
 * is a marked id and not a path.
 */
#include <gtest/gtest.h>

#include "ml/Resources.h"

TEST(Resources, SoundsAreFilesOfTheSoundFolder)
{
    EXPECT_EQ(kSoundGameTowerBuy, "audio/sound/Building.mp3");
    EXPECT_EQ(kSoundGameTowerUpgrade, kSoundGameTowerBuy);
    EXPECT_EQ(kSoundGameTowerBuyCancel, "audio/sound/.mp3");
    EXPECT_EQ(kSoundTowerHowitzerShoot, "audio/sound/howitzer_shoot.mp3");
    EXPECT_EQ(soundPath("game_fastmode_on"), "audio/sound/game_fastmode_on.mp3");
    EXPECT_EQ(kMusicMap, "##music_map##");
}
