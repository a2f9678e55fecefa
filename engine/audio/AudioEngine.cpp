/*
 * Keeps a record for each sound that is playing or paused and forwards the actual playing to a
 * backend. play2d resolves the file, starts it on the backend, stores the record under a new id
 * and makes sure the per-frame update is scheduled. That update asks the backend which sounds
 * ended, removes their records and runs their finish callbacks. All functions share one State
 * object, whose backend is created when first needed. A missing record is what makes an id count
 * as stopped, so calls with old ids do no harm to the records of others.
 */
#include "engine/audio/AudioEngine.h"

#include <climits>
#include <map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Shutdown.h"
#include "engine/files/FileUtils.h"
#include "engine/scheduler/Scheduler.h"

namespace engine
{

namespace
{
struct Sound
{
    // The name as given to play2d, handed to the finish callback; fullPath is what uncache
    // compares.
    std::string file;
    std::string fullPath;
    bool loop = false;
    float volume = 1.f;
    bool paused = false;
    AudioEngine::FinishCallback onFinish;
};

float clampVolume(float volume)
{
    if (!(volume > 0.f))  // also NaN
        return 0.f;
    return volume > 1.f ? 1.f : volume;
}
}  // namespace

// Besides holding the shared data, its address is the key under which the update is scheduled and
// the shutdown step registered.
struct AudioEngine::State : SchedulerTarget
{
    std::unique_ptr<AudioBackend> backend;
    std::map<int, Sound> sounds;
    int lastId = 0;

