/*
 * Builds and runs a button from image names, a caption and a callback. Setters store a changed
 * value and rebuild what depends on it: a new image takes over the old one's children and is
 * centred on the normal one, while text and font changes rebuild the captions. Between
 * beginProperties and endProperties a counter and a flag put the caption building off. A press
 * runs an event list or scales the images; a click goes through on_click.
 */
#include "ml/MenuItem.h"

#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseIn.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/sprite/Sprite.h"
#include "ml/Audio/AudioEngine.h"
#include "ml/ImageManager.h"
#include "ml/KeyboardListener.h"

namespace
{
// The caption fits into this part of its image.
constexpr float kCaptionBox = 0.8f;
}  // namespace

IntrusivePtr<mlMenuItem> mlMenuItem::create(const std::string& normal, const std::string& selected,
                                            const std::string& disabled, const std::string& font,
                                            const std::string& text, const engine::MenuCallback& callback)
{
    IntrusivePtr<mlMenuItem> item = make_intrusive<mlMenuItem>();
    item->initWithNormalImage(normal, selected, disabled, font, text, callback);
    return item;
}

IntrusivePtr<mlMenuItem> mlMenuItem::create(const std::string& normal, const std::string& selected,
                                            const std::string& font, const std::string& text,
                                            const engine::MenuCallback& callback)
{
    return create(normal, selected, normal, font, text, callback);
}

IntrusivePtr<mlMenuItem> mlMenuItem::create(const std::string& normal, const std::string& selected,
                                            const engine::MenuCallback& callback)
{
    return create(normal, selected, normal, "", "", callback);
}

IntrusivePtr<mlMenuItem> mlMenuItem::create(const std::string& image, const engine::MenuCallback& callback)
{
    return create(image, image, "", "", "", callback);
}

IntrusivePtr<mlMenuItem> mlMenuItem::create()
{
    return create("", "", "", "", "", nullptr);
}

mlMenuItem::~mlMenuItem()
{
    stopAllActions();
    removeAllChildren();
    // The entry under this item's ID is removed so that the listener is not left with one for a
    // destroyed button.
    if (KeyboardListener* keys = KeyboardListener::existing())
        keys->observer().remove(getID());
}

bool mlMenuItem::initWithNormalImage(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const std::string& font,
                                     const std::string& text, const engine::MenuCallback& callback)
{
    // The base gets empty names because the setters below fetch the images and record their names
    // for later comparison.
    engine::MenuItemImage::initWithNormalImage("", "", "", callback);
    setCallback(callback);
    NodeExt::init();
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    // While the counter is above 0, caption rebuilds asked for by the setters just raise a flag;
    // endProperties then builds once. Inside an outer hold the build waits for that one to end.
    beginProperties();
    setImageNormal(normal);
    setImageSelected(selected);
    setImageDisabled(disabled);
    setFont(font);
    setText(text);
    endProperties();
    return true;
}

void mlMenuItem::setImageNormal(const std::string& name)
{
    // The comparison is by name, so setting the current name again keeps the existing sprite and
    // its children.
    if (name == _imageNormal)
        return;
    _imageNormal = name;
    setNormalImage(replaceImage(getNormalImage(), name, "normal"));
    imagesChanged();
}

void mlMenuItem::setImageSelected(const std::string& name)
{
    if (name == _imageSelected)
        return;
    _imageSelected = name;
    setSelectedImage(replaceImage(getSelectedImage(), name, "selected"));
    imagesChanged();
}

void mlMenuItem::setImageDisabled(const std::string& name)
{
    if (name == _imageDisabled)
        return;
    _imageDisabled = name;
    setDisabledImage(replaceImage(getDisabledImage(), name, "disabled"));
    imagesChanged();
}

