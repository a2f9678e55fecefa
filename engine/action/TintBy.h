#pragma once
// Adds (dr, dg, db) to the target's colour over the duration; channels stay within 0-255.
#include "engine/action/ActionInterval.h"

namespace engine
{

class TintBy : public ActionInterval
{
public:
    static TintBy* create(float duration, int dr, int dg, int db);
    bool init(float duration, int dr, int dg, int db);
    TintBy* clone() const override;
    // The opposite deltas.
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintBy() = default;

private:
    int _dr = 0;
    int _dg = 0;
    int _db = 0;
    Color3B _from;
};

}  // namespace engine
