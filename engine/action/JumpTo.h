#pragma once
#include "engine/action/MoveActions.h"
