/*
 * Defines the names as inline variables, so all sources that include the header share one string
 * of each. They are built while the program starts, in the order written here, and that order
 * matters: the sound constants call soundPath, which reads the folder and extension strings
 * defined above them. Fonts and folders are plain literals, while music names stay macro
 * references until something expands them.
 */
#pragma once
// The resource names the code plays, loads or draws: fonts, folders, music (as macro references that
// "ini/sounds.xml" resolves) and sound files.
#include <string>

// Fonts.
inline const std::string kFont = "fonts/whitefont1.fnt";
inline const std::string kFontStroke = "fonts/gamefont_stroke.fnt";
inline const std::string kFontHelvetica = "fonts/helvetica.fnt";
inline const std::string kFontHelveticaStroke = "fonts/helveticastoke.fnt";

// Folders and extensions.
inline const std::string kDirectoryToMaps = "ini/maps/";
// Must stay above the first sound constant. If it moved below, soundPath would read a string that
// is not yet constructed. The trailing "/" is part of the value because soundPath adds no
// separator.
inline const std::string kPathSound = "audio/sound/";
inline const std::string kPathMusic = "audio/music/";
// Read by soundPath during start-up as well, so the same order rule holds. The dot belongs to the
// value: "audio/sound/" + "Click" + ".mp3" gives "audio/sound/Click.mp3".
inline const std::string kSoundsEXT = ".mp3";
// soundPath does not use this one; changing it leaves the sound constants as they are.
inline const std::string kMusicEXT = ".mp3";

// The path of a sound of the sound folder: kPathSound + baseName + kSoundsEXT. Also for the sounds
// without a constant of their own ("game_fastmode_on", "game_fastmode_off", "game_select_tower",
// "garage_upgrade_yes", "garage_upgrade_cancel").
std::string soundPath(const std::string& baseName);

// Music.
inline const std::string kMusicMainMenu = "##music_mainmenu##";
// Not a file path yet: the text has to go through macro expansion before it can be opened. The
// track can therefore be changed in the XML without touching the code.
inline const std::string kMusicMap = "##music_map##";
inline const std::string kMusicGamePeace = "##music_gamepeace##";
inline const std::string kMusicGameBattle = "##music_gamebattle##";
inline const std::string kMusicVictory = "##music_victory##";
inline const std::string kMusicDefeat = "##music_defeat##";

// Sounds of the battle interface, shop, laboratory and rewards.
inline const std::string kSoundGameTowerBuy = soundPath("Building");
// Same file as for buying a tower, so replacing that file changes both sounds; to tell them apart,
// give this constant a base name of its own.
inline const std::string kSoundGameTowerUpgrade = soundPath("Building");
// No such file: nothing plays.
inline const std::string kSoundGameTowerBuyCancel = soundPath("");
inline const std::string kSoundGameTowerPlaceActivate = soundPath("Clearing");
// Base names go into the path unchanged, capitals included. On a case-sensitive file system
// "Click_2" and "click_2" are different files, so the spelling must match the file on disk.
inline const std::string kSoundGameTowerPlaceSelect = soundPath("Click_2");
inline const std::string kSoundGameWaveIcon = soundPath("Click");
inline const std::string kSoundShopShow = soundPath("Shop_Open");
inline const std::string kSoundShopHide = soundPath("Shop_Close");
inline const std::string kSoundShopPurchase = soundPath("Buying");
inline const std::string kSoundLabUpgrade = soundPath("Upgrade_01");
inline const std::string kSoundRouletteTick = soundPath("rouletteTick");
inline const std::string kSoundTada = soundPath("Tada");
inline const std::string kSoundGamePauseOn = soundPath("game_pause_on");
inline const std::string kSoundGamePauseOff = soundPath("game_pause_off");
inline const std::string kSoundGameTowerSelling = soundPath("game_tower_selling");
inline const std::string kSoundGameTowerUpgradeCancel = soundPath("game_tower_upgrade_cancel");
inline const std::string kSoundGameMoneyAdd = soundPath("game_money_add");
inline const std::string kSoundGameCrystalAdd = soundPath("game_crystal_add");
// The constant and its file are named differently here and in the next line: search for "game_win"
// or "game_fail" when looking for the use of a file.
inline const std::string kSoundGameFinishSuccess = soundPath("game_win");
inline const std::string kSoundGameFinishFailed = soundPath("game_fail");
inline const std::string kSoundStatisticAppearance = soundPath("statistic_appearance");
inline const std::string kSoundAppearanceText = soundPath("appearance_text");
inline const std::string kSoundAppearanceImage = soundPath("appearance_image");
inline const std::string kSoundGameStart = soundPath("game_start");

// Tower sounds.
inline const std::string kSoundTowerAckAckShoot = soundPath("ackack_shoot");
inline const std::string kSoundTowerAckAckBulletHit = soundPath("ackack_bullet_hit");
inline const std::string kSoundTowerFlaregunShoot = soundPath("flaregun_shoot");
inline const std::string kSoundTowerFlaregunRacketHit = soundPath("flaregun_racket_hit");
inline const std::string kSoundTowerFlaregunCocking = soundPath("flaregun_cocking");
inline const std::string kSoundTowerFlaregunRelax = soundPath("flaregun_relax");
inline const std::string kSoundTowerFiregunShoot = soundPath("firegun_shoot");
inline const std::string kSoundTowerTeslaShoot = soundPath("tesla_shoot");
inline const std::string kSoundTowerTeslaRelax = soundPath("tesla_relax");
inline const std::string kSoundTowerLaserShoot = soundPath("laser_shoot");
inline const std::string kSoundTowerLaserCharge = soundPath("laser_charge");
inline const std::string kSoundTowerLaserCocking = soundPath("laser_cocking");
inline const std::string kSoundTowerLaserRelax = soundPath("laser_relax");
inline const std::string kSoundTowerNitrogenShoot = soundPath("nitrogen_shoot");
inline const std::string kSoundTowerHowitzerShoot = soundPath("howitzer_shoot");
