#pragma once
// The settings slider (factory key "slider"): textures by image manager frame or file name, a callback
// for the percent changes the player makes, and the progress as a fraction.
#include <string>

#include "engine/menu/MenuItem.h"
#include "engine/ui/Slider.h"
#include "ml/IntrusivePtr.h"

class mlSlider : public engine::Slider
{
public:
    TD_DECLARE_CREATE(mlSlider)
    mlSlider();
    ~mlSlider() override;

    bool init() override;
    // Sets the callback, then the five textures in this order (an empty name sets none).
    bool init(const std::string& bar, const std::string& progressBar, const std::string& ballNormal,
              const std::string& ballPressed, const std::string& ballDisabled,
              const engine::MenuCallback& callback);

    void setBarTexture(const std::string& name) { loadPart(Part::BAR, name); }
    void setProgressBarTexture(const std::string& name) { loadPart(Part::PROGRESS_BAR, name); }
    void setSlidBallTextureNormal(const std::string& name) { loadPart(Part::BALL_NORMAL, name); }
    void setSlidBallTexturePressed(const std::string& name) { loadPart(Part::BALL_PRESSED, name); }
    void setSlidBallTextureDisabled(const std::string& name) { loadPart(Part::BALL_DISABLED, name); }
    // Called with the slider when the player changes the percent.
    void setCallback(const engine::MenuCallback& callback);
    // 0..1; the percent keeps the integer part of progress x 100.
    void setProgress(float progress);
    float getProgress() const;

private:
    // A frame registered in the image manager, else an image file.
    void loadPart(Part part, const std::string& name);
};
