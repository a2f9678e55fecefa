#pragma once
#include "engine/action/CompositeActions.h"
