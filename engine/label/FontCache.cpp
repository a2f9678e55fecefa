/*
 * Resolves font names to full paths and hands out one shared font object per path, or per path and
 * pixel size. A TrueType request goes from name to path, then through a size check to the face,
 * which all sizes of a file share. The maps hold counted references while callers get plain
 * pointers, so a caller must hold its own reference to keep a font past removeUnusedFonts or
 * resetInstance. Failures return null and are remembered in two sets, one for messages already
 * logged and one for unusable files.
 */
#include "engine/label/FontCache.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/director/Shutdown.h"
#include "engine/files/FileUtils.h"
#include "engine/label/SystemFonts.h"
#include "engine/texture/ContentScale.h"

namespace engine
{

static std::unique_ptr<FontCache> s_fontCache;

// Returns null once Shutdown is closed and the cache is gone, so teardown does not build a new
// one.
FontCache* FontCache::getInstance()
{
    if (!s_fontCache && !Shutdown::isClosed())
    {
        s_fontCache.reset(new FontCache());
        Shutdown::add(&s_fontCache, resetInstance);
    }
    return s_fontCache.get();
}

void FontCache::resetInstance()
{
    s_fontCache.reset();
}

BitmapFont* FontCache::getBitmapFont(const std::string& file)
{
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(ContentScale::pick(file));
    if (fullPath.empty())
    {
        if (firstFailure(file))
            log("Label: bitmap font [%s] not found", file.c_str());
        return nullptr;
    }
    auto it = _bitmapFonts.find(fullPath);
    if (it != _bitmapFonts.end())
        return it->second.get();
    // A broken file has explained itself once; it is not read again.
    if (_broken.count(fullPath))
        return nullptr;
    BitmapFont* font = BitmapFont::create(fullPath);
    if (!font)
    {
        _broken.insert(fullPath);
        return nullptr;
    }
    _bitmapFonts[fullPath] = font;
    return font;
}

TrueTypeFace* FontCache::faceForFullPath(const std::string& fullPath)
{
    auto it = _faces.find(fullPath);
    if (it != _faces.end())
        return it->second.get();
    if (_broken.count(fullPath))
        return nullptr;
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(fullPath);
    TrueTypeFace* face = nullptr;
    if (bytes.empty())
        log("Label: cannot read TrueType font [%s]", fullPath.c_str());
    else
        face = TrueTypeFace::create(fullPath, std::move(bytes));
    if (!face)
    {
        _broken.insert(fullPath);
        return nullptr;
    }
    _faces[fullPath] = face;
    return face;
}

TrueTypeFont* FontCache::trueTypeFontForFullPath(const std::string& fullPath, float pixelSize)
{
    // Written as a negation so that NaN is refused too; inside a map key it would break the
    // ordering.
    if (!(pixelSize > 0.f) || pixelSize > kMaxPixelSize)
    {
        // The suffix keeps this message apart from other reports on the file; further bad sizes of
        // the same file stay quiet.
        if (firstFailure(fullPath + "#size"))
            log("Label: font size %g of [%s] is not in 0..%g", double(pixelSize), fullPath.c_str(),
                double(kMaxPixelSize));
        return nullptr;
    }
    // Sizes are compared exactly: 12 and 12.5 give two fonts over one face.
    auto key = std::make_pair(fullPath, pixelSize);
    auto it = _trueTypeFonts.find(key);
    if (it != _trueTypeFonts.end())
        return it->second.get();
    TrueTypeFace* face = faceForFullPath(fullPath);
    if (!face)
        return nullptr;
    TrueTypeFont* font = TrueTypeFont::create(face, pixelSize);
    _trueTypeFonts[key] = font;
    return font;
}

TrueTypeFont* FontCache::getTrueTypeFont(const std::string& file, float pixelSize)
{
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(file);
    if (fullPath.empty())
    {
        if (firstFailure(file))
            log("Label: TrueType font [%s] not found", file.c_str());
        return nullptr;
    }
    return trueTypeFontForFullPath(fullPath, pixelSize);
}

TrueTypeFont* FontCache::getSystemFont(const std::string& name, float pixelSize)
{
    std::string fullPath = SystemFonts::fullPathFor(name);
    if (fullPath.empty())
    {
        if (firstFailure("system:" + name))
            log("Label: no TrueType file for system font [%s] (looked for fonts/%s.ttf and %s)", name.c_str(),
                name.c_str(), SystemFonts::fileNameFor(name).c_str());
        return nullptr;
    }
    return trueTypeFontForFullPath(fullPath, pixelSize);
}

void FontCache::removeUnusedFonts()
{
    auto dropUnused = [](auto& table)
    {
        // A count of 1 is the map's own reference. Erasing returns the next iterator, so the loop
        // must not advance it again.
        for (auto it = table.begin(); it != table.end();)
            it = it->second->getReferenceCount() == 1 ? table.erase(it) : std::next(it);
    };
    dropUnused(_bitmapFonts);
    dropUnused(_trueTypeFonts);
    // Faces go last, because a font dropped just above may have held the last other reference to
    // its face.
    dropUnused(_faces);
}

}  // namespace engine
