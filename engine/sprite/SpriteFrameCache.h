#pragma once
// Sprite frames by name, filled from sprite sheets (SpriteSheetParser) or one by one. There is a shared
// instance (getInstance; tests reset it), and private instances can be made for frames that must not
// reach the shared one.
#include <map>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/sprite/SpriteFrame.h"

namespace engine
{
class Texture2D;

class SpriteFrameCache
{
public:
    static SpriteFrameCache* getInstance();
    static void resetInstance();
    SpriteFrameCache() = default;
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // Adds every frame of the sheet; its texture is the metadata's file, relative to the sheet's folder
    // (the sheet's name with ".png" when none is named). A sheet already loaded is not read again.
    // A missing or malformed sheet or texture: a log line naming the file and what is wrong, nothing
    // added, false.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with the texture given (a file through the search paths, or a texture).
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // True from a successful add until the sheet's frames are all removed.
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // The names (aliases included) the sheet added that still stand for its frames.
    std::vector<std::string> getSpriteFrameNamesFromFile(const std::string& plist) const;

    // Replaces a frame of the same name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // By name or alias; null when unknown (no log: callers report).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    const std::map<std::string, RefPtr<SpriteFrame>>& getSpriteFrames() const { return _frames; }

    void removeSpriteFrameByName(const std::string& name);
    // Removes the frames the sheet added (those since replaced by another sheet stay).
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFramesFromTexture(Texture2D* texture);
    // Drops frames that nothing but the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();

private:
    struct Loaded
    {
        std::string name;
        int frameId;
    };
    std::string sheetKey(const std::string& plist) const;
    bool addFromSheet(const std::string& plist, Texture2D* texture, const std::string& textureFile);
    // Whether `name` still stands for the frame the sheet put there.
    bool stillLoaded(const Loaded& loaded) const;
    // Forgets sheets none of whose frames are left, so they can be loaded again.
    void pruneSheets();

    std::map<std::string, RefPtr<SpriteFrame>> _frames;
    // Full sheet path → what it added.
    std::map<std::string, std::vector<Loaded>> _sheets;
};

}  // namespace engine
