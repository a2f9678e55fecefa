#pragma once
// Every texture of the program by key (the full path of its file, or the key given to a generated one).
// Files load at once (addImage) or on the background loader (addImageAsync), whose callbacks run on the
// main thread from the director's scheduler, at the earliest in the frame after the request (a request
// made between frames counts as made in the coming frame). One per process; tests reset it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scheduler/SchedulerTarget.h"
#include "engine/texture/Texture2D.h"

namespace engine
{
class Image;
class TextureLoader;

class TextureCache : public SchedulerTarget
{
public:
    // Receives the texture, or null when the file is missing or no image (logged).
    using LoadCallback = std::function<void(Texture2D*)>;

    static TextureCache* getInstance();
    // Stops the loader, forgets every texture and pending request; no callback runs afterwards.
    static void resetInstance();
    ~TextureCache();

    // The cached texture of the file, loading it now when needed. Null, with a log line naming the
    // file, when it is missing or not a PNG/JPEG image.
    Texture2D* addImage(const std::string& path);
    // A texture of generated pixels under `key` (an existing texture of that key is returned instead).
    // An empty key makes a texture that is not cached.
    Texture2D* addImage(Image& image, const std::string& key);
    // Loads on the background loader. Several files may be pending; asking for a pending file again
    // joins its load; an already cached file is answered in the next frame too.
    void addImageAsync(const std::string& path, LoadCallback callback);
    // Cancels the callbacks of a pending file: they never run. The load itself goes on and its texture
    // still enters the cache.
    void unbindImageAsync(const std::string& path);
    void unbindAllImageAsync();
    // Requests whose callbacks have not run yet.
    size_t getPendingCallbackCount() const;
    // Files on the background loader or waiting to be taken from it.
    size_t getLoadingFileCount() const { return _loading.size(); }
    // Blocks until the loader has finished every queued file (the callbacks still come in a frame).
    void waitForLoader();

    // By key, or by the full path the key resolves to; null when not cached.
    Texture2D* getTextureForKey(const std::string& key) const;
    // Drops textures that nothing but the cache holds.
    void removeUnusedTextures();
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    size_t getTextureCount() const { return _textures.size(); }

    // When on, files are decoded while loading (a drawing backend wants pixels at once); when off (the
    // default), only headers are read and pixels are decoded on first use.
    void setDecodeOnLoad(bool on) { _decodeOnLoad = on; }
    bool isDecodeOnLoad() const { return _decodeOnLoad; }
    // The graphics context was lost: every texture forgets its backend object.
    void dropBackendData();

private:
    struct Waiting;
    struct Ready;
    TextureCache();
    Texture2D* insertLoaded(const std::string& fullPath, Image& image);
    void ensureScheduled();
    void update(float dt);
    void collectResults();
    void deliverDue();
    uint64_t currentFrame() const;

    std::map<std::string, RefPtr<Texture2D>> _textures;
    // Full path → callbacks waiting for its load.
    std::map<std::string, std::vector<Waiting>> _loading;
    std::vector<Ready> _ready;
    std::unique_ptr<TextureLoader> _loader;
    uint64_t _nextRequestId = 1;
    bool _decodeOnLoad = false;
};

}  // namespace engine
