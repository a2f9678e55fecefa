#pragma once
// Ranges on the isometric map are ellipses: a vertical distance counts "isometricValue" times.
#include "engine/base/Types.h"

// True when b lies within the ellipse of radius r around a: (dx)^2 + (k * |dy|)^2 <= r^2, with k the
// configuration value "isometricValue" read on the first call and kept.
bool checkRadiusByEllipse(const engine::Point& a, const engine::Point& b, float radius);
// The kept value of "isometricValue" (read on the first call).
float isometricValue();
// Makes the next call read the configuration again (tests only).
void resetIsometricValue();
