/*
 * Keeps the device identifier and the registered test devices, and links test mode to the
 * statistics display.
 */
#include "ml/DebugIDs.h"

#include "engine/director/Director.h"

const char* const DebugIDs::kPlaceholderDeviceId = "device-id-not-delivered";

DebugIDs::DebugIDs() : _deviceId(kPlaceholderDeviceId) {}

void DebugIDs::addTestDevice(const std::string& id)
{
    _testDevices.insert(id);
}

bool DebugIDs::isTestDevice() const
{
    // An empty identifier never counts as a test device, even if "" was registered.
    if (_deviceId.empty())
        return false;
    return _testDevices.count(_deviceId) > 0;
}

void DebugIDs::setTestModeActive(bool on)
{
    _testModeActive = on;
    if (auto* director = engine::Director::getInstance())
        director->setDisplayStats(on);
}
