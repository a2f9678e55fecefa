/*
 * Builds a font from its description: create reads the text, BitmapFontParser fills _data, and
 * loadPages fetches the page textures and turns the glyphs' page ids into indices into _pages.
 * After that the data stays unchanged and the getters are plain lookups.
 */
#include "engine/label/BitmapFont.h"

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/label/BitmapFontParser.h"
#include "engine/texture/ContentScale.h"
#include "engine/texture/TextureCache.h"

namespace engine
{

BitmapFont* BitmapFont::create(const std::string& fullPath)
{
    std::string text = FileUtils::getInstance()->getStringFromFile(fullPath);
    if (text.empty())
    {
        log("BitmapFont: cannot read [%s]", fullPath.c_str());
        return nullptr;
    }
    auto* font = new BitmapFont(fullPath);
    // loadPages needs the parsed pages; the && keeps it from running after a failed parse.
    return autoreleasedOrNull(font, BitmapFontParser::parse(text, fullPath, font->_data) && font->loadPages());
}

bool BitmapFont::loadPages()
{
    // Stays empty for a path without a slash, which leaves relative page files as written.
    std::string folder;
    size_t slash = getPath().find_last_of('/');
    if (slash != std::string::npos)
        folder = getPath().substr(0, slash + 1);
    // Page ids become indices in id order; the glyphs follow.
    std::map<int, int> indexOfId;
    for (const auto& [id, file] : _data.pages)
    {
        std::string path = FileUtils::isAbsolutePath(file) ? file : folder + file;
        Texture2D* texture = TextureCache::getInstance()->addImage(path);
        if (!texture)
        {
            log("BitmapFont: [%s] page %d image [%s] cannot be loaded", getPath().c_str(), id, file.c_str());
            return false;
        }
        indexOfId[id] = int(_pages.size());
        _pages.emplace_back(texture);
    }
    // Pages 0 and 3 get the indices 0 and 1, so a glyph on page 3 ends up with 1. The parser has
    // dropped glyphs of undefined pages, so each lookup finds its entry. This must run once: a
    // second pass would take indices for ids.
    for (auto& [codePoint, glyph] : _data.glyphs)
        glyph.page = indexOfId[glyph.page];
    return true;
}

float BitmapFont::getContentScale() const
{
    return ContentScale::ofFile(getPath());
}

// The pointer leads into _data and is good for as long as the font lives.
const FontGlyph* BitmapFont::getGlyph(char32_t codePoint)
{
    auto it = _data.glyphs.find(codePoint);
    return it == _data.glyphs.end() ? nullptr : &it->second;
}

// The order of the pair counts: A before V and V before A are separate entries.
float BitmapFont::getKerning(char32_t first, char32_t second) const
{
    auto it = _data.kerning.find(BitmapFontData::kerningKey(first, second));
    return it == _data.kerning.end() ? 0.f : it->second;
}

Texture2D* BitmapFont::getTexture(int page) const
{
    return page >= 0 && size_t(page) < _pages.size() ? _pages[size_t(page)].get() : nullptr;
}

// The first page answers for the whole font.
bool BitmapFont::hasPremultipliedAlpha() const
{
    return !_pages.empty() && _pages.front()->hasPremultipliedAlpha();
}

}  // namespace engine
