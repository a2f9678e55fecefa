#pragma once
// The range circle shown round a chosen tower or place: one sprite for the whole program, drawn as the
// same ellipse that the range test uses.
#include "engine/base/Types.h"

namespace engine
{
class Node;
}

// Moves the circle into `node` (on top of everything there) at the point, sized for the radius.
void showRadius(engine::Node* node, const engine::Point& point, float radius);
// Takes the circle out of `node` (nothing when it is elsewhere).
void hideRadius(engine::Node* node);
bool radiusTowerIsHidden();
// The circle's position and scale while shown (tests); null when hidden.
const engine::Node* radiusCircle();
