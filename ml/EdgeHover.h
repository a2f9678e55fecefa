#pragma once
// Desktop edge scrolling: how fast the view moves while the cursor stands near an edge of the window.

// The factor for one axis: |1 - c / border| within `border` of the low edge, -|1 - (extent - c) / border|
// within `border` of the high edge, 0 between; at most `limit`.
float edgeHoverFactor(float coordinate, float extent, float border, float limit);
