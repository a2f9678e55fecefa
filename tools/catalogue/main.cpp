// td_catalogue [RESOURCES]: loads the tower, unit and level catalogues from the resource folder the
// way the game does (for a new player record) and prints them. Every line the loading writes to the
// log and every inconsistency found is a warning; with any warning the exit status is 1.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "tools/catalogue/CatalogueReport.h"

#ifndef TD_DEFAULT_RESOURCES
#define TD_DEFAULT_RESOURCES "resources"
#endif

namespace
{

// A fresh player record for this run, removed at the end.
class ScratchRecord
{
public:
    ScratchRecord()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "td_catalogue_XXXXXX").string();
        if (mkdtemp(pattern.data()))
            _path = pattern;
    }
    ~ScratchRecord()
    {
        std::error_code ignored;
        if (!_path.empty())
            std::filesystem::remove_all(_path, ignored);
    }
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 2)
    {
        std::fprintf(stderr, "usage: td_catalogue [RESOURCES]\n");
        return 2;
    }
    ScratchRecord record;
    if (record.path().empty())
    {
        std::fprintf(stderr, "td_catalogue: cannot make a scratch folder for the player record\n");
        return 2;
    }
    std::vector<std::string> logged;
    engine::setLogSink([&logged](const std::string& line) { logged.push_back(line); });

    auto* files = engine::FileUtils::getInstance();
    files->setDefaultResourceRootPath(argc > 1 ? argv[1] : TD_DEFAULT_RESOURCES);
    files->setWritablePath(record.path() + "/");
    AppDelegate app;
    app.configurePath();
    app.applyConfigurations();
    app.loadXmlValues();
    CatalogueReport report;
    engine::setLogSink(nullptr);

    std::fputs(report.text().c_str(), stdout);
    std::vector<std::string> warnings;
    for (const std::string& line : logged)
        warnings.push_back("while loading: " + line);
    warnings.insert(warnings.end(), report.warnings().begin(), report.warnings().end());
    for (const std::string& warning : warnings)
        std::printf("warning: %s\n", warning.c_str());
    std::printf("%zu warning%s\n", warnings.size(), warnings.size() == 1 ? "" : "s");
    return warnings.empty() ? 0 : 1;
}
