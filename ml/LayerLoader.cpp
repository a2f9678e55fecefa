/*
 * Loads textures one after another in the background while showing a progress bar, then calls a
 * finished callback once. init() and addPlists() fill _resources, loadCurrentTexture() asks for
 * the entry at _progress, and each delivery reaches progress(), which advances the index and asks
 * for the next. update() drives the elapsed time, the bar, the reports and the check for overdue
 * textures. Loading ends when the index has passed the last resource and the minimal duration, if
 * set, is over.
 */
#include "ml/LayerLoader.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/sprite/ProgressTimer.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/texture/Texture2D.h"
#include "engine/texture/TextureCache.h"
#include "ml/Conversions.h"
#include "ml/ImageManager.h"

namespace
{
const float kReportInterval = 0.5f;
// A texture not delivered within this time is asked for again.
const float kStallTime = 1.f;
const char* const kDescription = "ini/loadprogress.xml";

LayerLoader::ReportFunction& reportFunction()
{
    static LayerLoader::ReportFunction function;
    return function;
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    // The size is tested first because the unsigned subtraction would wrap for a text shorter than
    // the suffix.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
}  // namespace

void LayerLoader::setReportFunction(ReportFunction function)
{
    reportFunction() = std::move(function);
}

// _self holds a pointer back to the loader. Texture callbacks keep a weak reference to it, so one
// arriving after the destruction finds nothing to call.
LayerLoader::LayerLoader() : _self(std::make_shared<LayerLoader*>(this)) {}

LayerLoader::~LayerLoader()
{
    *_self = nullptr;
}

bool LayerLoader::init()
{
    return engine::Layer::init() && NodeExt::init();
}

bool LayerLoader::init(const std::vector<std::string>& resources, const std::function<void()>& finished,
                       bool reportProgress)
{
    if (!engine::Layer::init() || !NodeExt::init())
        return false;
    const engine::Size design = engine::Director::getInstance()->getWinSize();
    // For a design size of 1024x768 this is (512, 256).
    setPosition(design.width / 2, design.height / 3);

    _barBackground = ImageManager::sprite("images/maings/progbar1.png");
    _barBackground->setName("bg");
    _bar = engine::ProgressTimer::create(ImageManager::sprite("images/maings/progbar2.png"));
    _bar->setType(engine::ProgressTimer::Type::BAR);
    // The bar changes in width alone, and the midpoint at x = 0 makes it grow from the left edge.
    _bar->setBarChangeRate(engine::Vec2(1, 0));
    _bar->setMidpoint(engine::Vec2(0, 0.5f));
    _bar->setName("timer");
    engine::Node* barNode = engine::Node::create();
    barNode->setName("barnode");
    barNode->addChild(_barBackground, 0);
    barNode->addChild(_bar, 1);
    barNode->setPosition(strToPoint("frame:0x-0.1"));
    addChild(barNode);
    load(kDescription);

    // A plain resource uses its path as its name too. Entries are appended, so those added earlier
    // by addPlists() stay in front.
    for (const std::string& resource : resources)
        _resources.emplace_back(resource, resource);
    _finishedCallback = finished;
    _reportProgress = reportProgress;
    engine::log("LayerLoader: layer->start()");
    scheduleUpdate();
    _progress = 0;
    _stallTimer = 0;
    return true;
}

// An empty name becomes the plist path, and the texture is expected beside the plist:
// {"ui/a.plist", ""} adds the resource named "ui/a.plist" with the texture "ui/a.png". That shared
// name is how progress() later finds the plist to load. Call it before loading finishes, since a
// finished loader requests nothing more by itself.
void LayerLoader::addPlists(const std::vector<Plist>& plists)
{
    static const std::string kPlist = ".plist";
    for (Plist plist : plists)
    {
        if (plist.second.empty())
            plist.second = plist.first;
        _plists.push_back(plist);
        if (endsWith(plist.first, kPlist))
        {
            std::string texture = plist.first.substr(0, plist.first.size() - kPlist.size()) + ".png";
            _resources.emplace_back(plist.second, texture);
        }
    }
}

void LayerLoader::loadCurrentTexture()
{
    engine::log("LayerLoader::loadCurrentTexture(), _progress = %d, _resources.size() = %d", _progress,
                static_cast<int>(_resources.size()));
    if (static_cast<size_t>(_progress) < _resources.size())
        requestCurrentTexture();
}

void LayerLoader::requestCurrentTexture()
{
    const Resource& resource = _resources[_progress];
    std::weak_ptr<LayerLoader*> self = _self;
    // The name is copied because the callback may run after _resources has grown and moved its
    // entries.
    std::string name = resource.first;
    engine::TextureCache::getInstance()->addImageAsync(resource.second,
                                                       [self, name](engine::Texture2D* texture)
                                                       {
                                                           std::shared_ptr<LayerLoader*> loader = self.lock();
                                                           if (loader && *loader)
                                                               (*loader)->progress(texture, name);
                                                       });
}

void LayerLoader::progress(engine::Texture2D* texture, const std::string& name)
{
    // The finished callback may release the last outside reference to the loader; this one keeps
    // it alive until the method returns.
    IntrusivePtr<LayerLoader> keep(this);
    engine::log("LayerLoader: progress(), _progress = %d, resourcename = %s", _progress, name.c_str());
    // The delivery counts whatever the texture pointer is, so a null texture also moves loading on
    // to the next resource.
    ++_progress;
    _stallTimer = 0;
    // Plists are loaded once the texture of the same name has been delivered; several may share
    // one name.
    for (const Plist& plist : _plists)
        if (plist.second == name)
            ImageManager::shared().load_plist(plist.first, plist.second);
    loadCurrentTexture();
    checkFinishLoading();
}

void LayerLoader::checkFinishLoading()
{
    // Both progress() and update() come here, and the flag keeps the callback from running a
    // second time.
    if (_finished)
        return;
    bool done = static_cast<size_t>(_progress) >= _resources.size();
    if (_minimalLoadingDuration > 0)
    {
        engine::log("LayerLoader: checkFinishLoading(), _progress = %d, _resources.size() = %d", _progress,
                    static_cast<int>(_resources.size()));
        // Time advances in update(), so when the textures arrive early it is a later frame that
        // finishes the loading.
        done = done && _elapsed >= _minimalLoadingDuration;
    }
    if (!done)
        return;
    // Set before the callback, which might lead back into this method.
    _finished = true;
    unscheduleUpdate();
    // Done before the callback so that textures it creates already get this default format.
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::Texture2D::PixelFormat::RGBA8888);
    if (_finishedCallback)
    {
        // Calling a copy keeps the running function intact even if it leads to _finishedCallback
        // being replaced.
        std::function<void()> finished = _finishedCallback;
        finished();
    }
}

