#pragma once
// Test mode: whether this device is a registered developer device and whether test mode is on.
#include <set>
#include <string>

#include "ml/Singlton.h"

class DebugIDs : public Singlton<DebugIDs>
{
public:
    DebugIDs();
    void addTestDevice(const std::string& id);
    const std::string& getDeviceID() const { return _deviceId; }
    // The platform delivers the real identifier once it knows it.
    void setDeviceID(const std::string& id) { _deviceId = id; }
    bool isTestDevice() const;
    // Also switches the director's on-screen frame statistics.
    void setTestModeActive(bool on);
    bool isTestModeActive() const { return _testModeActive; }

    // Matches no registered device.
    static const char* const kPlaceholderDeviceId;

private:
    std::string _deviceId;
    std::set<std::string> _testDevices;
    bool _testModeActive = false;
};
