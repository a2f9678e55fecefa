#include "game/unit/IndicatorNode.h"

#include <algorithm>

#include "ml/Conversions.h"
#include "ml/DebugIDs.h"
#include "ml/ImageManager.h"

float IndicatorWidth = 30;

namespace
{
// The bar's frames on the battlefield sheet: a trough with the fill laid into it, drawn in the same
// batches as the units.
const char* const kTroughFrame = "units::healthbar_back.png";
const char* const kFillFrame = "units::healthbar_fill.png";
// Where the fill's bottom left lies in the trough.
const engine::Vec2 kFillInTrough(3, 2);
// Without the sheet (a test's own resources) both are the white square, stretched and tinted.
const char* const kBarImage = "images/square.png";
const float kBarHeight = 4;
}  // namespace

IntrusivePtr<engine::Sprite> IndicatorNode::square(const engine::Color3B& color)
{
    engine::Sprite* sprite = engine::Sprite::create(kBarImage);
    // Without the image the bar is an empty sprite: the unit works, its bar is not drawn.
    IntrusivePtr<engine::Sprite> result(sprite ? sprite : engine::Sprite::create());
    result->setAnchorPoint(engine::Vec2(0, 0));
    result->setScale(IndicatorWidth, kBarHeight);
    result->setColor(color);
    return result;
}

bool IndicatorNode::makeFromSheet()
{
    engine::SpriteFrame* trough = ImageManager::shared().spriteFrame(kTroughFrame);
    engine::SpriteFrame* fill = ImageManager::shared().spriteFrame(kFillFrame);
    if (!trough || !fill)
        return false;
    _background = engine::Sprite::createWithSpriteFrame(trough);
    _foreground = engine::Sprite::createWithSpriteFrame(fill);
    _background->setAnchorPoint(engine::Vec2(0, 0));
    _foreground->setAnchorPoint(engine::Vec2(0, 0));
    // The node's origin stays at the fill's bottom left, where the plain bar begins.
    _background->setPosition(-kFillInTrough);
    _fillScale = IndicatorWidth / fill->getOriginalSize().width;
    _foreground->setScaleX(_fillScale);
    return true;
}

bool IndicatorNode::init()
{
    if (!Node::init())
        return false;
    setName("health_indicator");
    if (!makeFromSheet())
    {
        _background = square(engine::Color3B(220, 0, 0));
        _foreground = square(engine::Color3B(0, 192, 0));
        _fillScale = IndicatorWidth;
    }
    addChild(_background, -1);
    addChild(_foreground, 1);
    return true;
}

void IndicatorNode::setProgress(float p)
{
    _progress = std::clamp(p, 0.f, 1.f);
    _foreground->setScaleX(_progress * _fillScale);
    if (_label)
        _label->setString(toStr(static_cast<int>(_maximum * _progress)) + "/" +
                          toStr(static_cast<int>(_maximum)));
}

void IndicatorNode::displayHP(float h)
{
    if (!DebugIDs::shared().isTestModeActive())
        return;
    _maximum = h;
    if (!_label)
    {
        _label = engine::Label::createWithSystemFont("", "Arial", 12);
        _label->setPosition(20, 10);
        addChild(_label);
    }
    setProgress(1);
}