// With nothing to load the bar is full at once (an empty list would divide by 0).
float LayerLoader::getLoadingPercent() const
{
    float percent = 100.f;
    // The texture being loaded counts as done: with 4 resources the bar starts at 25, shows 100
    // while the last one loads, and the 125 computed after it is capped.
    if (!_resources.empty())
        percent = std::min(100.f,
                           100.f * static_cast<float>(_progress + 1) / static_cast<float>(_resources.size()));
    // The slower of the two measures wins: 1 s into a minimal 4 s the bar shows at most 25, even
    // with all textures loaded.
    if (_minimalLoadingDuration > 0)
        percent = std::min(percent, 100.f * _elapsed / _minimalLoadingDuration);
    return percent;
}

void LayerLoader::update(float dt)
{
    IntrusivePtr<LayerLoader> keep(this);
    _elapsed += dt;
    checkFinishLoading();
    const float percent = getLoadingPercent();
    _bar->setPercentage(percent);
    if (_reportProgress)
    {
        _reportTimer += dt;
        if (_reportTimer >= kReportInterval)
        {
            _reportTimer = 0;
            if (reportFunction())
                reportFunction()(std::min(100, static_cast<int>(percent)));
        }
    }
    if (!_finished)
        checkStall(dt);
}

void LayerLoader::checkStall(float dt)
{
    _stallTimer += dt;
    // With all textures delivered and just the minimal duration left to wait for, there is nothing
    // to ask for again.
    if (_stallTimer <= kStallTime || static_cast<size_t>(_progress) >= _resources.size())
        return;
    _stallTimer = 0;
    // A copy, because progress() may run the finished callback while the name is still in use.
    const Resource resource = _resources[_progress];
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    // The old callback is detached first; otherwise a late delivery would advance _progress a
    // second time for the same texture.
    cache->unbindImageAsync(resource.second);
    if (engine::Texture2D* texture = cache->getTextureForKey(resource.second))
    {
        engine::log("LayerLoader::update() callback did not called, image loaded, name=%s",
                    resource.first.c_str());
        // The texture is already in the cache, so this stands in for the callback that did not
        // come.
        progress(texture, resource.first);
    }
    else
    {
        engine::log("LayerLoader::update() callback did not called, image not loaded, name=%s",
                    resource.first.c_str());
        // The index stays the same and the timer restarts, giving the repeated request another
        // full second.
        requestCurrentTexture();
    }
}
