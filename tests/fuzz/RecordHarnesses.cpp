// Harnesses of the player's files and the game's catalogues: a record read at start and saved, and the
// tower, level, unit and map catalogues loaded as the catalogue tool does.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/AppDelegate.h"
#include "game/LevelParams.h"
#include "game/mlUnitInfo.h"
#include "game/tower.h"
#include "ml/Language.h"
#include "support/UserData.h"
#include "tests/fuzz/FuzzWorld.h"
#include "tests/fuzz/Harnesses.h"
#include "tools/catalogue/CatalogueReport.h"

namespace td::fuzz
{

namespace
{

std::string readAll(const std::string& path)
{
    std::string text;
    if (std::FILE* file = std::fopen(path.c_str(), "rb"))
    {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, n);
        std::fclose(file);
    }
    return text;
}

void loadConfiguration()
{
    static const bool loaded = []
    {
        AppDelegate app;
        app.applyConfigurations();
        app.loadXmlValues();
        return true;
    }();
    (void)loaded;
}

}  // namespace

// The record is either read (and then saved whole) or kept byte for byte beside it.
int playerRecord(const uint8_t* data, size_t size)
{
    FuzzWorld& world = FuzzWorld::get();
    std::string path = world.write("writable/xmlfile_pugi.xml", data, size);
    Singlton<UserData>::reset();
    UserData& record = UserData::shared();
    record.write("fuzz_marker", 7);
    bool saved = record.save();
    bool setAside = std::filesystem::exists(path + ".unreadable");
    if (setAside && readAll(path + ".unreadable") != std::string(reinterpret_cast<const char*>(data), size))
        std::abort();
    if (!saved)
        std::abort();
    Singlton<UserData>::reset();
    if (UserData::shared().get("fuzz_marker", 0) != 7)
        std::abort();
    Singlton<UserData>::reset();
    world.endInput();
    return 0;
}

int catalogues(const uint8_t* data, size_t size)
{
    static const char* const kFiles[] = {"ini/towers.xml", "ini/levels.xml", "ini/units/cannon1.xml",
                                         "ini/maps/map0.xml"};
    if (size == 0)
        return 0;
    FuzzWorld& world = FuzzWorld::get();
    loadConfiguration();
    world.write(std::string("res/") + kFiles[data[0] % 4], data + 1, size - 1);
    Singlton<LevelParams>::reset();
    Singlton<mlTowersInfo>::reset();
    Singlton<mlUnitInfo>::reset();
    Singlton<UserData>::reset();
    {
        CatalogueReport report;
        (void)report.text();
    }
    Singlton<LevelParams>::reset();
    Singlton<mlTowersInfo>::reset();
    Singlton<mlUnitInfo>::reset();
    Singlton<UserData>::reset();
    world.endInput();
    return 0;
}

}  // namespace td::fuzz
