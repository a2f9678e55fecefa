/*
 * Keeps sprite frames in a name table and, beside it, a record for each loaded sheet of the names
 * it added and the ID of the frame put under each. The sheet-loading calls end in addFromSheet,
 * which resolves the path, parses, gets the texture and checks the frames before it changes either
 * table. Later queries compare the recorded ID with the frame now under the name, so a name taken
 * over by another frame no longer counts for the sheet. Removals must also drop records with
 * nothing left, since a remaining record makes addFromSheet return early.
 */
#include "engine/sprite/SpriteFrameCache.h"

#include <algorithm>
#include <memory>

#include "engine/base/Log.h"
#include "engine/director/Shutdown.h"
#include "engine/files/FileUtils.h"
#include "engine/sprite/SpriteSheetParser.h"
#include "engine/texture/TextureCache.h"

namespace engine
{

static std::unique_ptr<SpriteFrameCache> g_sharedFrameCache;

SpriteFrameCache* SpriteFrameCache::getInstance()
{
    // Once Shutdown is closed no new cache is made, so a call after the reset returns null.
    if (!g_sharedFrameCache && !Shutdown::isClosed())
    {
        g_sharedFrameCache = std::make_unique<SpriteFrameCache>();
        Shutdown::add(&g_sharedFrameCache, resetInstance);
    }
    return g_sharedFrameCache.get();
}

void SpriteFrameCache::resetInstance()
{
    g_sharedFrameCache.reset();
}

std::string SpriteFrameCache::sheetKey(const std::string& plist) const
{
    // With the full path as key, different spellings that resolve to one file share a record. An
    // empty result means not found and is never stored as a key.
    return FileUtils::getInstance()->fullPathForFilename(plist);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
    return addFromSheet(plist, nullptr, "");
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile)
{
    return addFromSheet(plist, nullptr, textureFile);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture)
{
    if (!texture)
    {
        log("SpriteFrameCache: no texture given for sprite sheet [%s]", plist.c_str());
        return false;
    }
    return addFromSheet(plist, texture, "");
}

// The sheet's texture file: named in its metadata relative to the sheet's folder (or found along the
// search paths), else the sheet's own name with ".png".
static std::string sheetTexturePath(const std::string& fullPlist, const std::string& named)
{
    size_t slash = fullPlist.find_last_of('/');
    std::string folder = slash == std::string::npos ? "" : fullPlist.substr(0, slash + 1);
    if (named.empty())
    {
        size_t dot = fullPlist.find_last_of('.');
        // A dot starts an extension only after the last slash: "ui/a.b/menu" has its last dot at
        // index 4 and its last slash at 6, so it becomes "ui/a.b/menu.png".
        bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
        return (hasExtension ? fullPlist.substr(0, dot) : fullPlist) + ".png";
    }
    if (FileUtils::isAbsolutePath(named))
        return named;
    FileUtils* files = FileUtils::getInstance();
    if (files->isFileExist(folder + named))
        return folder + named;
    return named;
}

// Whether every frame lies inside the texture (a rotated frame stands turned in it).
static bool framesFitTexture(const SpriteSheetParser& parser, const Texture2D& texture, std::string& error)
{
    const float slack = 0.5f;
    for (const SpriteSheetParser::Frame& f : parser.getFrames())
    {
        // A rotated 100x40 frame at (200,20) takes 40x100, ends at (240,120) and fits a 256x128
        // texture; unrotated it would end at x = 300 and be rejected.
        float w = f.rotated ? f.rect.size.height : f.rect.size.width;
        float h = f.rotated ? f.rect.size.width : f.rect.size.height;
        const Size points = texture.getContentSize();
        if (f.rect.origin.x + w > points.width + slack || f.rect.origin.y + h > points.height + slack)
        {
            error = "frame '" + f.name + "' lies outside its " + std::to_string(int(points.width)) + "x" +
                    std::to_string(int(points.height)) + " texture";
            return false;
        }
    }
    return true;
}

bool SpriteFrameCache::addFromSheet(const std::string& plist, Texture2D* texture,
                                    const std::string& textureFile)
{
    std::string fullPlist = sheetKey(plist);
    if (fullPlist.empty())
    {
        log("SpriteFrameCache: sprite sheet not found [%s]", plist.c_str());
        return false;
    }
    // Returns before the texture arguments are looked at, so naming another texture for a loaded
    // sheet changes nothing while its record exists.
    if (_sheets.count(fullPlist))
        return true;
    SpriteSheetParser parser;
    if (!parser.parse(FileUtils::getInstance()->getValueMapFromFile(fullPlist)))
    {
        log("SpriteFrameCache: malformed sprite sheet [%s]: %s", fullPlist.c_str(),
            parser.getError().c_str());
        return false;
    }
    RefPtr<Texture2D> sheetTexture = texture;
    if (!sheetTexture)
    {
        std::string path =
            textureFile.empty() ? sheetTexturePath(fullPlist, parser.getTextureFileName()) : textureFile;
        sheetTexture = TextureCache::getInstance()->addImage(path);
        if (!sheetTexture)
        {
            log("SpriteFrameCache: texture [%s] of sprite sheet [%s] cannot be loaded", path.c_str(),
                fullPlist.c_str());
            return false;
        }
    }
    std::string error;
    if (!framesFitTexture(parser, *sheetTexture, error))
    {
        log("SpriteFrameCache: malformed sprite sheet [%s]: %s", fullPlist.c_str(), error.c_str());
        return false;
    }
    // The checks that return false all come before this line, so a rejected sheet leaves neither
    // frames nor a record.
    std::vector<Loaded>& added = _sheets[fullPlist];
    for (const SpriteSheetParser::Frame& f : parser.getFrames())
    {
        SpriteFrame* frame =
            SpriteFrame::createWithTexture(sheetTexture.get(), f.rect, f.rotated, f.offset, f.originalSize);
        addSpriteFrame(frame, f.name);
        added.push_back(Loaded{f.name, frame->getID()});
        // Aliases store the same frame object and so the same ID, but each needs its own entry to
        // be removed along with the sheet.
        for (const std::string& alias : f.aliases)
        {
            addSpriteFrame(frame, alias);
            added.push_back(Loaded{alias, frame->getID()});
        }
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const
{
    std::string key = sheetKey(plist);
    return !key.empty() && _sheets.count(key) > 0;
}

std::vector<std::string> SpriteFrameCache::getSpriteFrameNamesFromFile(const std::string& plist) const
{
    std::vector<std::string> names;
    auto sheet = _sheets.find(sheetKey(plist));
    if (sheet == _sheets.end())
        return names;
    for (const Loaded& loaded : sheet->second)
        if (stillLoaded(loaded))
            names.push_back(loaded.name);
    return names;
}

// The ID tells the sheet's own frame from a later one stored under the same name, which looking up
// the name alone could not.
bool SpriteFrameCache::stillLoaded(const Loaded& loaded) const
{
    SpriteFrame* frame = getSpriteFrameByName(loaded.name);
    return frame && frame->getID() == loaded.frameId;
}

void SpriteFrameCache::pruneSheets()
{
    // One surviving name keeps the whole record. For a sheet that had no frames the list is empty
    // and none_of is true, so its record goes at the next prune.
    std::erase_if(_sheets,
                  [this](const auto& sheet)
                  {
                      return std::none_of(sheet.second.begin(), sheet.second.end(),
                                          [this](const Loaded& loaded) { return stillLoaded(loaded); });
                  });
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    // Ignoring null keeps null frames out of the table; the removals below call through its
    // entries without checking.
    if (frame)
        _frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    _frames.erase(name);
    pruneSheets();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist)
{
    auto sheet = _sheets.find(sheetKey(plist));
    if (sheet == _sheets.end())
        return;
    for (const Loaded& loaded : sheet->second)
        if (stillLoaded(loaded))
            _frames.erase(loaded.name);
    // Erased last because the loop above reads the names from this record.
    _sheets.erase(sheet);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture)
{
    std::erase_if(_frames, [texture](const auto& entry) { return entry.second->getTexture() == texture; });
    pruneSheets();
}

void SpriteFrameCache::removeUnusedSpriteFrames()
{
    // A frame under several names (aliases) is held once per name; decide before releasing any.
    std::map<SpriteFrame*, unsigned> names;
    for (const auto& [name, frame] : _frames)
        ++names[frame.get()];
    std::vector<std::string> unused;
    // The cache's own references equal the number of names: a frame with one alias counts 2, so a
    // reference count of 2 means unused and 3 means someone else holds it.
    for (const auto& [name, frame] : _frames)
        if (frame->getReferenceCount() == names[frame.get()])
            unused.push_back(name);
    for (const std::string& name : unused)
        _frames.erase(name);
    pruneSheets();
}

void SpriteFrameCache::removeSpriteFrames()
{
    // Both tables are cleared together; a record left behind would make the next load of that
    // sheet return true without adding its frames.
    _frames.clear();
    _sheets.clear();
}

}  // namespace engine
