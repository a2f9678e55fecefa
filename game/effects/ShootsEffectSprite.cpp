/*
 * Runs the clock of a visual and ends it, and keeps the frame lists that visuals share. A derived
 * init picks the look through initWithFrames or initWithImage and may set a lifetime or an action;
 * from then on advance drives everything in a fixed order: age, frame, own action, end check,
 * follow. Every way of ending goes through finish, which acts once. The frame cache and the random
 * generator are shared by all visuals.
 */
#include "game/effects/ShootsEffectSprite.h"

#include <map>
#include <set>

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "ml/Animation.h"
#include "ml/ImageManager.h"

namespace
{
std::map<std::string, ShootsEffectSprite::Frames>& frameCache()
{
    static std::map<std::string, ShootsEffectSprite::Frames> cache;
    return cache;
}

// The set lives as long as the program, so a name is logged once even after forgetFrames.
void logMissingOnce(const std::string& name)
{
    static std::set<std::string> logged;
    if (logged.insert(name).second)
        engine::log("effects: frame [%s] is not loaded; the visual shows without it", name.c_str());
}
}  // namespace

ShootsEffectSprite::~ShootsEffectSprite() = default;

// Missing frames are skipped, so the list may be shorter than count. The reference points into the
// cache and is good only until forgetFrames.
const ShootsEffectSprite::Frames& ShootsEffectSprite::frames(const std::string& prefix, int count)
{
    std::map<std::string, Frames>& cache = frameCache();
    const std::string key = prefix + "*" + std::to_string(count);
    auto cached = cache.find(key);
    // An empty list is not taken as an answer: the frames are looked up again, as their sheet may
    // have been loaded since.
    if (cached != cache.end() && !cached->second.empty())
        return cached->second;
    Frames& found = cache[key];
    found.clear();
    for (int i = 1; i <= count; ++i)
        if (engine::SpriteFrame* f = frame(prefix + paddedIndex(i, 4) + ".png"))
            found.emplace_back(f);
    return found;
}

engine::Random48& ShootsEffectSprite::random()
{
    // The fixed seed makes the scatter repeat from run to run.
    static engine::Random48 generator(1);
    return generator;
}

float ShootsEffectSprite::randomMinus1To1()
{
    return static_cast<float>(random().nextDouble() * 2 - 1);
}

void ShootsEffectSprite::forgetFrames()
{
    frameCache().clear();
}

engine::SpriteFrame* ShootsEffectSprite::frame(const std::string& name)
{
    engine::SpriteFrame* found = ImageManager::shared().spriteFrame(name);
    if (!found)
        logMissingOnce(name);
    return found;
}

bool ShootsEffectSprite::initWithFrames(const Frames& frames, float duration, bool loop)
{
    if (frames.empty() || !initWithSpriteFrame(frames.front().get()))
        return false;
    _frames = frames;
    // The duration is shared among the frames found, so an animation with missing frames still
    // lasts as long.
    _frameDuration = duration / static_cast<float>(frames.size());
    _loop = loop;
    _shownFrame = 0;
    return true;
}

bool ShootsEffectSprite::initWithImage(const std::string& frameName, const std::string& file)
{
    // Asks the image manager directly rather than through frame(), because a missing frame is no
    // problem while the file can stand in for it.
    if (engine::SpriteFrame* f = ImageManager::shared().spriteFrame(frameName))
        return initWithSpriteFrame(f);
    if (file.empty() || engine::FileUtils::getInstance()->fullPathForFilename(file).empty())
    {
        logMissingOnce(frameName);
        return false;
    }
    if (!init())
        return false;
    setTexture(file);
    return true;
}

// Starts the action on this node without handing it to the engine's scheduling; advance steps it,
// so it also runs where the engine does not update the visual.
void ShootsEffectSprite::playOwn(engine::Action* action)
{
    _own = action;
    if (_own)
        _own->startWithTarget(this);
}

void ShootsEffectSprite::advance(float dt)
{
    if (_over)
        return;
    // finish takes the visual off its parent, which may drop the last other reference; this one
    // keeps the object alive until the method returns.
    IntrusivePtr<ShootsEffectSprite> keep(this);
    _age += dt;
    showFrame();
    if (_own && !_own->isDone())
    {
        _own->step(dt);
        if (_own->isDone())
            _own->stop();
    }
    // Checked before follow, which may rely on what lasts() has just confirmed.
    if ((_lifetime > 0 && _age >= _lifetime) || !lasts())
    {
        finish();
        return;
    }
    follow();
}

void ShootsEffectSprite::showFrame()
{
    if (_frames.size() < 2 || _frameDuration <= 0)
        return;
    const int count = static_cast<int>(_frames.size());
    int index = static_cast<int>(_age / _frameDuration);
    // With 4 frames of 0.025 s, an age of 0.13 gives index 5: looping shows frame 1, playing once
    // stays on frame 3.
    index = _loop ? index % count : std::min(index, count - 1);
    if (index == _shownFrame)
        return;
    _shownFrame = index;
    setSpriteFrame(_frames[static_cast<size_t>(index)].get());
}

void ShootsEffectSprite::finish()
{
    if (_over)
        return;
    IntrusivePtr<ShootsEffectSprite> keep(this);
    // Set before onFinish, so a call of finish from within it returns at once.
    _over = true;
    onFinish();
    if (_own && !_own->isDone())
        _own->stop();
    // Comes last, so onFinish still finds the visual on its parent.
    removeFromParent();
}

void ShootsEffectSprite::onEnter()
{
    Sprite::onEnter();
    scheduleUpdate();
}

void ShootsEffectSprite::onExit()
{
    unscheduleUpdate();
    Sprite::onExit();
}
