#pragma once
#include "engine/action/EaseActions.h"
