/*
 * Turns a string, a font and layout settings into positioned quads. Setters that affect the layout
 * store their value and run updateContent(), which rebuilds glyphs, halo glyphs, lines and content
 * size from scratch. Font changes load through FontCache first and reach the label only through
 * useFont(), so a failed load leaves the current font and its glyphs in place. Outline and glow
 * share one halo list and exclude each other, whereas the shadow is only stored as settings.
 * Colours are not part of the layout; toDrawColor() works them out on request.
 */
#include "engine/label/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/label/BitmapFont.h"
#include "engine/label/FontCache.h"
#include "engine/label/TextLayout.h"
#include "engine/label/Utf8.h"
#include "engine/node/NodeVisitor.h"
#include "engine/texture/Texture2D.h"

namespace engine
{

Label* Label::create()
{
    auto* label = new Label();
    return autoreleasedOrNull(label, label->init());
}

Label* Label::createWithBMFont(const std::string& file, const std::string& text, TextHAlignment alignment,
                               float maxLineWidth, const Vec2& imageOffset)
{
    Label* label = create();
    if (!label || !label->setBMFontFilePath(file, imageOffset))
        return nullptr;
    // The text is set last, so the layouts run by the earlier setters handle an empty string.
    label->setMaxLineWidth(maxLineWidth);
    label->setAlignment(alignment);
    label->setString(text);
    return label;
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment alignment,
                            float maxLineWidth)
{
    Label* label = create();
    if (!label || !label->setTTFConfig(config))
        return nullptr;
    label->setMaxLineWidth(maxLineWidth);
    label->setAlignment(alignment);
    label->setString(text);
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment)
{
    Label* label = create();
    if (!label)
        return nullptr;
    // Stored directly rather than through setSystemFontName(), which would first load the font at
    // the default size; the size setter below loads it with both values in place.
    label->_systemFontName = fontName;
    label->setSystemFontSize(fontSize);
    label->setDimensions(dimensions.width, dimensions.height);
    label->setAlignment(hAlignment, vAlignment);
    label->setString(text);
    return label;
}

bool Label::init()
{
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

void Label::setString(const std::string& text)
{
    // An empty string does not take this shortcut: a new label already holds one, yet may never
    // have been laid out.
    if (text == _utf8 && !_text.empty())
        return;
    _utf8 = text;
    _text = decodeUtf8(text);
    updateContent();
}

bool Label::setBMFontFilePath(const std::string& file, const Vec2& imageOffset, float fontSize)
{
    BitmapFont* font = FontCache::getInstance()->getBitmapFont(file);
    if (!font)
        return false;
    _bmFontPath = file;
    // The offset is in design units; the glyph rectangles are in page pixels.
    _bmImageOffset = imageOffset * font->getContentScale();
    _bmFontSize = fontSize;
    // A requested size of 16 for a font made at 32 gives 0.5. Without a requested size the content
    // scale is undone instead, so a page made at scale 2 is also drawn at 0.5.
    float scale = fontSize > 0.f && font->getFontSize() > 0.f ? fontSize / font->getFontSize()
                                                              : 1.f / font->getContentScale();
    useFont(font, FontKind::BITMAP, scale);
    return true;
}

bool Label::setTTFConfig(const TTFConfig& config)
{
    Font* font = FontCache::getInstance()->getTrueTypeFont(config.fontFilePath, config.fontSize);
    if (!font)
        return false;
    _ttfConfig = config;
    // A size of 0 leaves the current effects alone rather than turning the outline off. The
    // effects must be set before useFont(), whose layout creates the halo glyphs.
    if (config.outlineSize > 0)
    {
        _effects.outline = true;
        _effects.outlineSize = config.outlineSize;
        _effects.glow = false;
    }
    useFont(font, FontKind::TRUE_TYPE, 1.f);
    return true;
}

void Label::setSystemFontName(const std::string& name)
{
    _systemFontName = name;
    loadSystemFont();
}

void Label::setSystemFontSize(float size)
{
    _systemFontSize = size;
    loadSystemFont();
}

// When the lookup fails, the label keeps its former font and kind, although the new name and size
// stay stored.
void Label::loadSystemFont()
{
    if (Font* font = FontCache::getInstance()->getSystemFont(_systemFontName, _systemFontSize))
        useFont(font, FontKind::SYSTEM, 1.f);
}

// Needs a non-null font. All font fields are set before the layout that reads them, and a blend
// function chosen through setBlendFunc() survives the change of font.
void Label::useFont(Font* font, FontKind kind, float scale)
{
    _font = font;
    _fontKind = kind;
    _fontScale = scale;
    if (!_blendFuncCustom)
        _blendFunc = font->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED
                                                   : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    updateContent();
}

void Label::setMaxLineWidth(float width)
{
    // Negative widths become 0, which means no limit.
    _maxLineWidth = std::max(0.f, width);
    updateContent();
}

void Label::setDimensions(float width, float height)
{
    _dimensions = Size(std::max(0.f, width), std::max(0.f, height));
    updateContent();
}

void Label::setAlignment(TextHAlignment hAlignment)
{
    setAlignment(hAlignment, _vAlignment);
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    updateContent();
}

void Label::setLineHeight(float height)
{
    _lineHeight = std::max(0.f, height);
    updateContent();
}

float Label::getLineHeight() const
{
    if (_lineHeight > 0.f)
        return _lineHeight;
    return _font ? _font->getLineHeight() * _fontScale : 0.f;
}

// Runs no layout, because the shadow changes neither the glyph quads nor the halo radius.
void Label::enableShadow(const Color4B& color, const Size& offset, int blurRadius)
{
    _effects.shadow = true;
    _effects.shadowColor = color;
    _effects.shadowOffset = offset;
    _effects.shadowBlurRadius = std::max(0, blurRadius);
}

void Label::enableOutline(const Color4B& color, int outlineSize)
{
    _effects.outline = true;
    // Halo glyphs are made for a single effect, so the one enabled last wins; disabling it later
    // does not bring the other back.
    _effects.glow = false;
    _effects.outlineColor = color;
    if (outlineSize >= 1)
        _effects.outlineSize = outlineSize;
    updateContent();
}

void Label::enableGlow(const Color4B& color)
{
    _effects.glow = true;
    _effects.outline = false;
    _effects.glowColor = color;
    updateContent();
}

void Label::disableEffect(LabelEffect effect)
{
    // A new layout is needed only if the halo changes, so removing just a shadow, or an effect
    // that was not on, costs nothing.
    int haloBefore = getHaloRadius();
    if (effect == LabelEffect::SHADOW || effect == LabelEffect::ALL)
        _effects.shadow = false;
    if (effect == LabelEffect::OUTLINE || effect == LabelEffect::ALL)
        _effects.outline = false;
    if (effect == LabelEffect::GLOW || effect == LabelEffect::ALL)
        _effects.glow = false;
    if (getHaloRadius() != haloBefore)
        updateContent();
}

int Label::getHaloRadius() const
{
    if (_effects.outline)
        return _effects.outlineSize;
    if (_effects.glow)
        return std::max(2, int(std::lround(getLineHeight() / 10.f)));
    return 0;
}

void Label::setBlendFunc(const BlendFunc& blend)
{
    _blendFunc = blend;
    _blendFuncCustom = true;
}

// The blend function in use decides about premultiplying, so one set by setBlendFunc() counts too.
// For (200, 100, 50, 255) at opacity 128 the alpha becomes 128, and the premultiplied colour is
// (100, 50, 25).
Color4B Label::toDrawColor(const Color4B& color) const
{
    Color4B out = color;
    out.a = uint8_t(unsigned(color.a) * _displayedOpacity / 255);
    if (_blendFunc == BlendFunc::ALPHA_PREMULTIPLIED)
    {
        out.r = uint8_t(unsigned(color.r) * out.a / 255);
        out.g = uint8_t(unsigned(color.g) * out.a / 255);
        out.b = uint8_t(unsigned(color.b) * out.a / 255);
    }
    return out;
}

Label::Glyph Label::makeGlyph(const FontGlyph& source, const Rect& rect, char32_t codePoint, size_t letter,
                              int line) const
{
    Glyph glyph;
    glyph.rect = rect;
    glyph.textureRect = source.textureRect;
    if (_fontKind == FontKind::BITMAP)
        glyph.textureRect.origin += _bmImageOffset;
    glyph.texture = _font->getTexture(source.page);
    glyph.codePoint = codePoint;
    glyph.letter = letter;
    glyph.line = line;
    // Node space has y pointing up and the page has it pointing down, so the bottom corners take
    // the rectangle's larger texture y further below.
    glyph.quad.bl.position = rect.origin;
    glyph.quad.br.position = Vec2(rect.getMaxX(), rect.getMinY());
    glyph.quad.tl.position = Vec2(rect.getMinX(), rect.getMaxY());
    glyph.quad.tr.position = Vec2(rect.getMaxX(), rect.getMaxY());
    // Guards the divisions; without a usable texture the coordinates keep their defaults.
    if (glyph.texture && glyph.texture->getPixelsWide() > 0 && glyph.texture->getPixelsHigh() > 0)
    {
        float wide = float(glyph.texture->getPixelsWide()), high = float(glyph.texture->getPixelsHigh());
        float left = glyph.textureRect.getMinX() / wide, right = glyph.textureRect.getMaxX() / wide;
        float top = glyph.textureRect.getMinY() / high, bottom = glyph.textureRect.getMaxY() / high;
        glyph.quad.bl.texCoord = Vec2(left, bottom);
        glyph.quad.br.texCoord = Vec2(right, bottom);
        glyph.quad.tl.texCoord = Vec2(left, top);
        glyph.quad.tr.texCoord = Vec2(right, top);
    }
    return glyph;
}

// Lays out text and halos together. The old results are cleared first, so no glyph of an earlier
// font or text outlives a return on the way.
void Label::updateContent()
{
    _glyphs.clear();
    _haloGlyphs.clear();
    _lines.clear();
    // A label that has no font yet looks for its system font at every layout, which is how a new
    // label gets its default font and how a failed lookup is tried again.
    if (!_font && _fontKind == FontKind::SYSTEM)
    {
        if (Font* font = FontCache::getInstance()->getSystemFont(_systemFontName, _systemFontSize))
        {
            // useFont lays out again, with the font now set.
            useFont(font, FontKind::SYSTEM, 1.f);
            return;
        }
    }
    if (!_font)
    {
        setContentSize(_dimensions);
        return;
    }
    TextLayoutParams params;
    params.scale = _fontScale;
    // An explicit maximum line width takes precedence over the width of the box.
    params.wrapWidth = _maxLineWidth > 0.f ? _maxLineWidth : _dimensions.width;
    params.lineHeight = _lineHeight;
    params.dimensions = _dimensions;
    params.hAlignment = _hAlignment;
    params.vAlignment = _vAlignment;
    TextLayoutResult layout = TextLayout::layout(*_font, _text, params);

    int halo = getHaloRadius();
    _glyphs.reserve(layout.glyphs.size());
    for (const PlacedGlyph& placed : layout.glyphs)
    {
        _glyphs.push_back(
            makeGlyph(*placed.glyph, placed.rect, placed.codePoint, placed.letter, placed.line));
        if (halo <= 0)
            continue;
        // The glow flag doubles as the choice of a soft halo, which works because outline and glow
        // are never on together. Fonts without halos return null here and add nothing to the list.
        const FontGlyph* haloGlyph = _font->getHaloGlyph(placed.codePoint, halo, _effects.glow);
        if (haloGlyph && !haloGlyph->textureRect.isEmpty())
            _haloGlyphs.push_back(makeGlyph(*haloGlyph,
                                            TextLayout::placeGlyph(*haloGlyph, placed.origin, _fontScale),
                                            placed.codePoint, placed.letter, placed.line));
    }
    _lines = std::move(layout.lines);
    // Must follow the loop, since halo glyphs may be rasterised there; one call then publishes the
    // text and halo pixels together.
    _font->commitTextures();
    setContentSize(layout.contentSize);
}

void Label::accept(NodeVisitor& visitor)
{
    visitor.visitLabel(*this);
}

}  // namespace engine
