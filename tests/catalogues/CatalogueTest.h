#pragma once
// A resource folder and a player record of the test's own, with fresh catalogue, record and
// configuration singletons, and the desktop platform recording what is sent to the game services.
#include <string>

#include "platform/DesktopPlatform.h"
#include "tests/support/TestSupport.h"

namespace td::test
{

class CatalogueTest : public EngineTest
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
    static void config(const std::string& key, const std::string& value);
    // Drops the catalogue and record singletons as a restart of the application does; files stay.
    static void restart();

    const std::string& resources() const { return _resources; }
    const std::string& writable() const { return _writable; }
    platform::DesktopPlatform& platform() const { return *_platform; }

private:
    std::string _base;
    std::string _resources;
    std::string _writable;
    platform::DesktopPlatform* _platform = nullptr;
};

}  // namespace td::test
