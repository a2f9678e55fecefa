#pragma once
// A player record and a resource folder of the test's own (RecordTest) with fresh catalogue,
// localisation and macro state, and the desktop platform recording what reaches the game services.
#include <string>

#include "platform/DesktopPlatform.h"
#include "tests/player_record/RecordTest.h"

namespace td::test
{

class CatalogueTest : public RecordTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file under the test's resource folder.
    void write(const std::string& relative, const std::string& content) const;
    // A tower level's unit file "ini/units/" + name + level + ".xml" with the raw parameters of the
    // catalogue: damage, radius and a volley of `volume` shots `delay` apart, then `charging` seconds.
    void writeTowerLevel(const std::string& name, int level, float damage, float radius, int volume = 1,
                         float delay = 0, float charging = 1, const std::string& unitAttributes = "") const;
    // A tower catalogue with the given entries inside "<towers ...>".
    void writeTowers(const std::string& attributes, const std::string& entries) const;
    // Drops the catalogues and the record singletons as a restart of the application does; files stay.
    void restart();
    // The shipped resources become the resource root, configured and with their macros as at launch.
    void useShippedContent();

    static std::string resources();
    platform::DesktopPlatform& platform() const { return *_platform; }

private:
    static void resetCatalogues();

    platform::DesktopPlatform* _platform = nullptr;
};

}  // namespace td::test
