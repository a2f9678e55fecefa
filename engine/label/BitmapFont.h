#pragma once
// A bitmap font: a ".fnt" description and its page images (loaded through the TextureCache, relative to
// the description's folder).
#include <map>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/label/BitmapFontData.h"
#include "engine/label/Font.h"
#include "engine/texture/Texture2D.h"

namespace engine
{

class BitmapFont : public Font
{
public:
    // An autoreleased font of the description at `fullPath`; null, logged, when the description is
    // missing or unusable or a page image cannot be loaded.
    static BitmapFont* create(const std::string& fullPath);

    float getLineHeight() const override { return _data.lineHeight; }
    float getBaseline() const override { return _data.base; }
    const FontGlyph* getGlyph(char32_t codePoint) override;
    float getKerning(char32_t first, char32_t second) const override;
    Texture2D* getTexture(int page) const override;
    bool hasPremultipliedAlpha() const override;

    // The size the font was made at (0 when the description does not say).
    float getFontSize() const { return _data.size; }
    const std::string& getFace() const { return _data.face; }
    // Page pixels per design unit: 2 for a description named "...@2x.fnt" (ContentScale), else 1.
    float getContentScale() const;
    size_t getGlyphCount() const { return _data.glyphs.size(); }
    size_t getPageCount() const { return _pages.size(); }

private:
    explicit BitmapFont(const std::string& fullPath) : Font(fullPath) {}
    bool loadPages();

    BitmapFontData _data;
    std::vector<RefPtr<Texture2D>> _pages;
};

}  // namespace engine
