/*
 * Keeps two maps that load_plist fills: prefixed names to frames, and sheets to the texture of
 * their first newly registered frame. Both maps hold references, so unloading has to clear them
 * before the engine can find a texture unused. The static lookups go through the shared instance
 * and try registered frames before image files.
 */
#include "ml/ImageManager.h"

#include <algorithm>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/texture/Placeholder.h"
#include "engine/texture/Texture2D.h"
#include "engine/texture/TextureCache.h"

namespace
{
const char* const kKeySeparator = "::";
// Lives outside the instance, so the count runs on when one instance is destroyed and another
// made, and earlier values do not come back.
uint64_t g_version = 1;
}  // namespace

ImageManager::ImageManager()
{
    changed();
}

ImageManager::~ImageManager()
{
    changed();
}

uint64_t ImageManager::version()
{
    return g_version;
}

void ImageManager::changed()
{
    ++g_version;
}

void ImageManager::load_plist(const std::string& sheet, const std::string& key)
{
    // The test is by sheet, not key: while the record stands, loading the same sheet under a
    // second key registers nothing.
    if (_sheetTextures.count(sheet) != 0)
        return;
    // A local cache, gone on return; the frames outlive it because _frames retains them.
    engine::SpriteFrameCache sheetFrames;
    if (!sheetFrames.addSpriteFramesWithFile(sheet))
        return;
    // Frame "ok.png" of "ui.plist" becomes "ui::ok.png" under key "ui", and "ui.plist::ok.png"
    // without a key.
    const std::string prefix = (key.empty() ? sheet : key) + kKeySeparator;
    engine::Texture2D* texture = nullptr;
    for (const auto& [name, frame] : sheetFrames.getSpriteFrames())
    {
        if (_frames.count(prefix + name) != 0)
        {
            engine::log(
                "ImageManager: frame [%s] of [%s] is already loaded from another sheet; the first is kept",
                (prefix + name).c_str(), sheet.c_str());
            continue;
        }
        _frames[prefix + name] = frame.get();
        changed();
        if (!texture)
            texture = frame->getTexture();
    }
    // When every frame was a duplicate, no record is made, so a later call reads the sheet again.
    if (texture)
        _sheetTextures[sheet] = texture;
}

void ImageManager::unload_plist(const std::string& key)
{
    // The separator belongs to the prefix, so key "ui" does not match "ui2::ok.png".
    const std::string prefix = key + kKeySeparator;
    // Names are collected first because erasing inside the loop would invalidate its iterator;
    // sorting gives the log a fixed order that the unordered map lacks.
    std::vector<std::string> names;
    for (const auto& [name, frame] : _frames)
        if (name.starts_with(prefix))
            names.push_back(name);
    std::sort(names.begin(), names.end());
    std::set<engine::Texture2D*> textures;
    for (const std::string& name : names)
    {
        engine::log("unload: [%s]", name.c_str());
        auto frame = _frames.find(name);
        // Taken before the erase, which may release the frame. These raw pointers are only
        // compared afterwards.
        textures.insert(frame->second->getTexture());
        _frames.erase(frame);
        changed();
    }
    // Matched by texture because the key may differ from the sheet name; another sheet sharing the
    // texture loses its record too.
    std::erase_if(_sheetTextures,
                  [&textures](const auto& record) { return textures.count(record.second) != 0; });
}

void ImageManager::addUnloadPlist(const std::string& name)
{
    _reserved.insert(name);
}

void ImageManager::unloadReservedPlists()
{
    for (const std::string& name : _reserved)
    {
        unload_plist(name);
        // Covers a sheet whose frames were not found under its own name, so that its record does
        // not keep the texture alive.
        _sheetTextures.erase(name);
    }
    _reserved.clear();
    // Comes last, once the references held here have been dropped.
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

engine::Texture2D* ImageManager::textureForPLIST(const std::string& sheet) const
{
    auto record = _sheetTextures.find(sheet);
    if (record == _sheetTextures.end())
    {
        engine::log("texture for plist[%s] not found", sheet.c_str());
        return nullptr;
    }
    return record->second;
}

engine::SpriteFrame* ImageManager::spriteFrame(const std::string& name) const
{
    auto frame = _frames.find(name);
    return frame == _frames.end() ? nullptr : frame->second.ptr();
}

IntrusivePtr<engine::Sprite> ImageManager::sprite(const std::string& name)
{
    engine::SpriteFrame* frame = shared().spriteFrame(name);
    IntrusivePtr<engine::Sprite> result =
        frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create(name);
    if (!result)
    {
        engine::log("ImageManager: no sprite frame or image [%s]; a placeholder is shown instead",
                    name.c_str());
        result = engine::Sprite::createWithTexture(engine::placeholderTexture());
    }
    return result;
}

bool ImageManager::exists(const std::string& name)
{
    return !name.empty() &&
           (shared().spriteFrame(name) != nullptr || engine::FileUtils::getInstance()->isFileExist(name));
}

engine::Texture2D* ImageManager::texture(const std::string& name)
{
    TD_ASSERT(shared().spriteFrame(name) == nullptr);
    return engine::TextureCache::getInstance()->addImage(name);
}
