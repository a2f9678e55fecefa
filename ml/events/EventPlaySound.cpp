/*
 * Plays a sound at once or through the scheduler, and schedules the end of a looped one. execute
 * checks the settings and leads to play, directly or after the delay; play then books a stop for
 * the id it got. Each callback carries a counted pointer to the event and a key built from
 * getID().
 */
#include "ml/events/EventPlaySound.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "ml/Audio/AudioEngine.h"
#include "ml/Conversions.h"

namespace
{
engine::Scheduler& scheduler()
{
    return *engine::Director::getInstance()->getScheduler();
}
}  // namespace

void EventPlaySound::setParam(const std::string& name, const std::string& value)
{
    if (name == "sound")
        _sound = value;
    else if (name == "looped")
        _looped = strTo<bool>(value);
    else if (name == "predelay")
        _predelay = strTo<float>(value);
    else if (name == "duration")
        _duration = strTo<float>(value);
    else if (name == "panoram")
    {
        float panoram = strTo<float>(value);
        // The test is written so that NaN fails it as well. A rejected value leaves the earlier
        // _panoram in place.
        if (panoram >= -1.f && panoram <= 1.f)
            _panoram = panoram;
        else
            engine::log("EventPlaySound: panoram [%s] of sound [%s] is outside -1..1; ignored", value.c_str(),
                        _sound.c_str());
    }
    else
        reportUnknownParam(name);
}

std::string EventPlaySound::getParam(const std::string& name)
{
    if (name == "sound")
        return _sound;
    if (name == "looped")
        return toStr(_looped);
    if (name == "predelay")
        return toStr(_predelay);
    if (name == "duration")
        return toStr(_duration);
    if (name == "panoram")
        return toStr(_panoram);
    return {};
}

std::string EventPlaySound::key(const char* what) const
{
    // With getID() 12, "play" gives "EventPlaySound::play12".
    return std::string("EventPlaySound::") + what + toStr(getID());
}

// The scheduled callbacks hold the event, so it outlives the list that ran it until they are done.
void EventPlaySound::execute(NodeExt* context)
{
    if (_looped && !(_duration > 0.f))
    {
        engine::log(
            "EventPlaySound: looped sound [%s] has no positive duration and would never stop; not played",
            _sound.c_str());
        return;
    }
    // Without a positive delay the sound starts inside this call and the scheduler is not
    // involved.
    if (_predelay <= 0.f)
    {
        play();
        return;
    }
    std::string playKey = key("play");
    // While a delayed play is pending, another execute is dropped, so several runs within the
    // delay give one play.
    if (scheduler().isScheduled(playKey, this))
        return;
    IntrusivePtr<EventPlaySound> self(this);
    scheduler().scheduleOnce([self](float) { self->play(); }, this, _predelay, playKey);
}

void EventPlaySound::play()
{
    _soundId = AudioEngine::shared().playEffect(_sound, _looped, _panoram);
    // A sound that is not looped needs no stop, and -1 means there is no play to stop.
    if (!_looped || _soundId == -1)
        return;
    // A stop per play: a loop started again while an earlier one still runs must not strand that one.
    int soundId = _soundId;
    // The callback uses its own copy of the id because the next play overwrites _soundId. The id
    // is in the key too: for getID() 12 and sound 5 it is "EventPlaySound::stop12:5", so stops of
    // different plays do not share a key.
    IntrusivePtr<EventPlaySound> self(this);
    scheduler().scheduleOnce([self, soundId](float) { self->stop(soundId); }, this, _duration,
                             key("stop") + ":" + toStr(soundId));
}

void EventPlaySound::stop(int soundId)
{
    if (soundId != -1)
        AudioEngine::shared().stopEffect(soundId);
}
