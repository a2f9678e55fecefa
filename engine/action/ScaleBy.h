#pragma once
#include "engine/action/TransformActions.h"
