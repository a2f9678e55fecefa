/*
 * Adapts the engine's slider to textures found by name, a callback that hears percent changes
 * alone, and a progress fraction stored as the engine's whole percent.
 */
#include "ml/Slider.h"

#include "engine/sprite/SpriteFrame.h"
#include "engine/texture/Texture2D.h"
#include "ml/ImageManager.h"

// Out of line: the slider's members need their complete types here.
mlSlider::mlSlider() = default;

mlSlider::~mlSlider() = default;

bool mlSlider::init()
{
    return init("", "", "", "", "", nullptr);
}

bool mlSlider::init(const std::string& bar, const std::string& progressBar, const std::string& ballNormal,
                    const std::string& ballPressed, const std::string& ballDisabled,
                    const engine::MenuCallback& callback)
{
    if (!engine::Slider::init())
        return false;
    setCallback(callback);
    setBarTexture(bar);
    setProgressBarTexture(progressBar);
    setSlidBallTextureNormal(ballNormal);
    setSlidBallTexturePressed(ballPressed);
    setSlidBallTextureDisabled(ballDisabled);
    return true;
}

void mlSlider::loadPart(Part part, const std::string& name)
{
    // A registered frame wins over a file of the same name.
    if (engine::SpriteFrame* frame = ImageManager::shared().spriteFrame(name))
        loadTexture(part, frame);
    else
        loadTexture(part, name, TextureResType::LOCAL);
}

void mlSlider::setCallback(const engine::MenuCallback& callback)
{
    if (!callback)
    {
        addEventListener(nullptr);
        return;
    }
    // The listener holds its own copy of the callback and drops the slider's other events.
    addEventListener(
        [callback](engine::Ref* sender, EventType type)
        {
            if (type == EventType::ON_PERCENTAGE_CHANGED)
                callback(sender);
        });
}

void mlSlider::setProgress(float progress)
{
    // The fraction is cut, not rounded: 0.457 gives 45.7, kept as 45, and getProgress() then
    // returns 0.45.
    setPercent(static_cast<int>(progress * 100.f));
}

float mlSlider::getProgress() const
{
    return static_cast<float>(getPercent()) / 100.f;
}
