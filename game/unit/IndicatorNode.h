#pragma once
// The health bar over a unit: a trough and a green fill that shrinks with the health, and in test mode
// a label with the numbers. The node is named "health_indicator"; its origin is the fill's bottom left.
#include "engine/label/Label.h"
#include "engine/node/Node.h"
#include "engine/sprite/Sprite.h"
#include "ml/IntrusivePtr.h"

// The width of the bar in design units.
extern float IndicatorWidth;

class IndicatorNode : public engine::Node
{
public:
    TD_DECLARE_CREATE(IndicatorNode)
    IndicatorNode() = default;

    bool init() override;
    // p is clamped to [0, 1].
    void setProgress(float p);
    float getProgress() const { return _progress; }
    // Only in test mode: shows the health h as the maximum of the label.
    void displayHP(float h);

private:
    // The bar's frames from the battlefield sheet; false when the sheet is not loaded.
    bool makeFromSheet();
    static IntrusivePtr<engine::Sprite> square(const engine::Color3B& color);

    IntrusivePtr<engine::Sprite> _background;
    IntrusivePtr<engine::Sprite> _foreground;
    IntrusivePtr<engine::Label> _label;
    float _maximum = 0;
    float _progress = 1;
    // The fill's horizontal scale at full health.
    float _fillScale = 1;
};
