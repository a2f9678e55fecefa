#pragma once
// The settings window of the title screen ("ini/maingame/settings.xml"): two sliders set the volumes
// of the sound effects and of the music through the audio service, which keeps them in the player
// record. Each channel's icon shows its "off" picture while its volume is 0. The close button and the
// back key close the window.
#include "ml/IntrusivePtr.h"
#include "ml/LayerExt.h"

class mlSlider;

class SettingsLayer : public LayerExt
{
public:
    TD_DECLARE_CREATE(SettingsLayer)
    SettingsLayer();
    ~SettingsLayer() override;

    // Loads the description; the sliders start at the current volumes.
    bool init() override;
    // "sound_volume" and "music_volume" (slider callbacks); the rest as LayerExt.
    Callback get_callback_by_description(const std::string& description) override;

    mlSlider* getSoundSlider();
    mlSlider* getMusicSlider();

private:
    struct Channel;
    static const Channel kChannels[];

    Callback volumeCallback(const Channel& channel);
    // The channel's slider at its volume; the icon matching.
    void showVolume(const Channel& channel);
    void showIcon(const Channel& channel, float volume);
};
