#include "game/unit/IndicatorNode.h"

#include <algorithm>

#include "ml/Conversions.h"
#include "ml/DebugIDs.h"

float IndicatorWidth = 30;

namespace
{
const char* const kBarImage = "images/square.png";
const float kBarHeight = 4;
}  // namespace

IntrusivePtr<engine::Sprite> IndicatorNode::bar(const engine::Color3B& color)
{
    engine::Sprite* sprite = engine::Sprite::create(kBarImage);
    // Without the image the bar is an empty sprite: the unit works, its bar is not drawn.
    IntrusivePtr<engine::Sprite> result(sprite ? sprite : engine::Sprite::create());
    result->setAnchorPoint(engine::Vec2(0, 0));
    result->setScale(IndicatorWidth, kBarHeight);
    result->setColor(color);
    return result;
}

bool IndicatorNode::init()
{
    if (!Node::init())
        return false;
    setName("health_indicator");
    _background = bar(engine::Color3B(220, 0, 0));
    _foreground = bar(engine::Color3B(0, 192, 0));
    addChild(_background, -1);
    addChild(_foreground, 1);
    return true;
}

void IndicatorNode::setProgress(float p)
{
    _progress = std::clamp(p, 0.f, 1.f);
    _foreground->setScaleX(_progress * IndicatorWidth);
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
