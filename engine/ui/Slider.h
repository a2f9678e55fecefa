#pragma once
// A horizontal slider drawn by child sprites: the bar, the progress bar over it (its left part, as wide
// as the percent), and the ball at the percent's place on the bar, in its normal, pressed or disabled
// image. The content size is the bar's. A touch that begins on the bar or the ball takes the finger
// (one-by-one listener, scene-graph priority, swallowing); the percent follows the finger along the bar
// until it is lifted. Percent changes made by touches are reported to the event listener; setPercent is
// not. Textures come from image files, sprite-frame names, textures or sprite frames; an empty name
// keeps what was there.
#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/node/Node.h"

namespace engine
{
class Event;
class EventListenerTouchOneByOne;
class Sprite;
class SpriteFrame;
class Texture2D;
class Touch;

class Slider : public Node
{
public:
    enum class EventType
    {
        ON_PERCENTAGE_CHANGED,
        ON_SLIDEBALL_DOWN,
        ON_SLIDEBALL_UP,
        ON_SLIDEBALL_CANCEL,
    };
    // LOCAL: an image file; PLIST: a name in the shared SpriteFrameCache.
    enum class TextureResType
    {
        LOCAL,
        PLIST,
    };
    using Callback = std::function<void(Ref* sender, EventType type)>;

    static Slider* create();
    static Slider* create(const std::string& barTexture, const std::string& ballNormalTexture,
                          TextureResType type = TextureResType::LOCAL);
    bool init() override;

    // The images a slider is drawn with.
    enum class Part
    {
        BAR,
        PROGRESS_BAR,
        BALL_NORMAL,
        BALL_PRESSED,
        BALL_DISABLED,
    };
    void loadTexture(Part part, const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexture(Part part, Texture2D* texture);
    void loadTexture(Part part, SpriteFrame* frame);
    void loadBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL)
    {
        loadTexture(Part::BAR, name, type);
    }
    void loadProgressBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL)
    {
        loadTexture(Part::PROGRESS_BAR, name, type);
    }
    void loadSlidBallTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL)
    {
        loadTexture(Part::BALL_NORMAL, name, type);
    }
    void loadSlidBallTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL)
    {
        loadTexture(Part::BALL_PRESSED, name, type);
    }
    void loadSlidBallTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL)
    {
        loadTexture(Part::BALL_DISABLED, name, type);
    }
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                              const std::string& disabled, TextureResType type = TextureResType::LOCAL);

    // Clamped to 0..100.
    void setPercent(int percent);
    int getPercent() const { return _percent; }
    // The one listener (a new one replaces it).
    void addEventListener(const Callback& callback) { _callback = callback; }

    // A disabled slider shows its disabled ball (when it has one) and takes no touches.
    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    bool isPressed() const { return _pressed; }

    Sprite* getBarRenderer() const { return _bar; }
    Sprite* getProgressBarRenderer() const { return _progressBar; }
    // The ball sprite shown now.
    Sprite* getShownBall() const;
    // Whether a point in the slider's coordinates is on the bar or the ball.
    bool hitTest(const Vec2& local) const;
    // The percent for a point in the slider's coordinates (its place along the bar, rounded).
    int percentAt(const Vec2& local) const;

    // Leaving the scene ends a drag in progress, without a report.
    void onExit() override;

protected:
    friend class TouchTarget;
    Slider() = default;
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

private:
    // The frame for a name; null (logged) when the name is unknown.
    static SpriteFrame* frameFor(const std::string& name, TextureResType type);
    static SpriteFrame* frameFor(Texture2D* texture);
    // Places the progress bar and the ball for the current percent and size.
    void updateLayout();
    void updateBallVisibility();
    // Moves the percent to the touch; true when it changed.
    bool moveTo(Touch* touch);
    void report(EventType type);
    void endDrag(EventType type);

    Sprite* _bar = nullptr;
    Sprite* _progressBar = nullptr;
    Sprite* _ballNormal = nullptr;
    Sprite* _ballPressed = nullptr;
    Sprite* _ballDisabled = nullptr;
    RefPtr<SpriteFrame> _progressFrame;
    EventListenerTouchOneByOne* _touchListener = nullptr;
    Callback _callback;
    int _percent = 0;
    bool _enabled = true;
    bool _pressed = false;
};

}  // namespace engine
