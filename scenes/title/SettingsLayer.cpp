/*
 * Ties two sliders to the sound and music volumes through a table of channels, so that the same
 * code serves both. init() loads the window and showVolume() sets each slider and its icons from
 * the audio engine. Moving a slider runs the callback made by volumeCallback(), which passes the
 * new volume to the engine and updates the icons.
 */
#include "scenes/title/SettingsLayer.h"

#include "ml/Audio/AudioEngine.h"
#include "ml/Slider.h"

namespace
{
const char* const kDescription = "ini/maingame/settings.xml";
}  // namespace

// One volume: its callback description, its slider and its two icons, under the node "window".
struct SettingsLayer::Channel
{
    const char* callback;
    const char* slider;
    const char* iconOn;
    const char* iconOff;
    // Pointers to member functions let the shared code read and set either volume on the one
    // AudioEngine.
    float (AudioEngine::*volume)() const;
    void (AudioEngine::*setVolume)(float);
};

// The order matters: getSoundSlider() takes entry 0 and getMusicSlider() entry 1.
const SettingsLayer::Channel SettingsLayer::kChannels[] = {
    {"sound_volume", "window/sound", "window/sound_on", "window/sound_off", &AudioEngine::getSoundVolume,
     &AudioEngine::setSoundVolume},
    {"music_volume", "window/music", "window/music_on", "window/music_off", &AudioEngine::getMusicVolume,
     &AudioEngine::setMusicVolume},
};

SettingsLayer::SettingsLayer() = default;

SettingsLayer::~SettingsLayer() = default;

bool SettingsLayer::init()
{
    if (!LayerExt::init())
        return false;
    load(kDescription);
    // Must follow load(), which creates the sliders and icons looked up here.
    for (const Channel& channel : kChannels)
        showVolume(channel);
    setDisapparanceOnBackButton();
    return true;
}

NodeExt::Callback SettingsLayer::get_callback_by_description(const std::string& description)
{
    for (const Channel& channel : kChannels)
        if (description == channel.callback)
            return volumeCallback(channel);
    return LayerExt::get_callback_by_description(description);
}

mlSlider* SettingsLayer::getSoundSlider()
{
    return dynamic_cast<mlSlider*>(getChildByPath(kChannels[0].slider));
}

mlSlider* SettingsLayer::getMusicSlider()
{
    return dynamic_cast<mlSlider*>(getChildByPath(kChannels[1].slider));
}

NodeExt::Callback SettingsLayer::volumeCallback(const Channel& channel)
{
    // Capturing the channel by reference holds because it is an element of the static table; a
    // local copy would be gone when the slider moves.
    return [this, &channel](engine::Ref* sender)
    {
        auto* slider = dynamic_cast<mlSlider*>(sender);
        if (!slider)
            return;
        AudioEngine& audio = AudioEngine::shared();
        (audio.*channel.setVolume)(slider->getProgress());
        // The volume is read back from the engine, so the icon follows what the engine holds and
        // not the raw slider value.
        showIcon(channel, (audio.*channel.volume)());
    };
}

void SettingsLayer::showVolume(const Channel& channel)
{
    const float volume = (AudioEngine::shared().*channel.volume)();
    if (auto* slider = dynamic_cast<mlSlider*>(getChildByPath(channel.slider)))
        slider->setProgress(volume);
    showIcon(channel, volume);
}

void SettingsLayer::showIcon(const Channel& channel, float volume)
{
    // Only a volume above 0 counts as on: 0.01 still shows the "on" icon. One of the two icons is
    // visible at a time.
    const bool on = volume > 0.f;
    if (engine::Node* icon = getChildByPath(channel.iconOn))
        icon->setVisible(on);
    if (engine::Node* icon = getChildByPath(channel.iconOff))
        icon->setVisible(!on);
}
