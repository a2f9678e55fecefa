/*
 * Passes captions through the language lookup into the engine's label and refits them. setString
 * translates and hands over to show, which sets the label's text and applies the stretch rule;
 * changes of TTF font and of language end in show as well. The refit sets the scale through
 * setScaleX, which in turn corrects the wrapping width.
 */
#include "ml/Text.h"

#include <cmath>

#include "ml/Language.h"
#include "ml/Log.h"
#include "ml/loadxml/Macros.h"

bool Text::init()
{
    return engine::Label::init() && NodeExt::init();
}

bool Text::init(const std::string& font, const std::string& text, float width,
                engine::TextHAlignment alignment, const engine::Vec2& offset)
{
    if (!init())
        return false;
    // An empty font name skips the call, so no bitmap font is remembered for a later change of
    // language.
    if (!font.empty() && setBMFontFilePath(font, offset))
    {
        setWidth(width);
        setString(text);
        setAlignment(alignment);
    }
    else
    {
        setString(text);
        setAlignment(alignment);
        // Must be set before setSystemFontName, which takes its size from this field.
        _fontSize = 27;
        setSystemFontName("Arial");
    }
    return true;
}

void Text::setString(const std::string& text)
{
    // Later captions leave the source string alone, so a change of language goes back to the first
    // one unless setSourceString has replaced it.
    if (_sourceString.empty())
        _sourceString = text;
    show(Language::shared().string(text));
}

void Text::show(const std::string& text)
{
    engine::Label::setString(text);
    if (_strechEnabled)
        strechNode(this, _strech);
}

void Text::setStretch(const Strech& strech)
{
    // Stored here as well as in keepStrech, because strechNode returns early while the content
    // size is zero; the next show then applies the rule.
    _strech = strech;
    strechNode(this, strech);
}

void Text::setScaleX(float sx)
{
    engine::Label::setScaleX(sx);
    _scale.x = sx;
    applyWidth();
}

void Text::setScaleY(float sy)
{
    engine::Label::setScaleY(sy);
    _scale.y = sy;
}

void Text::setWidth(float width)
{
    _width = width;
    applyWidth();
}

void Text::applyWidth()
{
    if (_scale.x == 0.f)
    {
        // A description may squash a label to nothing; its lines keep the width they had.
        if (_width != 0.f)
            log_once("Text [%s]: horizontal scale 0, the wrapping width stays %g", getName().c_str(),
                     getMaxLineWidth());
        return;
    }
    // A mirrored label wraps like an upright one.
    const float width = _width / std::fabs(_scale.x);
    // With a width of 300 and a scale of -1.5 the lines wrap at 200 in the label's own units,
    // which is 300 in the parent.
    if (width != getMaxLineWidth())
        setMaxLineWidth(width);
}

bool Text::setBMFontFilePath(const std::string& font, const engine::Vec2& offset, float size)
{
    _bitmapFont = font;
    _bitmapFontOffset = offset;
    _bitmapFontSize = size;
    const Language& language = Language::shared();
    if (language.useOnlySystemFont())
    {
        setSystemFontName(language.getUsingSystemFontDefault());
        return false;
    }
    return engine::Label::setBMFontFilePath(font, offset, size);
}

void Text::setTTFFontName(const std::string& name)
{
    _ttfFontName = name;
    setTTFConfig(engine::TTFConfig(name, static_cast<float>(_fontSize)));
    // The label's text is already localised, so it goes to show; setString would look it up a
    // second time.
    show(getString());
}

void Text::setSystemFontName(const std::string& name)
{
    _systemFontName = name;
    _systemFontSize = static_cast<float>(_fontSize);
    engine::Label::setSystemFontName(name);
}

void Text::setFontSize(unsigned size)
{
    _fontSize = size;
    // A TTF name takes precedence over the system font. Under a bitmap font without a TTF name the
    // size is only remembered.
    if (!_ttfFontName.empty())
    {
        setTTFConfig(engine::TTFConfig(_ttfFontName, static_cast<float>(size)));
        show(getString());
    }
    else if (!_systemFontName.empty() && getFontKind() != FontKind::BITMAP)
    {
        setSystemFontName(_systemFontName);
    }
}

void Text::onChangeLocalisation()
{
    // The font is set before the text, so that the refit in show works with the new font.
    if (!_bitmapFont.empty())
        setBMFontFilePath(_bitmapFont, _bitmapFontOffset, _bitmapFontSize);
    show(Language::shared().string(xmlLoader::macros::parse(_sourceString)));
}
