#pragma once
// The button of every screen (factory key "menuitem"): three images by name, a localised caption on
// each of them, a click sound, a press animation, and the event lists "selected", "unselected" and
// "activated" of its description.
#include <functional>
#include <string>

#include "engine/menu/MenuItemImage.h"
#include "ml/IntrusivePtr.h"
#include "ml/NodeExt.h"
#include "ml/Observer.h"
#include "ml/Text.h"

class mlMenuItem : public engine::MenuItemImage, public NodeExt
{
public:
    using Observer = ObServer<mlMenuItem, std::function<void()>>;
    // Tag of the press scaling run on the normal and selected images.
    static constexpr int kScaleActionTag = 291;

    static IntrusivePtr<mlMenuItem> create(const std::string& normal, const std::string& selected,
                                           const std::string& disabled, const std::string& font,
                                           const std::string& text, const engine::MenuCallback& callback);
    // The disabled image is the normal one.
    static IntrusivePtr<mlMenuItem> create(const std::string& normal, const std::string& selected,
                                           const std::string& font, const std::string& text,
                                           const engine::MenuCallback& callback);
    static IntrusivePtr<mlMenuItem> create(const std::string& normal, const std::string& selected,
                                           const engine::MenuCallback& callback);
    // The image also stands for the selected state; no disabled image.
    static IntrusivePtr<mlMenuItem> create(const std::string& image, const engine::MenuCallback& callback);
    static IntrusivePtr<mlMenuItem> create();

    mlMenuItem() = default;
    ~mlMenuItem() override;

    bool initWithNormalImage(const std::string& normal, const std::string& selected,
                             const std::string& disabled, const std::string& font, const std::string& text,
                             const engine::MenuCallback& callback);
    engine::Node* as_node_pointer() override { return this; }

    // Centres every image on the normal one.
    virtual void locateImages();
    // The click: sound, callback (at once or after the delay on activate), "activated", observer.
    virtual void on_click(engine::Ref* sender);
    virtual const std::string& getImageNormal() const { return _imageNormal; }
    virtual const std::string& getImageSelected() const { return _imageSelected; }
    virtual const std::string& getImageDisabled() const { return _imageDisabled; }
    virtual float getDelayOnActivate() const { return _delayOnActivate; }
    virtual void setDelayOnActivate(float seconds) { _delayOnActivate = seconds; }
    virtual Text* getLabelNormal() const { return _labelNormal; }
    virtual void setLabelNormal(Text* label) { _labelNormal = label; }
    virtual Text* getLabelSelected() const { return _labelSelected; }
    virtual void setLabelSelected(Text* label) { _labelSelected = label; }
    virtual Text* getLabelDisabled() const { return _labelDisabled; }
    virtual void setLabelDisabled(Text* label) { _labelDisabled = label; }

    // The normal image's box around the item's position, in the parent's coordinates.
    engine::Rect rect() const override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    // The callback called with the sender on activation.
    void setCallback(const engine::MenuCallback& callback) override;

    // An empty name removes the image of that state.
    void setImageNormal(const std::string& name);
    void setImageSelected(const std::string& name);
    void setImageDisabled(const std::string& name);
    void setText(const std::string& text);
    const std::string& getText() const { return _text; }
    // A bitmap font file.
    void setFont(const std::string& font);
    void setTtfFontName(const std::string& name);
    void setSystemFontName(const std::string& name);
    // -1: not set (the TrueType and system fonts need a size).
    void setSystemFontSize(int size);
    void useScaleEffect(bool on) { _scaleEffect = on; }
    bool getScaleEffect() const { return _scaleEffect; }
    void setSound(const std::string& path) { _sound = path; }
    const std::string& getSound() const { return _sound; }

    // The captions are built once at the end of an element's properties, not after each of them.
    void beginProperties() override;
    void endProperties() override;

    void loadHotkeys(const std::string&) {}
    void unloadHotkeys() {}

    Observer& observerSelected() { return _observerSelected; }
    Observer& observerUnselected() { return _observerUnselected; }
    Observer& observerActivated() { return _observerActivated; }

private:
    // The sprite for a state's new image name (null for an empty name), named after the state and
    // carrying the children of the state's old image.
    IntrusivePtr<engine::Node> replaceImage(engine::Node* old, const std::string& name, const char* state);
    void imagesChanged();
    // Puts the caption on every image, in the current font (later, while the properties are held).
    void buildText();
    void buildCaptions();
    void buildLabel(engine::Node* image, IntrusivePtr<Text>& label);
    // The press feedback: the event list, else the scaling of the images.
    void press(const std::string& list, float scale, float duration);

    Observer _observerSelected;
    Observer _observerUnselected;
    Observer _observerActivated;
    std::string _imageNormal;
    std::string _imageSelected;
    std::string _imageDisabled;
    std::string _font;
    std::string _ttfFontName;
    std::string _systemFontName;
    std::string _text;
    std::string _sound = "##sound_button##";
    int _systemFontSize = -1;
    bool _scaleEffect = true;
    engine::MenuCallback _callback;
    float _delayOnActivate = 0.f;
    IntrusivePtr<Text> _labelNormal;
    IntrusivePtr<Text> _labelSelected;
    IntrusivePtr<Text> _labelDisabled;
    int _propertiesHeld = 0;
    bool _captionsWanted = false;
};
