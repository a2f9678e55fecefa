/*
 * Builds the lists of frame names that the battle's sheets are held to; no file is read. Small
 * helpers append to the caller's list: numbered() writes a counted run, perFacing() repeats one
 * for each direction, and creep(), hero(), turningTower() and coilTower() combine these into the
 * full set of one unit. battleUnitFrames() joins those sets with the effect frames and the legacy
 * names. Changing a stem or a count here changes what the sheets must contain.
 */
#include "tests/art/BattleFrames.h"

#include <cstdio>

namespace td::test
{
namespace
{

using Names = std::vector<std::string>;

// The facings go into the names without padding, as in creep_tank_walk_90_01.png; turrets turn in
// steps of 45, walkers in steps of 90.
const int kFacings[] = {0, 90, 180, 270};
const int kTurretFacings[] = {0, 45, 90, 135, 180, 225, 270, 315};

// stem + the numbers 1..count written with `digits` digits + ".png".
void numbered(Names& out, const std::string& stem, int count, int digits = 2)
{
    for (int i = 1; i <= count; ++i)
    {
        char number[16];
        // The width comes from `digits`: 7 is written "0007" with four digits and "7" with one. It
        // is a minimum, so a longer number is not cut.
        std::snprintf(number, sizeof number, "%0*d", digits, i);
        out.push_back(stem + number + ".png");
    }
}

// unit_action_<facing>_01 ... for the four facings of a walker.
void perFacing(Names& out, const std::string& unit, const std::string& action, int count)
{
    for (int facing : kFacings)
        numbered(out, unit + "_" + action + "_" + std::to_string(facing) + "_", count);
}

// 21 names: four walk frames for each of four facings, and five death frames that have no facing.
void creep(Names& out, const std::string& name)
{
    perFacing(out, "creep_" + name, "walk", 4);
    numbered(out, "creep_" + name + "_death_", 5);
}

// With four attack frames this makes 16 walk, 16 attack, 4 idle and 5 death names, 41 in all. Idle
// is a single picture for each facing, so its name has no frame number.
void hero(Names& out, const std::string& name, int attackFrames)
{
    perFacing(out, name, "walk", 4);
    perFacing(out, name, "attack", attackFrames);
    for (int facing : kFacings)
        out.push_back(name + "_idle_" + std::to_string(facing) + ".png");
    numbered(out, name + "_death_", 5);
}

// Each level has one base and two turret frames for each of eight facings, 17 names, so 85 for the
// tower. The level follows the name directly: tower_cannon3_turret_45_01.png.
void turningTower(Names& out, const std::string& name)
{
    for (int level = 1; level <= 5; ++level)
    {
        std::string stem = "tower_" + name + std::to_string(level);
        out.push_back(stem + "_base.png");
        for (int facing : kTurretFacings)
            numbered(out, stem + "_turret_" + std::to_string(facing) + "_", 2);
    }
}

// The coil does not turn, so a level needs only its base and four coil frames: 25 names in all.
void coilTower(Names& out)
{
    for (int level = 1; level <= 5; ++level)
    {
        std::string stem = "tower_tesla" + std::to_string(level);
        out.push_back(stem + "_base.png");
        numbered(out, stem + "_coil_", 4);
    }
}

void append(Names& out, const Names& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

}  // namespace

// These differ in form from today's names: creep_tank_walk01.png has no facing and no underscore
// before the number, and tower_cannon1.png has neither base nor turret.
Names legacyUnitFrames()
{
    Names out;
    for (const char* tower : {"machinegun", "cannon", "tesla"})
        numbered(out, std::string("tower_") + tower, 3, 1);
    numbered(out, "creep_infantry_walk", 4);
    numbered(out, "creep_tank_walk", 4);
    numbered(out, "creep_plane_walk", 4);
    numbered(out, "hero_walk", 4);
    out.push_back("bullet.png");
    return out;
}

const Names& effectKeys()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const Names keys = {"splash", "fire2", "electro", "lighting", "healing.blue", "healing.red"};
    return keys;
}

Names effectFrames(const std::string& key)
{
    struct Run
    {
        const char* key;
        const char* stem;
        int count;
    };
    // A key may own several rows: electro has a man and a tank run, 4 + 4 = 8 names. Some stems
    // end without an underscore, which gives lighting0001.png.
    const Run runs[] = {
        {"splash", "splash1_", 11},       {"fire2", "fire2_", 10},          {"electro", "electro_man_", 4},
        {"electro", "electro_tank_", 4}, {"lighting", "lighting", 6},      {"healing.blue", "hill_blue_", 19},
        {"healing.red", "hill_red", 19},
    };
    Names names;
    // Goes through all rows without stopping at a match, so that both electro runs are collected;
    // an unknown key gives an empty list.
    for (const Run& run : runs)
        if (key == run.key)
            numbered(names, run.stem, run.count, 4);
    return names;
}

Names battleUnitFrames()
{
    Names names;
    for (const char* name : {"infantry", "runner", "tank", "pyro", "plane", "medic", "shield", "boss"})
        creep(names, name);
    numbered(names, "creep_medic_heal_", 3);
    names.push_back("creep_plane_shadow.png");
    hero(names, "hero_knight", 4);
    hero(names, "hero_ranger", 4);
    // The desant has the same actions as a hero, with three attack frames instead of four, and its
    // own drop run.
    hero(names, "desant", 3);
    numbered(names, "desant_drop_", 3);
    turningTower(names, "machinegun");
    turningTower(names, "cannon");
    coilTower(names);
    numbered(names, "tower_place_active_", 15);
    names.push_back("tower_place_inactive.png");
    for (const char* bullet : {"bullet_tracer", "bullet_shell", "bullet_arrow", "bullet_bomb"})
        names.push_back(std::string(bullet) + ".png");
    numbered(names, "bullet_tesla_", 3);
    numbered(names, "explosion", 6);
    // The effects are part of the units' texture, so their frames belong in this list as well.
    for (const std::string& key : effectKeys())
        append(names, effectFrames(key));
    for (const char* single : {"ice_block", "ice1", "ice2", "ice3", "beam", "square", "healthbar_back", "healthbar_fill",
                               "selection_ring", "airplane_shadow"})
        names.push_back(std::string(single) + ".png");
    numbered(names, "shield_bubble_", 4);
    numbered(names, "airplane_", 3);
    numbered(names, "mine_", 2);
    numbered(names, "base_point_", 4);
    numbered(names, "flag_red_", 4);
    numbered(names, "flag_blue_", 4);
    numbered(names, "windmill_", 4);
    numbered(names, "smoke_", 6);
    append(names, legacyUnitFrames());
    return names;
}

Names battleInterfaceFrames()
{
    Names names = {"tower_place.png", "tower_place_locked.png", "star_full.png", "star_empty.png", "coin.png",
                   "life.png", "gear.png", "wave.png", "counter_plate.png", "icon_pause.png", "speed_button_x1.png",
                   "speed_button_x2.png", "empty_touch.png", "icon_x.png", "wave_icon.png", "wave_icon_sky.png",
                   "wave_icon_ring.png", "wave_arrow.png", "hero_progressbar1.png", "hero_progressbar2.png",
                   "box_panel.png", "box_button.png", "item_bonus_bomb.png", "item_bonus_freeze.png",
                   "item_bonus_medkit.png", "item_count.png", "menu_confirm.png", "menu_confirm_un.png",
                   "menu_upgrade.png", "menu_upgrade_un.png", "menu_sell.png", "menu_dig.png", "menu_dig_un.png",
                   "menu_lock.png", "price_plate.png"};
    // Skill buttons: the air strike and the paratroopers as the interface names them, then the hero skills.
    for (const char* skill : {"button_desant_1", "button_desant_2"})
        for (const char* part : {"", "_1", "_3"})
            names.push_back(std::string(skill) + part + ".png");
    // One digit here, unlike most runs: button_mine_1.png to button_mine_3.png.
    for (const char* stem : {"button_mine_", "button_rally_", "button_volley_", "hero_knight_", "hero_ranger_"})
        numbered(names, stem, 3, 1);
    for (const char* tower : {"machinegun", "cannon", "tesla"})
        for (const char* part : {"", "_un"})
            names.push_back(std::string("menu_") + tower + part + ".png");
    return names;
}

Names skillFlashFrames()
{
    Names names;
    // Five skills with 17 frames each, 85 names. The spelling "airstike" is part of the frame
    // names and has to match the sheet.
    for (const char* skill : {"airstike_animation1", "airstike_animation2", "mine", "rally", "volley"})
        numbered(names, std::string("button_") + skill + "_", 17, 4);
    return names;
}

}  // namespace td::test