    // Creates the default backend when none is installed, also after end() has dropped the
    // previous one, and registers end() for shutdown along with it.
    AudioBackend& player()
    {
        if (!backend)
        {
            backend = std::make_unique<RecordingAudioBackend>();
            Shutdown::add(this, AudioEngine::end);
        }
        return *backend;
    }
    // The pointer stays valid while other sounds are added, since map entries do not move, but not
    // once this sound is erased.
    Sound* find(int id)
    {
        auto it = sounds.find(id);
        return it == sounds.end() ? nullptr : &it->second;
    }
};

AudioEngine::State& AudioEngine::state()
{
    // Never destroyed: sounds may be touched by objects that die during process exit.
    static State* s = new State();
    return *s;
}

void AudioEngine::ensureUpdating()
{
    Director* director = Director::getInstance();
    if (!director)
        return;
    Scheduler* scheduler = director->getScheduler();
    const SchedulerTarget* target = &state();
    // play2d and both resume functions come here each time, so an update already scheduled must
    // not be added again.
    if (scheduler->isUpdateScheduled(target))
        return;
    // Sounds play in real time: the fast battle mode's time scale does not shorten them.
    scheduler->scheduleUpdate(
        [](float)
        {
            // The step passed to the lambda is ignored in favour of the director's own frame time.
            // The director is fetched anew on each run, not captured.
            if (Director* d = Director::getInstance())
                AudioEngine::update(d->getDeltaTime());
        },
        target, 0, false);
}

// The full path of a file to play or preload; "" with a log line when it does not exist.
static std::string resolve(const std::string& file, const char* action)
{
    // An empty name skips the lookup and is reported like a missing file.
    std::string full = file.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(file);
    if (full.empty())
        log("AudioEngine: cannot %s [%s]: file not found", action, file.c_str());
    return full;
}

int AudioEngine::play2d(const std::string& file, bool loop, float volume)
{
    std::string full = resolve(file, "play");
    if (full.empty())
        return INVALID_AUDIO_ID;
    State& s = state();
    if (s.lastId == INT_MAX)
        s.lastId = 0;
    // Counting starts at 1, so neither 0 nor INVALID_AUDIO_ID is handed out. A sound that the
    // backend refuses still uses up its number.
    int id = ++s.lastId;
    volume = clampVolume(volume);
    if (!s.player().play(id, full, loop, volume))
    {
        log("AudioEngine: cannot play [%s]: the sound could not be decoded", file.c_str());
        return INVALID_AUDIO_ID;
    }
    // The record is made only after the backend has accepted the sound, so a refused one leaves
    // nothing to clean up.
    Sound& sound = s.sounds[id];
    sound.file = file;
    sound.fullPath = full;
    sound.loop = loop;
    sound.volume = volume;
    ensureUpdating();
    return id;
}

void AudioEngine::setVolume(int audioId, float volume)
{
    State& s = state();
    if (Sound* sound = s.find(audioId))
    {
        sound->volume = clampVolume(volume);
        // The backend receives the clamped value, so it and getVolume() agree: 1.5 becomes 1 in
        // both.
        s.player().setVolume(audioId, sound->volume);
    }
}

float AudioEngine::getVolume(int audioId)
{
    Sound* sound = state().find(audioId);
    return sound ? sound->volume : 0.f;
}

void AudioEngine::setLoop(int audioId, bool loop)
{
    State& s = state();
    Sound* sound = s.find(audioId);
    // A call that changes nothing is not forwarded, so the backend sees only real switches. pause
    // and resume follow the same rule.
    if (!sound || sound->loop == loop)
        return;
    sound->loop = loop;
    s.player().setLoop(audioId, loop);
}

bool AudioEngine::isLoop(int audioId)
{
    Sound* sound = state().find(audioId);
    return sound && sound->loop;
}

void AudioEngine::stop(int audioId)
{
    State& s = state();
    auto it = s.sounds.find(audioId);
    if (it == s.sounds.end())
        return;
    // Erasing the record also discards the finish callback, which is why a stopped sound cannot
    // report an end later.
    s.sounds.erase(it);
    s.player().stop(audioId);
}

void AudioEngine::pause(int audioId)
{
    State& s = state();
    Sound* sound = s.find(audioId);
    if (!sound || sound->paused)
        return;
    sound->paused = true;
    s.player().pause(audioId);
}

void AudioEngine::resume(int audioId)
{
    State& s = state();
    Sound* sound = s.find(audioId);
    if (!sound || !sound->paused)
        return;
    sound->paused = false;
    s.player().resume(audioId);
    ensureUpdating();
}

void AudioEngine::stopAll()
{
    State& s = state();
    std::map<int, Sound> stopped;
    // Empties the shared map first, so every sound already counts as stopped while the backend is
    // being told. The callbacks are destroyed with the local map on return.
    stopped.swap(s.sounds);
    for (auto& [id, sound] : stopped)
        s.player().stop(id);
}

void AudioEngine::pauseAll()
{
    State& s = state();
    for (auto& [id, sound] : s.sounds)
    {
        if (sound.paused)
            continue;
        sound.paused = true;
        s.player().pause(id);
    }
}

void AudioEngine::resumeAll()
{
    State& s = state();
    for (auto& [id, sound] : s.sounds)
    {
        if (!sound.paused)
            continue;
        // Pausing keeps no note of who asked for it, so sounds paused one by one before pauseAll()
        // are resumed here too.
        sound.paused = false;
        s.player().resume(id);
    }
    ensureUpdating();
}

AudioState AudioEngine::getState(int audioId)
{
    Sound* sound = state().find(audioId);
    if (!sound)
        return AudioState::STOPPED;
    return sound->paused ? AudioState::PAUSED : AudioState::PLAYING;
}

void AudioEngine::setFinishCallback(int audioId, FinishCallback callback)
{
    // The sound must already be known, so set the callback after play2d has returned its id; for
    // other ids it is dropped. A second callback replaces the first.
    if (Sound* sound = state().find(audioId))
        sound->onFinish = std::move(callback);
}

bool AudioEngine::preload(const std::string& file)
{
    std::string full = resolve(file, "preload");
    if (full.empty())
        return false;
    // Preloading makes no sound record and needs no per-frame update.
    if (!state().player().preload(full))
    {
        log("AudioEngine: cannot preload [%s]: the sound could not be decoded", file.c_str());
        return false;
    }
    return true;
}

void AudioEngine::uncache(const std::string& file)
{
    if (file.empty())
        return;
    std::string full = FileUtils::getInstance()->fullPathForFilename(file);
    if (full.empty())
        return;
    State& s = state();
    for (auto it = s.sounds.begin(); it != s.sounds.end();)
    {
        // Comparing resolved paths also catches sounds that were started under another name for
        // the same file.
        if (it->second.fullPath != full)
        {
            ++it;
            continue;
        }
        // The id is copied because erasing the entry destroys its key; erase() then gives the next
        // entry to go on with.
        int id = it->first;
        it = s.sounds.erase(it);
        s.player().stop(id);
    }
    // Comes after the loop because the backend expects no sound of the file to be playing when it
    // is dropped.
    s.player().uncache(full);
}

void AudioEngine::uncacheAll()
{
    stopAll();
    state().player().uncacheAll();
}

size_t AudioEngine::getPlayingCount()
{
    return state().sounds.size();
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend)
{
    State& s = state();
    // The old sounds must be stopped while their backend still exists, as the assignment below
    // destroys it.
    if (s.backend)
        stopAll();
    s.sounds.clear();
    s.backend = std::move(backend);
    if (s.backend)
        Shutdown::add(&s, end);
}

AudioBackend* AudioEngine::getBackend()
{
    // The State keeps ownership, so the pointer is good only until the next setBackend() or end().
    return &state().player();
}

void AudioEngine::end()
{
    State& s = state();
    if (s.backend)
    {
        stopAll();
        s.backend->uncacheAll();
    }
    s.sounds.clear();
    // lastId is left as it is, so numbering carries on and an id kept from before does not match
    // the next new sound.
    s.backend.reset();
}

void AudioEngine::update(float dt)
{
    State& s = state();
    if (!s.backend)
        return;
    std::vector<int> ended = s.backend->update(dt);
    // A callback may play, stop or end anything; each ended id is looked up afresh.
    for (int id : ended)
    {
        auto it = s.sounds.find(id);
        // An earlier callback in this same loop may have stopped the sound; its own callback is
        // then not run.
        if (it == s.sounds.end())
            continue;
        // The callback and name are moved out because the record is erased before the call. The
        // callback therefore sees its id as stopped and can freely start or stop sounds.
        FinishCallback onFinish = std::move(it->second.onFinish);
        std::string file = std::move(it->second.file);
        s.sounds.erase(it);
        if (onFinish)
            onFinish(id, file);
    }
}

}  // namespace engine
