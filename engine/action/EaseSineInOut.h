#pragma once
#include "engine/action/EaseCurveActions.h"
