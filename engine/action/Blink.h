#pragma once
// Hides and shows the target `times` times over the duration; each blink is hidden for its first
// half. At the end, or when stopped earlier, the target gets back the visibility it had at the start.
#include "engine/action/ActionInterval.h"

namespace engine
{

class Blink : public ActionInterval
{
public:
    // 0 times leaves the visibility alone.
    static Blink* create(float duration, int times);
    bool init(float duration, int times);
    Blink* clone() const override;
    // The same blinking.
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Blink() = default;

private:
    int _times = 0;
    bool _originalVisible = true;
};

}  // namespace engine
