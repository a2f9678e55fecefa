#pragma once
// The cycle of a skill that holds its unit for a while: once `timer` has passed the frequency, the skill
// executes on the first frame, holds for `duration` seconds counted by `stopTimer`, then stops and
// the cycle starts again.
struct SkillHold
{
    float timer = 0;
    float stopTimer = 0;

    template <class Execute, class Stop>
    void update(float dt, float frequency, float duration, Execute execute, Stop stop)
    {
        timer += dt;
        if (timer <= frequency)
            return;
        if (stopTimer < 0.001f)
            execute();
        if (stopTimer < duration)
            stopTimer += dt;
        else
        {
            stop();
            timer = 0;
            stopTimer = 0;
        }
    }
    // Past the frequency and not yet through the hold.
    bool holding(float frequency, float duration) const { return timer > frequency && stopTimer <= duration; }
};
