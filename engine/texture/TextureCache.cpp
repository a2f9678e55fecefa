/*
 * Keeps one texture per image file or key and loads files either at once or through a background
 * loader. An asynchronous request waits in `_loading` under its full path, moves to `_ready` when
 * the loader's result is collected, and is answered from update() in a frame other than the one it
 * was made in. Requests that need no loading go straight to `_ready`, so callbacks never run
 * inside addImageAsync(). The update is scheduled only while one of the two containers has
 * entries.
 */
#include "engine/texture/TextureCache.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Shutdown.h"
#include "engine/files/FileUtils.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/texture/ContentScale.h"
#include "engine/texture/Image.h"
#include "engine/texture/TextureLoader.h"

namespace engine
{

// One request for a file that is still loading; `frame` is the frame in which it was made and
// travels on into Ready.
struct TextureCache::Waiting
{
    uint64_t id = 0;
    LoadCallback callback;
    uint64_t frame = 0;
};

// A request whose outcome is known. The reference keeps the texture alive until the callback has
// run, even if the cache drops it first; a failed load leaves it null.
struct TextureCache::Ready
{
    uint64_t id = 0;
    std::string fullPath;
    RefPtr<Texture2D> texture;
    LoadCallback callback;
    uint64_t frame = 0;
};

static TextureCache* g_textureCache = nullptr;

TextureCache* TextureCache::getInstance()
{
    // Once shutdown has closed, no new cache is made and the result is null.
    if (!g_textureCache && !Shutdown::isClosed())
    {
        g_textureCache = new TextureCache();
        Shutdown::add(&g_textureCache, resetInstance);
    }
    return g_textureCache;
}

void TextureCache::resetInstance()
{
    delete g_textureCache;
    g_textureCache = nullptr;
}

TextureCache::TextureCache() : _loader(std::make_unique<TextureLoader>()) {}

// The scheduled function captures `this`, so it must be removed before the object goes. The
// director may already be gone by then, hence the check.
TextureCache::~TextureCache()
{
    _loader.reset();
    // Scheduled only while requests are open (see update).
    if (!_loading.empty() || !_ready.empty())
        if (Director* director = Director::getInstance())
            director->getScheduler()->unscheduleUpdate(this);
}

// The file read for an image name: its "@2x" sibling where the content scale asks for that.
static std::string fullPathOf(const std::string& name)
{
    return FileUtils::getInstance()->fullPathForFilename(ContentScale::pick(name));
}

static void logUnreadable(const std::string& fullPath, bool fileRead)
{
    if (fileRead)
        log("TextureCache: [%s] is not a readable PNG or JPEG image of at most %d pixels a side",
            fullPath.c_str(), Image::kMaxDimension);
    else
        log("TextureCache: cannot read image file [%s]", fullPath.c_str());
}

// Overwrites whatever is stored under the path, so callers look in the cache first.
Texture2D* TextureCache::insertLoaded(const std::string& fullPath, Image& image)
{
    Texture2D* texture = Texture2D::createWithImage(image, fullPath);
    if (texture)
        _textures[fullPath] = texture;
    return texture;
}

Texture2D* TextureCache::addImage(const std::string& path)
{
    if (Texture2D* cached = getTextureForKey(path))
        return cached;
    std::string fullPath = fullPathOf(path);
    if (fullPath.empty())
    {
        log("TextureCache: image file not found [%s]", path.c_str());
        return nullptr;
    }
    std::vector<uint8_t> data = Image::readFile(fullPath);
    Image image;
    // Header-only loading leaves the pixels to Texture2D::getPixels(), which reads the file again
    // when they are wanted.
    bool ok = !data.empty() && (_decodeOnLoad ? image.initWithImageData(data.data(), data.size())
                                              : image.initWithHeader(data.data(), data.size()));
    if (!ok)
    {
        logUnreadable(fullPath, !data.empty());
        return nullptr;
    }
    return insertLoaded(fullPath, image);
}

// An existing key wins: the stored texture is returned and `image` is left untouched, so new
// content needs the old key removed first. With an empty key the texture is not cached, and the
// caller must retain it to keep it.
Texture2D* TextureCache::addImage(Image& image, const std::string& key)
{
    if (!key.empty())
    {
        auto it = _textures.find(key);
        if (it != _textures.end())
            return it->second.get();
    }
    Texture2D* texture = Texture2D::createWithImage(image, key);
    if (!texture)
    {
        log("TextureCache: cannot make a texture of an empty image [%s]", key.c_str());
        return nullptr;
    }
    if (!key.empty())
        _textures[key] = texture;
    return texture;
}

uint64_t TextureCache::currentFrame() const
{
    return Director::getInstance()->getTotalFrames();
}

void TextureCache::addImageAsync(const std::string& path, LoadCallback callback)
{
    uint64_t id = _nextRequestId++;
    uint64_t frame = currentFrame();
    std::string fullPath = fullPathOf(path);
    Texture2D* cached = getTextureForKey(path);
    if (cached || fullPath.empty())
    {
        if (!cached)
            log("TextureCache: image file not found [%s]", path.c_str());
        // A file that was not found is answered too, with a null texture. Without a full path the
        // name given is stored, and unbindImageAsync() falls back to the same name to find the
        // request.
        _ready.push_back(Ready{id, fullPath.empty() ? path : fullPath, cached, std::move(callback), frame});
    }
    else
    {
        // Requests for the same file share one entry, and only the first one queues a load.
        auto [it, fresh] = _loading.try_emplace(fullPath);
        it->second.push_back(Waiting{id, std::move(callback), frame});
        if (fresh)
            _loader->enqueue(fullPath, _decodeOnLoad);
    }
    ensureScheduled();
}

void TextureCache::unbindImageAsync(const std::string& path)
{
    std::string fullPath = fullPathOf(path);
    if (fullPath.empty())
        fullPath = path;
    auto it = _loading.find(fullPath);
    // The entry itself stays because the loader still has the file in hand. A new request for it
    // then joins that load instead of queueing another, and the finished texture is cached even if
    // nobody waits.
    if (it != _loading.end())
        it->second.clear();
    std::erase_if(_ready, [&](const Ready& r) { return r.fullPath == fullPath; });
}

void TextureCache::unbindAllImageAsync()
{
    for (auto& [fullPath, waiting] : _loading)
        waiting.clear();
    _ready.clear();
}

size_t TextureCache::getPendingCallbackCount() const
{
    size_t n = _ready.size();
    for (const auto& [fullPath, waiting] : _loading)
        n += waiting.size();
    return n;
}

// Only waits for the loader; the results are still collected and the callbacks still run in
// update().
void TextureCache::waitForLoader()
{
    _loader->waitUntilIdle();
}

void TextureCache::ensureScheduled()
{
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // A reset director comes with a new scheduler that has never heard of us.
    if (!scheduler->isUpdateScheduled(this))
        scheduler->scheduleUpdate([this](float dt) { update(dt); }, this, 0, false);
}

// Collecting comes first so that a load finished since the last frame can be answered in this one.
// The check for remaining work comes last because callbacks may have added requests.
void TextureCache::update(float dt)
{
    collectResults();
    deliverDue();
    if (_loading.empty() && _ready.empty())
        Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void TextureCache::collectResults()
{
    // No callback runs in this loop, so nothing can change `_loading` while `it` is in use; the
    // callbacks are only moved to `_ready`.
    for (TextureLoader::Result& result : _loader->takeResults())
    {
        auto it = _loading.find(result.fullPath);
        // A sync addImage may have loaded the file meanwhile: keep the texture already handed out.
        Texture2D* texture = getTextureForKey(result.fullPath);
        if (!texture && result.ok)
            texture = insertLoaded(result.fullPath, result.image);
        if (!texture)
            logUnreadable(result.fullPath, result.fileRead);
        if (it == _loading.end())
            continue;
        for (Waiting& w : it->second)
            _ready.push_back(Ready{w.id, result.fullPath, texture, std::move(w.callback), w.frame});
        _loading.erase(it);
    }
}

void TextureCache::deliverDue()
{
    uint64_t now = currentFrame();
    // One at a time: a callback may add requests (due in a later frame) or cancel others.
    for (;;)
    {
        // The search starts over after each callback, since the callback may have changed the
        // vector. A request made in frame 10 is passed over while `now` is 10 and found in frame
        // 11.
        auto due =
            std::find_if(_ready.begin(), _ready.end(), [now](const Ready& r) { return r.frame != now; });
        if (due == _ready.end())
            return;
        // The entry is moved out and erased before the call, so a callback that cancels requests
        // cannot destroy the one being run.
        Ready ready = std::move(*due);
        _ready.erase(due);
        if (ready.callback)
            ready.callback(ready.texture.get());
    }
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const
{
    auto it = _textures.find(key);
    if (it != _textures.end())
        return it->second.get();
    std::string fullPath = fullPathOf(key);
    if (fullPath.empty())
        return nullptr;
    it = _textures.find(fullPath);
    return it == _textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeUnusedTextures()
{
    // A count of 1 means that only the cache still holds the texture. One waiting in `_ready` has
    // a second reference and stays.
    std::erase_if(_textures, [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
}

// Compares the object rather than the key, so the texture goes from every key it is stored under.
void TextureCache::removeTexture(Texture2D* texture)
{
    std::erase_if(_textures, [texture](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::removeTextureForKey(const std::string& key)
{
    // The key is resolved to a file only when nothing was stored under it literally.
    if (_textures.erase(key) == 0)
    {
        std::string fullPath = fullPathOf(key);
        if (!fullPath.empty())
            _textures.erase(fullPath);
    }
}

// Textures that others retain live on, but the next addImage() for the same file makes a new one.
// Open requests are not cancelled.
void TextureCache::removeAllTextures()
{
    _textures.clear();
}

// Reaches only the textures still in the cache; their pixels and sizes stay as they are.
void TextureCache::dropBackendData()
{
    for (auto& [key, texture] : _textures)
        texture->setBackendData(nullptr);
}

}  // namespace engine
