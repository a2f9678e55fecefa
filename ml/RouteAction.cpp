/*
 * Turns each pair of neighbouring points into a MoveTo and chains them: (0,0), (30,40), (30,140)
 * at speed 50 gives moves of 1 and 2 seconds.
 */
#include "ml/RouteAction.h"

#include "engine/action/MoveTo.h"
#include "engine/action/Sequence.h"
#include "ml/Log.h"

engine::Sequence* createRouteAction(const std::vector<engine::Point>& points, float speed)
{
    // Stays empty for fewer than two points or a rejected speed; the negated test below also
    // rejects NaN.
    std::vector<engine::FiniteTimeAction*> moves;
    if (!(speed > 0.f))
        log_once("createRouteAction: speed %g is not positive, the node stays", speed);
    else
        for (size_t i = 1; i < points.size(); ++i)
            moves.push_back(engine::MoveTo::create(points[i - 1].distance(points[i]) / speed, points[i]));
    return engine::Sequence::create(moves);
}
