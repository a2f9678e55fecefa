/*
 * Prepares the process for battles without touching the user's own record. It makes a temporary
 * folder, points the file layer at the resources and at that folder, runs the app's loading steps,
 * sets the tower levels and fills the unit file cache. All of this is process-wide state, so it
 * has to happen before level lookups and before any fork.
 */
#include "tools/simulate/SimulatorContent.h"

#include <cstdlib>
#include <filesystem>
#include <list>

#include "app/AppDelegate.h"
#include "engine/files/FileUtils.h"
#include "game/EllipseRange.h"
#include "game/LevelFile.h"
#include "game/tower.h"
#include "ml/loadxml/DescriptionCache.h"
#include "support/UserData.h"

SimulatorContent::~SimulatorContent()
{
    // With an error code remove_all reports a failure instead of throwing, which a destructor must
    // not do.
    std::error_code ignored;
    if (!_scratch.empty())
        std::filesystem::remove_all(_scratch, ignored);
}

bool SimulatorContent::prepare(const std::string& resources, int lab, std::string& error)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "td_simulate_XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so the string must be writable and holds the
    // real folder name afterwards.
    if (!mkdtemp(pattern.data()))
    {
        error = "cannot make a scratch folder for the player record";
        return false;
    }
    _scratch = pattern;
    auto* files = engine::FileUtils::getInstance();
    // The path must not be empty, since back() needs a character. Both "res" and "res/" end up as
    // "res/".
    files->setDefaultResourceRootPath(resources.back() == '/' ? resources : resources + "/");
    files->setWritablePath(_scratch + "/");
    AppDelegate app;
    app.configurePath();
    app.applyConfigurations();
    app.loadXmlValues();
    resetIsometricValue();
    std::list<std::string> towers;
    mlTowersInfo::shared().fetch(towers);
    // The tower names come from the catalogue, so this must follow the loading steps above.
    for (const std::string& tower : towers)
        UserData::shared().tower_upgradeLevel(tower, lab);
    warmUnitFiles(files->getDefaultResourceRootPath());
    return true;
}

void SimulatorContent::warmUnitFiles(const std::string& root)
{
    // Parsed once here, the unit files are shared by every run's process instead of parsed in each.
    std::error_code error;
    const std::filesystem::path units = std::filesystem::path(root) / "ini/units";
    // The error code overloads end the loop on a missing or unreadable folder instead of throwing;
    // such files are just not preloaded.
    for (auto entry = std::filesystem::recursive_directory_iterator(units, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error))
        if (entry->is_regular_file() && entry->path().extension() == ".xml")
            xmlLoader::cachedDocument(std::filesystem::relative(entry->path(), root).string());
}

bool SimulatorContent::levelExists(int level, GameMode mode)
{
    // The index is tested first, so no path is built for a negative level.
    if (level < 0 || !engine::FileUtils::getInstance()->isFileExist(LevelFile::path(level, mode)))
        return false;
    LevelFile file;
    return file.open(level, mode) && file.wavesElement();
}
