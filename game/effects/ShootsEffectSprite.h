#pragma once
// The base of the visuals that hits make. A visual keeps its own clock: it shows its frames, runs its
// own action, follows what it sits on and ends itself (leaving the map) when its time is up or what it
// shows is over. In a running scene the engine advances it every frame; a map that is not on screen
// (a headless battle) advances it itself.
#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/render/GLProgram.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "ml/IntrusivePtr.h"

class ShootsEffectSprite : public engine::Sprite
{
public:
    using Frames = std::vector<engine::RefPtr<engine::SpriteFrame>>;

    ~ShootsEffectSprite() override;
    // The frames prefix + 0001 … count + ".png" that the image manager has; kept after the first call. A
    // frame that is missing is logged once.
    static const Frames& frames(const std::string& prefix, int count);
    // Lets go of the kept frames (their sheet may be unloaded).
    static void forgetFrames();
    // The frame of the image manager, else null (logged once).
    static engine::SpriteFrame* frame(const std::string& name);

    // The generator of the visuals' scatter. Visuals never draw from a board's generator, so what is
    // drawn cannot change the course of a battle.
    static engine::Random48& random();
    // A number in [-1, 1) from random().
    static float randomMinus1To1();

    // Advances the visual by dt seconds.
    void advance(float dt);
    // Ends the visual now: it leaves the map.
    void finish();
    bool isOver() const { return _over; }
    float getAge() const { return _age; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override { advance(dt); }

protected:
    ShootsEffectSprite() = default;
    // Shows the frames one after the other in `duration` seconds, once or looping; false without frames.
    bool initWithFrames(const Frames& frames, float duration, bool loop);
    // A frame of the image manager when there is one, else the image file; false when neither exists.
    bool initWithImage(const std::string& frameName, const std::string& file);
    // The visual ends after that many seconds; 0: when its condition ends.
    void setLifetime(float seconds) { _lifetime = seconds; }
    float getLifetime() const { return _lifetime; }
    void setAge(float age) { _age = age; }
    // An action of the visual's own, advanced with its clock.
    void playOwn(engine::Action* action);

    // While true the visual stays; checked on every advance.
    virtual bool lasts() const { return true; }
    // Moves and turns with what it sits on; after every advance that does not end it.
    virtual void follow() {}
    // Just before it leaves the map.
    virtual void onFinish() {}

private:
    void showFrame();

    Frames _frames;
    float _frameDuration = 0;
    bool _loop = false;
    int _shownFrame = -1;
    float _age = 0;
    float _lifetime = 0;
    IntrusivePtr<engine::Action> _own;
    bool _over = false;
};
