#pragma once
// A clean player record per test: its own writable and resource folders, fresh record singletons
// and a wall clock that moves only when the test says so.
#include <cstdint>
#include <string>

#include "support/WallClock.h"
#include "tests/support/ScratchResources.h"
#include "tests/support/TestSupport.h"

namespace td::test
{

// Seconds since the epoch; local time is read as UTC so that results do not depend on the zone.
class ManualClock : public WallClock
{
public:
    explicit ManualClock(int64_t* seconds) : _seconds(seconds) {}
    int64_t now() const override { return *_seconds; }
    LocalTime localTime() const override;

private:
    int64_t* _seconds;
};

class RecordTest : public EngineTest
{
protected:
    // 2024-03-10 12:00:00 UTC.
    static constexpr int64_t kStartTime = 1710072000;

    void SetUp() override;
    void TearDown() override;

    // Drops the record singletons as a restart of the application does; the files stay.
    void restart();
    void advanceClock(int64_t seconds) { _now += seconds; }
    void setClock(int64_t seconds) { _now = seconds; }

    // Writes a file under the test's resource folder.
    void writeResource(const std::string& relative, const std::string& content) const
    {
        _resources.write(relative, content);
    }
    // Writes a file under the test's writable folder; returns its full path.
    std::string writeFile(const std::string& name, const std::string& content) const
    {
        return _writable.write(name, content);
    }
    std::string readFile(const std::string& name) const
    {
        return ScratchResources::read(_writable.path(name));
    }
    bool fileExists(const std::string& name) const;
    std::string recordPath() const { return _writable.path("xmlfile_pugi.xml"); }
    const std::string& writable() const { return _writable.path(); }
    // Sets a configuration value.
    static void config(const std::string& key, const std::string& value);

private:
    void resetServices();

    ScratchResources _writable{"player_record_writable"};
    ScratchResources _resources{"player_record"};
    int64_t _now = kStartTime;
};

}  // namespace td::test
