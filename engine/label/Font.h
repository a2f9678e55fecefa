#pragma once
// What a label needs of a font: line metrics, glyphs placed on texture pages, kerning. Bitmap fonts
// (BitmapFont) come with their pages; TrueType fonts (TrueTypeFont) rasterise glyphs into an atlas on
// first use. Sizes are in the font's own pixels; a label scales them.
#include <string>
#include <utility>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine
{
class Texture2D;

struct FontGlyph
{
    // On the page texture, in pixels, origin at the image's top-left. Empty for blank glyphs (space).
    Rect textureRect;
    int page = 0;
    // From the pen position to the glyph's left edge.
    float offsetX = 0.f;
    // From the top of the line down to the glyph's top edge.
    float offsetY = 0.f;
    // How far the pen moves after this glyph.
    float advance = 0.f;
};

class Font : public Ref
{
public:
    // The file the font was read from (full path).
    const std::string& getPath() const { return _path; }
    virtual float getLineHeight() const = 0;
    // From the top of the line down to the baseline.
    virtual float getBaseline() const = 0;
    // Null when the font has no glyph for the code point.
    virtual const FontGlyph* getGlyph(char32_t codePoint) = 0;
    // The glyph grown by `radius` pixels on every side (outlines: a hard edge, glows: `soft`, fading out).
    // Null when the font cannot make halos (bitmap fonts) or has no such glyph.
    virtual const FontGlyph* getHaloGlyph(char32_t codePoint, int radius, bool soft) { return nullptr; }
    // Added to the pen between two neighbouring code points.
    virtual float getKerning(char32_t first, char32_t second) const = 0;
    virtual Texture2D* getTexture(int page) const = 0;
    // Whether the page textures hold colour premultiplied by alpha.
    virtual bool hasPremultipliedAlpha() const = 0;
    // Publishes glyphs rasterised since the last call to the page textures.
    virtual void commitTextures() {}

    // Logs a code point the font has no glyph for; only the first one per font, so a text in a script
    // the font lacks does not flood the log.
    void reportMissingGlyph(char32_t codePoint);

protected:
    explicit Font(std::string path) : _path(std::move(path)) {}

private:
    std::string _path;
    bool _missingReported = false;
};

}  // namespace engine