IntrusivePtr<engine::Node> mlMenuItem::replaceImage(engine::Node* old, const std::string& name,
                                                    const char* state)
{
    if (name.empty())
        return nullptr;
    IntrusivePtr<engine::Node> image = ImageManager::sprite(name);
    image->setName(state);
    if (old)
    {
        // Copied first, because removing a child changes the list being walked; the strong
        // references keep each child alive between leaving the old image and joining the new one.
        std::vector<IntrusivePtr<engine::Node>> children(old->getChildren().begin(),
                                                         old->getChildren().end());
        for (const IntrusivePtr<engine::Node>& child : children)
        {
            child->removeFromParentAndCleanup(false);
            image->addChild(child, child->getLocalZOrder());
        }
    }
    return image;
}

void mlMenuItem::imagesChanged()
{
    locateImages();
    // An image that came after the caption carries it too.
    if (!_text.empty())
        buildText();
}

void mlMenuItem::locateImages()
{
    engine::Node* normal = getNormalImage();
    // Without a normal image there is no centre to align to. With one of 200 by 60, the middle of
    // each image goes to (100, 30).
    if (!normal)
        return;
    const engine::Size& size = normal->getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    for (engine::Node* image : {getNormalImage(), getSelectedImage(), getDisabledImage()})
    {
        if (!image)
            continue;
        image->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        image->setPosition(centre);
        image->setCascadeColorEnabled(true);
        image->setCascadeOpacityEnabled(true);
    }
}

void mlMenuItem::setText(const std::string& text)
{
    if (text == _text)
        return;
    _text = text;
    buildText();
}

void mlMenuItem::setFont(const std::string& font)
{
    if (font == _font)
        return;
    _font = font;
    buildText();
}

void mlMenuItem::setTtfFontName(const std::string& name)
{
    if (name == _ttfFontName)
        return;
    _ttfFontName = name;
    buildText();
}

void mlMenuItem::setSystemFontName(const std::string& name)
{
    if (name == _systemFontName)
        return;
    _systemFontName = name;
    buildText();
}

void mlMenuItem::setSystemFontSize(int size)
{
    if (size == _systemFontSize)
        return;
    _systemFontSize = size;
    buildText();
}

void mlMenuItem::beginProperties()
{
    ++_propertiesHeld;
}

void mlMenuItem::endProperties()
{
    // An unmatched end must not take the counter below 0, or the next begin would bring it just to
    // 0 and hold nothing.
    if (_propertiesHeld > 0)
        --_propertiesHeld;
    if (_propertiesHeld == 0 && _captionsWanted)
        buildCaptions();
}

void mlMenuItem::buildText()
{
    if (_propertiesHeld > 0)
        _captionsWanted = true;
    else
        buildCaptions();
}

void mlMenuItem::buildCaptions()
{
    _captionsWanted = false;
    buildLabel(getNormalImage(), _labelNormal);
    buildLabel(getSelectedImage(), _labelSelected);
    buildLabel(getDisabledImage(), _labelDisabled);
}

void mlMenuItem::buildLabel(engine::Node* image, IntrusivePtr<Text>& label)
{
    if (!image)
        return;
    if (!label)
    {
        label = Text::create();
        label->setName("text");
        label->setCascadeColorEnabled(true);
        label->setCascadeOpacityEnabled(true);
    }
    // A label whose image was dropped goes onto the image of its state now.
    if (!label->getParent())
        image->addChild(label);
    const engine::Size& size = image->getContentSize();
    Strech box;
    box.mode = Strech::Mode::min;
    // An image of 200 by 50 gives a box of 160 by 40. The scale limit of 1 keeps short captions
    // from being enlarged to fill it.
    box.size = size * kCaptionBox;
    box.maxScaleX = box.maxScaleY = 1.f;
    label->setStretch(box);

    // A bitmap font wins over a TrueType name, and that over a system name; the last two count
    // only with a size of 0 or more. When none qualifies, no font is set here.
    const bool sized = _systemFontSize >= 0;
    if (!_font.empty())
    {
        label->setBMFontFilePath(_font);
    }
    else if (!_ttfFontName.empty() && sized)
    {
        label->setFontSize(static_cast<unsigned>(_systemFontSize));
        label->setTTFFontName(_ttfFontName);
    }
    else if (!_systemFontName.empty() && sized)
    {
        label->setFontSize(static_cast<unsigned>(_systemFontSize));
        label->setSystemFontName(_systemFontName);
    }
    label->setString(_text);
    // The exact origin counts as not placed yet; a label already standing elsewhere keeps its
    // position.
    if (label->getPosition() == engine::Vec2())
        label->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    label->setVisible(!_text.empty());
}

