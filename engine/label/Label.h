#pragma once
// A text node: a UTF-8 string laid out in a bitmap font (".fnt"), a TrueType font or a system font (a
// name mapped to a TrueType file, see SystemFonts). The layout is done at once whenever text, font or
// layout settings change: the content size is that of the laid-out text, and the glyph quads are what a
// renderer draws (headless code reads the same numbers).
//
// The anchor is the centre. Without a font set, a label uses the system font "Helvetica" at size 12.
// A font that cannot be loaded is logged once and the label keeps the font it had.
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/label/Font.h"
#include "engine/label/LabelEffects.h"
#include "engine/label/TTFConfig.h"
#include "engine/label/TextAlignment.h"
#include "engine/label/TextLayout.h"
#include "engine/node/Node.h"
#include "engine/render/TexturedQuad.h"

namespace engine
{
class Texture2D;

class Label : public Node
{
public:
    enum class FontKind
    {
        BITMAP,
        TRUE_TYPE,
        SYSTEM,
    };

    // One drawn glyph in node space.
    struct Glyph
    {
        Rect rect;
        // In texture pixels, origin top-left.
        Rect textureRect;
        Texture2D* texture = nullptr;
        // Corners with texture coordinates, ready to draw.
        TexturedQuad quad;
        char32_t codePoint = 0;
        // Index of the code point in getUtf32String().
        size_t letter = 0;
        int line = 0;
    };
    using Line = TextLine;

    static Label* create();
    // A null label when the font cannot be loaded (logged).
    static Label* createWithBMFont(const std::string& file, const std::string& text,
                                   TextHAlignment alignment = TextHAlignment::LEFT, float maxLineWidth = 0.f,
                                   const Vec2& imageOffset = Vec2());
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment alignment = TextHAlignment::LEFT, float maxLineWidth = 0.f);
    // Made even when no font file stands for the name (then it shows nothing).
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size(),
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);

    bool init() override;

    // --- text -------------------------------------------------------------------------------------
    // Invalid UTF-8 shows U+FFFD where it is broken.
    virtual void setString(const std::string& text);
    const std::string& getString() const { return _utf8; }
    const std::u32string& getUtf32String() const { return _text; }
    // Code points in the string.
    size_t getStringLength() const { return _text.size(); }
    size_t getStringNumLines() const { return _lines.size(); }

    // --- fonts ------------------------------------------------------------------------------------
    // `imageOffset` moves every glyph rectangle on the page (a font page inside a bigger image);
    // `fontSize` 0 draws the font at the size it was made, another size scales it.
    virtual bool setBMFontFilePath(const std::string& file, const Vec2& imageOffset = Vec2(),
                                   float fontSize = 0.f);
    const std::string& getBMFontFilePath() const { return _bmFontPath; }
    float getBMFontSize() const { return _bmFontSize; }
    // An outline size in the config enables the outline effect (in its current colour).
    virtual bool setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return _ttfConfig; }
    // Both switch the label to its system font.
    virtual void setSystemFontName(const std::string& name);
    const std::string& getSystemFontName() const { return _systemFontName; }
    virtual void setSystemFontSize(float size);
    float getSystemFontSize() const { return _systemFontSize; }
    FontKind getFontKind() const { return _fontKind; }
    // The font in use; null when none could be loaded.
    Font* getFont() const { return _font.get(); }

    // --- layout -----------------------------------------------------------------------------------
    // Wraps lines longer than `width` at spaces (0: no wrapping). Node units, before the node's scale.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return _maxLineWidth; }
    void setWidth(float width) { setMaxLineWidth(width); }
    float getWidth() const { return _maxLineWidth; }
    // A fixed box (0 parts: from the text); the text is aligned inside it, and wraps at its width when no
    // maximum line width is set.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }
    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment alignment) { setAlignment(alignment, _vAlignment); }
    void setVerticalAlignment(TextVAlignment alignment) { setAlignment(_hAlignment, alignment); }
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }
    // 0 goes back to the font's line height.
    void setLineHeight(float height);
    float getLineHeight() const;

    // --- effects ----------------------------------------------------------------------------------
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 255), const Size& offset = Size(2.f, -2.f),
                      int blurRadius = 0);
    // A size below 1 keeps the current size.
    void enableOutline(const Color4B& color, int outlineSize = -1);
    void enableGlow(const Color4B& color);
    // Every effect.
    void disableEffect() { disableEffect(LabelEffect::ALL); }
    void disableEffect(LabelEffect effect);
    const LabelEffects& getEffects() const { return _effects; }

    // --- what a renderer draws ----------------------------------------------------------------------
    const std::vector<Glyph>& getGlyphs() const { return _glyphs; }
    // Outline or glow glyphs, one per text glyph, larger by the halo radius; TrueType and system fonts
    // only (a bitmap font's outline is part of its images).
    const std::vector<Glyph>& getHaloGlyphs() const { return _haloGlyphs; }
    const std::vector<Line>& getLines() const { return _lines; }
    // The halo radius in font pixels (0 without outline or glow).
    int getHaloRadius() const;
    void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    // `color` with the displayed opacity applied, premultiplied when the font's pages are. The text itself
    // is drawn in toDrawColor(Color4B(getDisplayedColor(), 255)).
    Color4B toDrawColor(const Color4B& color) const;

    void accept(NodeVisitor& visitor) override;

protected:
    Label() = default;
    void useFont(Font* font, FontKind kind, float scale);
    void loadSystemFont();
    // Lays the text out again with the current font and settings.
    void updateContent();
    Glyph makeGlyph(const FontGlyph& source, const Rect& rect, char32_t codePoint, size_t letter,
                    int line) const;

    RefPtr<Font> _font;
    FontKind _fontKind = FontKind::SYSTEM;
    float _fontScale = 1.f;
    std::string _bmFontPath;
    Vec2 _bmImageOffset;
    float _bmFontSize = 0.f;
    TTFConfig _ttfConfig;
    std::string _systemFontName = "Helvetica";
    float _systemFontSize = 12.f;

    std::string _utf8;
    std::u32string _text;
    float _maxLineWidth = 0.f;
    Size _dimensions;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    float _lineHeight = 0.f;
    LabelEffects _effects;
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    bool _blendFuncCustom = false;

    std::vector<Glyph> _glyphs;
    std::vector<Glyph> _haloGlyphs;
    std::vector<Line> _lines;
};

}  // namespace engine
