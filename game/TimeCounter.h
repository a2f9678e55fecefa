#pragma once
// A countdown of fixed steps: set a period, tick it down, ask whether it has run out.
class TimeCounter
{
public:
    // Period and remaining time both become p.
    void set(float p)
    {
        _period = p;
        _remaining = p;
    }
    // The whole period again.
    void reset() { _remaining = _period; }
    void tick(float dt) { _remaining -= dt; }
    bool elapsed() const { return _remaining <= 0; }
    float value() const { return _period; }
    float remaining() const { return _remaining; }

private:
    float _remaining = 0;
    float _period = 0;
};
