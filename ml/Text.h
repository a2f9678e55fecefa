#pragma once
// A label that localises its caption, refits it into its stretch rule whenever the text changes, keeps
// its wrapping width the same on screen whatever its scale, and falls back to the language's system
// font where the language has no bitmap fonts (factory keys "label" and "bmlabel").
#include <string>

#include "engine/label/Label.h"
#include "ml/IntrusivePtr.h"
#include "ml/NodeExt.h"
#include "ml/Strech.h"
#include "ml/StrechKeeper.h"

class Text : public engine::Label, public NodeExt, public StrechKeeper
{
public:
    TD_DECLARE_CREATE(Text)
    Text() = default;

    bool init() override;
    // A bitmap font that loads: wrapped at width, then the text and the alignment. Otherwise the text,
    // the alignment and the system font "Arial" at size 27.
    bool init(const std::string& font, const std::string& text, float width = 0.f,
              engine::TextHAlignment alignment = engine::TextHAlignment::LEFT,
              const engine::Vec2& offset = engine::Vec2());
    engine::Node* as_node_pointer() override { return this; }

    // Shows the localised text (the first text given is kept as the source string) and refits it.
    void setString(const std::string& text) override;
    void setSourceString(const std::string& text) { _sourceString = text; }
    const std::string& getSourceString() const { return _sourceString; }
    // Keeps the rule and fits the label into it now and after every change of text.
    void setStretch(const Strech& strech);
    const Strech& getStretch() const { return _strech; }
    void keepStrech(const Strech& strech) override { _strech = strech; }

    // The scale also divides the wrapping width, so that lines wrap at the same width in the parent.
    void setScaleX(float sx) override;
    void setScaleY(float sy) override;
    using engine::Label::setScale;
    // The wrapping width in the parent's units (0: no wrapping).
    void setWidth(float width);
    float getWidth() const { return _width; }

    // With a language that uses only system fonts, switches to its system font and answers false.
    bool setBMFontFilePath(const std::string& font, const engine::Vec2& offset = engine::Vec2(),
                           float size = 0.f) override;
    void setTTFFontName(const std::string& name);
    const std::string& getTTFFontName() const { return _ttfFontName; }
    void setSystemFontName(const std::string& name) override;
    const std::string& getSystemFontName() const { return _systemFontName; }
    void setFontSize(unsigned size);
    unsigned getFontSize() const { return _fontSize; }

    // Shows the source string again in the current language, with that language's choice of font.
    void onChangeLocalisation();
    void useLocation(bool) {}

private:
    // Shows an already localised text and refits it.
    void show(const std::string& text);
    void applyWidth();

    bool _strechEnabled = true;
    Strech _strech;
    engine::Vec2 _scale{1.f, 1.f};
    float _width = 0.f;
    std::string _sourceString;
    std::string _ttfFontName;
    std::string _systemFontName = "Tahoma";
    unsigned _fontSize = 40;
    // The bitmap font last asked for, applied again when the language changes (also when the language
    // then in use refused it).
    std::string _bitmapFont;
    engine::Vec2 _bitmapFontOffset;
    float _bitmapFontSize = 0.f;
};