engine::Rect mlMenuItem::rect() const
{
    // The normal image gives both size and anchor, the item itself only when there is none. A
    // centred image of 100 by 40 with the item at (300, 200) gives a box starting at (250, 180).
    engine::Node* normal = getNormalImage();
    const engine::Size& size = normal ? normal->getContentSize() : getContentSize();
    const engine::Vec2& anchor = normal ? normal->getAnchorPoint() : getAnchorPoint();
    const engine::Vec2& position = getPosition();
    return engine::Rect(position.x - size.width * anchor.x, position.y - size.height * anchor.y, size.width,
                        size.height);
}

void mlMenuItem::selected()
{
    // The event list or an observer may drop the last reference to this item; the local one keeps
    // it alive until the method ends.
    IntrusivePtr<mlMenuItem> keep(this);
    engine::MenuItemImage::selected();
    press("selected", 0.8f, 0.3f);
    _observerSelected.pushevent();
}

void mlMenuItem::unselected()
{
    IntrusivePtr<mlMenuItem> keep(this);
    engine::MenuItemImage::unselected();
    press("unselected", 1.f, 0.2f);
    _observerUnselected.pushevent();
}

void mlMenuItem::press(const std::string& list, float scale, float duration)
{
    // runEvent answers true whenever the list exists, even an empty one, so a description can
    // replace or switch off the scaling.
    if (runEvent(list) || !_scaleEffect)
        return;
    for (engine::Node* image : {getNormalImage(), getSelectedImage()})
    {
        if (!image)
            continue;
        // A release may come while the press scaling still runs; stopping it by tag keeps two
        // scalings from pulling on one image.
        image->stopActionByTag(kScaleActionTag);
        engine::Action* action = engine::EaseIn::create(engine::ScaleTo::create(duration, scale), 2.f);
        action->setTag(kScaleActionTag);
        image->runAction(action);
    }
}

void mlMenuItem::setEnabled(bool enabled)
{
    if (enabled == isEnabled())
        return;
    engine::MenuItemImage::setEnabled(enabled);
}

void mlMenuItem::setCallback(const engine::MenuCallback& callback)
{
    _callback = callback;
    // The base gets on_click instead of the given callback, so sound, delay, event list and
    // observers apply to an activation even when the callback is null.
    engine::MenuItemImage::setCallback([this](engine::Ref* sender) { on_click(sender); });
}

void mlMenuItem::on_click(engine::Ref* sender)
{
    // The callback or the lists may remove the item (or its menu or dialog).
    IntrusivePtr<mlMenuItem> keep(this);
    if (!_sound.empty())
        ::AudioEngine::shared().playEffect(_sound, false, 0.f);
    if (_callback)
    {
        // Copied because the callback may call setCallback and replace the member while it runs.
        engine::MenuCallback callback = _callback;
        // With a delay of 0.5 the callback comes half a second after the click, while the list and
        // observers below run at once. The wait is an action of this item, so stopping its actions
        // cancels the call.
        if (_delayOnActivate <= 0.f)
            callback(sender);
        else
            runAction(
                engine::Sequence::create(engine::DelayTime::create(_delayOnActivate),
                                         engine::CallFunc::create([callback, sender] { callback(sender); })));
    }
    runEvent("activated");
    _observerActivated.pushevent();
}
