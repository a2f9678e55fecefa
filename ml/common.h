#pragma once
// The shared helpers of the framework in one include: text conversions, splitting, node paths, stretch
// rules, geometry, routes, random draws and logging.
#include "ml/Conversions.h"
#include "ml/Geometry.h"
#include "ml/Log.h"
#include "ml/NodeHelpers.h"
#include "ml/Random.h"
#include "ml/RouteAction.h"
#include "ml/Split.h"
#include "ml/Strech.h"
