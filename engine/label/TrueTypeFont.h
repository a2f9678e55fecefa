#pragma once
// A TrueType face at one pixel size: line metrics from the face, glyphs rasterised on first use into the
// font's glyph atlas (one atlas per file and size; halo glyphs for outlines and glows share it).
//
// Metrics are whole pixels: the baseline is the ascent rounded up, the line height that plus the descent
// rounded up plus the line gap rounded; advances and kerning keep their fractions.
#include <cstdint>
#include <unordered_map>

#include "engine/base/RefPtr.h"
#include "engine/label/Font.h"
#include "engine/label/GlyphAtlas.h"
#include "engine/label/TrueTypeFace.h"

namespace engine
{

class TrueTypeFont : public Font
{
public:
    // An autoreleased font of the face at `pixelSize` (> 0).
    static TrueTypeFont* create(TrueTypeFace* face, float pixelSize);

    float getLineHeight() const override { return _lineHeight; }
    float getBaseline() const override { return _baseline; }
    const FontGlyph* getGlyph(char32_t codePoint) override;
    const FontGlyph* getHaloGlyph(char32_t codePoint, int radius, bool soft) override;
    float getKerning(char32_t first, char32_t second) const override;
    Texture2D* getTexture(int page) const override { return _atlas.getTexture(page); }
    bool hasPremultipliedAlpha() const override { return false; }
    void commitTextures() override { _atlas.commit(); }

    float getPixelSize() const { return _pixelSize; }
    TrueTypeFace* getFace() const { return _face.get(); }
    const GlyphAtlas& getAtlas() const { return _atlas; }

private:
    struct Entry
    {
        bool present = false;
        FontGlyph glyph;
    };
    TrueTypeFont(TrueTypeFace* face, float pixelSize);
    const FontGlyph* lookup(char32_t codePoint, int radius, bool soft);
    Entry rasterize(int glyphIndex, int radius, bool soft);

    RefPtr<TrueTypeFace> _face;
    float _pixelSize;
    float _scale;
    float _lineHeight = 0.f;
    float _baseline = 0.f;
    GlyphAtlas _atlas;
    // Code point, halo radius and softness → glyph (absent ones remembered too).
    std::unordered_map<uint64_t, Entry> _glyphs;
};

}  // namespace engine
