#pragma once
// Plays a sound effect, after "predelay" seconds when given; a looped one stops after "duration"
// seconds. The event stays alive until its pending plays and stops have run.
#include <string>

#include "engine/scheduler/SchedulerTarget.h"
#include "ml/events/EventBase.h"

class EventPlaySound : public EventBase, public engine::SchedulerTarget
{
public:
    TD_DECLARE_CREATE(EventPlaySound)
    EventPlaySound() = default;

    void execute(NodeExt* context) override;
    // "sound", "looped", "predelay", "duration" and "panoram"; it has no target.
    void setParam(const std::string& name, const std::string& value) override;
    // The five parameters in their text forms; anything else is empty.
    std::string getParam(const std::string& name) override;

    // The id of the last play, -1 before any.
    int getSoundId() const { return _soundId; }

private:
    void play();
    // Stops one play; each looped play has its own stop.
    void stop(int soundId);
    std::string key(const char* what) const;

    std::string _sound;
    bool _looped = false;
    float _predelay = 0.f;
    float _duration = 0.f;
    float _panoram = 0.f;
    int _soundId = -1;
};
