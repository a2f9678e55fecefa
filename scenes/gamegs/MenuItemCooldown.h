#pragma once
// The button of a skill that recharges: while it cools down it shows its dark back image with the
// bright front image growing over it from the bottom, and it becomes clickable when that overlay is
// full, with a short flash. While the skill waits for a target the button shows its cancel mark.
#include <string>

#include "engine/action/Action.h"
#include "engine/sprite/ProgressTimer.h"
#include "engine/sprite/Sprite.h"
#include "ml/IntrusivePtr.h"
#include "ml/MenuItem.h"

class MenuItemCooldown : public mlMenuItem
{
public:
    // Tag of the press scaling of the cancel mark.
    static constexpr int kCancelScaleTag = 291;

    TD_DECLARE_CREATE(MenuItemCooldown)
    MenuItemCooldown();
    ~MenuItemCooldown() override;

    // The normal image is the front image, the disabled one the back image.
    bool init(const std::string& backImage, const std::string& frontImage, float duration,
              const engine::MenuCallback& callback, const std::string& cancelImage);

    // Hides the cancel mark and starts a fresh cool-down (the button is disabled until it is full).
    void run();
    // Hides the cancel mark, empties the overlay and disables the button.
    void stop();
    // The cancel mark (the button is armed).
    void showCancel(bool on);
    bool isActive() const { return _active; }
    // A cool-down is in progress (not the node's own meaning of the word).
    bool isRunning() const { return _running; }
    float getDuration() const { return _duration; }
    void setPercentage(float percent);
    float getPercentage() const;
    // The burst played when the button has charged: "buttoln_skills::button_" + name + "_00NN.png".
    void setAnimationOnFull(const std::string& name) { _animationOnFull = name; }
    // The cool-down has ended.
    virtual void onFull();

    void selected() override;
    void unselected() override;
    // "radialtype" ("radial" or a bar), "midpoint", "barchangerate"; the rest as the item.
    bool setProperty(const std::string& name, const std::string& value) override;
    using mlMenuItem::setProperty;

    engine::ProgressTimer* getOverlay() const { return _overlay.ptr(); }
    engine::Sprite* getCancel() const { return _cancel.ptr(); }

private:
    void makeOverlay(const std::string& frontImage);
    void makeCancel(const std::string& cancelImage);
    void makeCooldownAction();
    void scaleCancel(float scale, float duration);
    void playFullAnimation();

    IntrusivePtr<engine::ProgressTimer> _overlay;
    IntrusivePtr<engine::Action> _cooldown;
    float _duration = 0;
    bool _active = false;
    IntrusivePtr<engine::Sprite> _cancel;
    std::string _cancelImage;
    std::string _animationOnFull;
    bool _running = false;
};
